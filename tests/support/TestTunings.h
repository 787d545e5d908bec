#ifndef QUARVELIN_TEST_TUNINGS_H
#define QUARVELIN_TEST_TUNINGS_H

// CLBlast's tuning for the test device. CLBlast takes it from its database by the device's name, which
// for pocl carries the CPU, so another machine gets other tiles, work-groups and roads: the tests read
// what is in effect instead of assuming one machine's. QUARVELIN_TEST_TUNING chooses a tuning set for the
// device before the first call: "larger" or "smaller" (tiles, work-groups and gemm's indirect threshold
// above or below what the database gives pocl on an AMD EPYC), or, unset, the database's own.

#include <clblast_c.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// One kernel's tuning parameters, all of them, as CLBlastOverrideParameters takes them.
struct KernelTuning
{
    const char* kernel;
    std::vector<std::pair<const char*, size_t>> parameters;
};

// Sets the tuning for the test device in every precision of the tests (S, D, C and Z); a failure throws.
void overrideTuning(const KernelTuning& tuning);

// Applies the tuning that QUARVELIN_TEST_TUNING names and returns its name ("database" where unset); an
// unknown name throws.
std::string applyChosenTuning();

// The same for a test program's start, which names a chosen tuning on standard error.
void startInChosenTuning();

// The value of one of the kernel's tuning parameters in effect for the test device.
size_t tuningParameter(const char* kernel, CLBlastPrecision precision, const char* parameter);

// The tiles that gemm's indirect road pads m, n and k to.
struct GemmTiles
{
    size_t m;
    size_t n;
    size_t k;
};
GemmTiles gemmTiles(CLBlastPrecision precision);

#endif
