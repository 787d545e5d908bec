/*
 * Starts the current executable again through posix_spawn, taking its path from /proc/self/exe and
 * passing the same environment. It then polls the child every 20 ms until waitpid reaps it,
 * sending SIGKILL whenever the caller's predicate reports it stuck. Finally it turns the wait
 * status into a short phrase in which a SIGKILL death reads as a hang.
 */
#include "ChildProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <thread>

extern char** environ;

namespace
{
std::string executablePath()
{
    // readlink does not terminate the path, so its length builds the string. A failed read gives
    // an empty path, posix_spawn then fails, and startSelf returns 0.
    std::vector<char> path(PATH_MAX + 1, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), PATH_MAX);
    return length > 0 ? std::string(path.data(), static_cast<size_t>(length)) : std::string();
}
}

pid_t startSelf(const std::vector<std::string>& arguments)
{
    const std::string self = executablePath();
    std::vector<char*> argv = {const_cast<char*>(self.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    // argv[0] is the executable's own path, and argv ends with the null entry that posix_spawn
    // requires.
    return posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), environ) == 0 ? child : 0;
}

int waitKillingWhenStuck(pid_t child, const std::function<bool()>& stuck)
{
    for (;;)
    {
        int waitStatus = 0;
        if (waitpid(child, &waitStatus, WNOHANG) == child) return waitStatus;
        // SIGKILL is sent again on each poll while stuck() stays true; the loop ends only once
        // waitpid reaps the child.
        if (stuck()) kill(child, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string deathOf(int waitStatus)
{
    // Any SIGKILL death reads as "hangs", whoever sent the signal.
    if (WIFSIGNALED(waitStatus) && WTERMSIG(waitStatus) == SIGKILL) return "hangs";
    if (WIFSIGNALED(waitStatus)) return "dies of signal " + std::to_string(WTERMSIG(waitStatus));
    return "exits with " + std::to_string(WEXITSTATUS(waitStatus));
}
