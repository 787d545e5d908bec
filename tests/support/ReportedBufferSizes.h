#ifndef QUARVELIN_TEST_REPORTED_BUFFER_SIZES_H
#define QUARVELIN_TEST_REPORTED_BUFFER_SIZES_H

// While an object of this class lives, the library's own questions about the size of chosen buffers
// get the answer a device that allocates such buffers would give, for guards that no device here can
// reach. CLBlast's questions still get the truth, so a call that reaches CLBlast is refused by its
// own tests rather than run past the real buffers. The test executable defines clGetMemObjectInfo for
// this, and must export it (ENABLE_EXPORTS) so that the library's calls reach it.

#define CL_TARGET_OPENCL_VERSION 120
#include <CL/cl.h>

#include <cstddef>
#include <map>

class ReportedBufferSizes
{
public:
    explicit ReportedBufferSizes(std::map<cl_mem, size_t> bytes);
    ~ReportedBufferSizes();
    ReportedBufferSizes(const ReportedBufferSizes&) = delete;
    ReportedBufferSizes& operator=(const ReportedBufferSizes&) = delete;

    // The bytes reported for a buffer to the library; none where the buffer is not one of them.
    const size_t* reported(cl_mem buffer) const;

private:
    std::map<cl_mem, size_t> bytes_;
};

#endif
