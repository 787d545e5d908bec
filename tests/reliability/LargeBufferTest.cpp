// Sscal on a real buffer of 2^31 floats, the largest the device here allocates. CLBlast's Xscal kernel
// loops `for (int id = g; id < n; id += G)` over G work-items, and where the counter's last step passes
// 2^31 - 1 it turns negative and the kernel writes before x, ending the process. The test runs under the
// tuning where the counter climbs highest for an n, work-groups of the device's largest with one element
// per work-item, set before the first call: through Java, n = 2^31 - 1 and the first n past the guard's
// edge are refused, x unchanged; the guard's largest n runs, every element right and those past n
// untouched.
//
// It needs a device that allocates 8 GiB in one buffer and a machine with 12 GiB available, and it runs
// alone; elsewhere it says why it did not run.

#include <gtest/gtest.h>

#include "RoutineArgumentTable.h"
#include "Routines.h"
#include "TestJvm.h"
#include "TestOpenCL.h"
#include "TestTunings.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
constexpr size_t kElements = size_t{1} << 31;
constexpr size_t kBytes = kElements * sizeof(float);
constexpr size_t kNeededMemory = size_t{12} << 30;
// A pattern of 32 floats (the most clEnqueueFillBuffer takes), so that an element written to the wrong
// place shows.
constexpr size_t kPatternLength = 32;

float patternAt(size_t index) { return static_cast<float>(index % kPatternLength + 1); }

// What /proc/meminfo gives as available, in bytes; 0 where it does not say.
size_t availableMemory()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line))
    {
        std::istringstream fields(line);
        std::string name;
        size_t kibibytes = 0;
        if (fields >> name >> kibibytes && name == "MemAvailable:") return kibibytes << 10;
    }
    return 0;
}

template <typename Value>
Value deviceInfo(cl_device_info parameter)
{
    Value value{};
    EXPECT_EQ(clGetDeviceInfo(testDevice().device, parameter, sizeof(value), &value, nullptr), CL_SUCCESS);
    return value;
}

class DeviceBufferOfAnInt
{
public:
    DeviceBufferOfAnInt()
    {
        cl_int status = CL_SUCCESS;
        mem_ = clCreateBuffer(testDevice().context, CL_MEM_READ_WRITE, kBytes, nullptr, &status);
        EXPECT_EQ(status, CL_SUCCESS) << "clCreateBuffer of " << kBytes << " bytes";
    }
    ~DeviceBufferOfAnInt()
    {
        if (mem_ != nullptr) clReleaseMemObject(mem_);
    }
    DeviceBufferOfAnInt(const DeviceBufferOfAnInt&) = delete;
    DeviceBufferOfAnInt& operator=(const DeviceBufferOfAnInt&) = delete;

    cl_mem handle() const { return mem_; }

private:
    cl_mem mem_ = nullptr;
};

// The first element of x that differs from the pattern scaled by 2 below n and left as it is from n on;
// kElements where none does.
size_t firstWrongElement(cl_mem x, size_t n)
{
    cl_int status = CL_SUCCESS;
    auto* values = static_cast<const float*>(clEnqueueMapBuffer(testDevice().queue, x, CL_TRUE, CL_MAP_READ, 0, kBytes,
                                                                0, nullptr, nullptr, &status));
    EXPECT_EQ(status, CL_SUCCESS) << "mapping x";
    if (values == nullptr) return 0;
    size_t wrong = kElements;
    for (size_t index = 0; index < kElements && wrong == kElements; ++index)
    {
        const float expected = index < n ? 2 * patternAt(index) : patternAt(index);
        if (values[index] != expected) wrong = index;
    }
    clEnqueueUnmapMemObject(testDevice().queue, x, const_cast<float*>(values), 0, nullptr, nullptr);
    clFinish(testDevice().queue);
    return wrong;
}

TEST(LargeBufferTest, SscalOnTwoToThe31FloatsAtTheLoopCountersEdge)
{
    const auto largestAllocation = deviceInfo<cl_ulong>(CL_DEVICE_MAX_MEM_ALLOC_SIZE);
    if (largestAllocation < kBytes)
    {
        GTEST_SKIP() << "the device allocates " << largestAllocation << " bytes at most in one buffer, not " << kBytes;
    }
    if (availableMemory() < kNeededMemory)
    {
        GTEST_SKIP() << "the machine has " << availableMemory() << " bytes available, not " << kNeededMemory;
    }
    // The guard's edge: the loop counter ends at 2n + WGS - 2, WGS at most the device's largest work-group.
    const auto workGroup = deviceInfo<size_t>(CL_DEVICE_MAX_WORK_GROUP_SIZE);
    const size_t largestN = (kElements + 1 - workGroup) / 2;
    overrideTuning({"Xaxpy", {{"VW", 1}, {"WGS", workGroup}, {"WPT", 1}}});
    ASSERT_EQ(tuningParameter("Xaxpy", CLBlastPrecisionSingle, "WGS"), workGroup);

    const DeviceBufferOfAnInt x;
    ASSERT_NE(x.handle(), nullptr);
    float pattern[kPatternLength];
    for (size_t index = 0; index < kPatternLength; ++index) pattern[index] = patternAt(index);
    ASSERT_EQ(clEnqueueFillBuffer(testDevice().queue, x.handle(), pattern, sizeof(pattern), 0, kBytes, 0, nullptr, nullptr),
              CL_SUCCESS);
    ASSERT_EQ(clFinish(testDevice().queue), CL_SUCCESS);

    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    const Routine& sscal = routineNamed("CLBlastSscal");
    const BufferSet small(sscal);
    const auto scaleThroughJava = [&](size_t n) {
        std::vector<NativeValue> values =
            validArgumentsWith(sscal, small, {{"n", static_cast<int64_t>(n)}, {"x_offset", 0}, {"x_inc", 1}});
        values[parameterIndex(sscal, "alpha")].real = 2;
        values[parameterIndex(sscal, "x_buffer")].pointer = x.handle();
        RoutineCall call(env, sscal, values);
        const jint status = call.throughJava();
        expectNoPendingException(env, "CLBlastSscalNative");
        call.finishJava();
        return status;
    };

    EXPECT_EQ(scaleThroughJava(kElements - 1), CLBlastNotImplemented);
    EXPECT_EQ(scaleThroughJava(largestN + 1), CLBlastNotImplemented);
    EXPECT_EQ(scaleThroughJava(largestN), CLBlastSuccess);
    EXPECT_EQ(firstWrongElement(x.handle(), largestN), kElements) << "n = " << largestN;
}
}
