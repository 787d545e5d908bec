#ifndef QUARVELIN_TEST_CHILD_PROCESS_H
#define QUARVELIN_TEST_CHILD_PROCESS_H

// The running test executable started again in a process of its own, for what must start fresh
// (the library's per-process state, a JVM) or may kill its process.

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// Starts this executable with the given arguments and the same environment; 0 when it cannot.
pid_t startSelf(const std::vector<std::string>& arguments);

// Waits for the child and returns its wait status; kills it when `stuck` says so (it is asked
// every 20 ms).
int waitKillingWhenStuck(pid_t child, const std::function<bool()>& stuck);

// "hangs" for a child killed as stuck, "dies of signal N", "exits with N".
std::string deathOf(int waitStatus);

#endif
