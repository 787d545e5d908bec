/*
 * Keeps two named sets of CLBlast kernel parameters and, when QUARVELIN_TEST_TUNING names one,
 * overrides CLBlast's tuning with it for the test device in four precisions. tuningParameter and
 * gemmTiles read back whatever CLBlast has in effect, whether the database's or an override. The
 * choice has to be applied before the first routine call.
 */
#include "TestTunings.h"

#include "TestOpenCL.h"

#include <clblast.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <unordered_map>

namespace
{
// Valid on the devices here: work-groups within 4096 work-items, every tile a multiple of its work-group's
// side times the vector width, as CLBlast's kernels require.
KernelTuning gemmOfTiles(size_t tile, size_t workGroupSide)
{
    // For example, (64, 16) gives 16 × 16 = 256 work-items and a 64 tile, a multiple of 16 × 2 =
    // 32. (16, 8) gives 64 work-items and a 16 tile, a multiple of 8 × 2.
    return {"Xgemm",
            {{"GEMMK", 0}, {"KREG", 1}, {"KWG", tile}, {"KWI", 2}, {"MDIMA", workGroupSide}, {"MDIMC", workGroupSide},
             {"MWG", tile}, {"NDIMB", workGroupSide}, {"NDIMC", workGroupSide}, {"NWG", tile}, {"SA", 0}, {"SB", 0},
             {"STRM", 0}, {"STRN", 0}, {"VWM", 2}, {"VWN", 2}}};
}

struct Tuning
{
    const char* name;
    std::vector<KernelTuning> kernels;
};

const std::vector<Tuning>& tunings()
{
    // Built on the first call. Each set lists whole parameter lists for gemm, axpy, dot, gemv and
    // gemm's routine threshold.
    static const std::vector<Tuning> all = {
        {"larger",
         {gemmOfTiles(64, 16),
          {"Xaxpy", {{"VW", 1}, {"WGS", 512}, {"WPT", 1}}},
          {"Xdot", {{"WGS1", 1024}, {"WGS2", 1024}}},
          {"Xgemv", {{"WGS1", 256}, {"WPT1", 1}}},
          {"GemmRoutine", {{"XGEMM_MIN_INDIRECT_SIZE", 2048}}}}},
        {"smaller",
         {gemmOfTiles(16, 8),
          {"Xaxpy", {{"VW", 2}, {"WGS", 64}, {"WPT", 4}}},
          {"Xdot", {{"WGS1", 64}, {"WGS2", 32}}},
          {"Xgemv", {{"WGS1", 32}, {"WPT1", 2}}},
          {"GemmRoutine", {{"XGEMM_MIN_INDIRECT_SIZE", 128}}}}},
    };
    return all;
}

// Half precision is not listed, so its tuning stays the database's.
constexpr CLBlastPrecision kTestedPrecisions[] = {CLBlastPrecisionSingle, CLBlastPrecisionDouble,
                                                  CLBlastPrecisionComplexSingle, CLBlastPrecisionComplexDouble};
}

void overrideTuning(const KernelTuning& tuning)
{
    std::vector<const char*> names;
    std::vector<size_t> values;
    // Names and values become two parallel arrays in the same order, which is the form
    // CLBlastOverrideParameters takes.
    for (const auto& [name, value] : tuning.parameters)
    {
        names.push_back(name);
        values.push_back(value);
    }
    for (CLBlastPrecision precision : kTestedPrecisions)
    {
        // Each precision is overridden separately. The first failure throws, and the precisions
        // already set keep their override.
        const CLBlastStatusCode status = CLBlastOverrideParameters(testDevice().device, tuning.kernel, precision,
                                                                   names.size(), names.data(), values.data());
        if (status != CLBlastSuccess)
        {
            throw std::runtime_error(std::string("overriding ") + tuning.kernel + "'s tuning failed with "
                                     + std::to_string(status));
        }
    }
}

std::string applyChosenTuning()
{
    const char* chosen = std::getenv("QUARVELIN_TEST_TUNING");
    // Unset or empty leaves the database's tuning untouched.
    if (chosen == nullptr || *chosen == '\0') return "database";
    for (const Tuning& tuning : tunings())
    {
        // Compares text, not pointers; the first set with a matching name is applied in full.
        if (tuning.name != std::string(chosen)) continue;
        for (const KernelTuning& kernel : tuning.kernels) overrideTuning(kernel);
        return tuning.name;
    }
    // An unknown name throws, so a misspelt choice cannot pass as the database's tuning.
    throw std::invalid_argument(std::string("QUARVELIN_TEST_TUNING names no tuning: ") + chosen);
}

void startInChosenTuning()
{
    const std::string tuning = applyChosenTuning();
    // Prints only an override, so a run on the database's tuning writes nothing.
    if (tuning != "database") std::fprintf(stderr, "CLBlast's tuning for the test device: %s\n", tuning.c_str());
}

size_t tuningParameter(const char* kernel, CLBlastPrecision precision, const char* parameter)
{
    std::unordered_map<std::string, size_t> parameters;
    const clblast::StatusCode status = clblast::RetrieveParameters(testDevice().device, kernel,
                                                                   static_cast<clblast::Precision>(precision), parameters);
    const auto found = parameters.find(parameter);
    // Throws both when the retrieval fails and when the kernel lacks the parameter.
    if (status != clblast::StatusCode::kSuccess || found == parameters.end())
    {
        throw std::runtime_error(std::string("CLBlast has no tuning parameter ") + kernel + "." + parameter);
    }
    return found->second;
}

GemmTiles gemmTiles(CLBlastPrecision precision)
{
    const auto parameter = [precision](const char* name) { return tuningParameter("Xgemm", precision, name); };
    // The k tile is KWG × KREG. Under "larger" this gives {64, 64, 64 × 1}; under "smaller" it
    // gives {16, 16, 16}.
    return {parameter("MWG"), parameter("NWG"), parameter("KWG") * parameter("KREG")};
}
