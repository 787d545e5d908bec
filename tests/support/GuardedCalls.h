#ifndef QUARVELIN_TEST_GUARDED_CALLS_H
#define QUARVELIN_TEST_GUARDED_CALLS_H

// One call of a routine judged against the direct CLBlast call on the same arguments. Every buffer
// lies between margins of a sentinel, CLBlast's own buffers as well, and the direct call runs twice
// with different sentinels: a write outside changes a margin, a read outside changes the result with
// the sentinel. Each case names its outcome; the check confirms it on the direct call first, then
// holds the Java call to it.

#include "RoutineArgumentTable.h"
#include "Routines.h"

#include <clblast_c.h>

#include <ostream>
#include <string>

enum class Outcome
{
    // Status 0, every access inside the buffers: Java computes the same bytes.
    Runs,
    // CLBlast refuses on its own before it touches anything: Java gets its status.
    CLBlastRefuses,
    // The direct call reads or writes outside a buffer: Java is refused with the status.
    Refused,
    // On plain buffers the device refuses CLBlast's copy of x with the status, before any kernel;
    // on a sub-buffer an implementation may let it read past the end (pocl does). Java is refused
    // with the status.
    CopyRefused,
    // The direct call ends the process (the device refuses a buffer CLBlast allocates): Java is
    // refused with the status of a buffer that cannot be allocated.
    EndsProcess
};

struct Expected
{
    Outcome outcome;
    CLBlastStatusCode status;
};

constexpr Expected runs() { return {Outcome::Runs, CLBlastSuccess}; }
constexpr Expected clblastRefuses(CLBlastStatusCode status) { return {Outcome::CLBlastRefuses, status}; }
constexpr Expected refused(CLBlastStatusCode status) { return {Outcome::Refused, status}; }
constexpr Expected copyRefused(CLBlastStatusCode status) { return {Outcome::CopyRefused, status}; }
constexpr Expected endsProcess() { return {Outcome::EndsProcess, CLBlastInvalidBufferSize}; }

struct GuardedCase
{
    std::string name;
    std::string routine;
    // Replaced sizes over the valid arguments of the configuration.
    Sizes sizes;
    Expected expected;
    BufferBytes bytes = {};
    Configuration configuration = configurations().front();
};

inline void PrintTo(const GuardedCase& guardedCase, std::ostream* out) { *out << guardedCase.name; }

// Confirms the case's outcome on direct calls, then checks the Java call against it.
void expectJavaCallFollowsTheDirectOne(const GuardedCase& guardedCase);

#endif
