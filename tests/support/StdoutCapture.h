#ifndef QUARVELIN_TEST_STDOUT_CAPTURE_H
#define QUARVELIN_TEST_STDOUT_CAPTURE_H

// Redirects the process's standard output (file descriptor 1, where both the library's log and
// -Xcheck:jni write) into a temporary file until finish() or destruction.

#include <string>

class StdoutCapture
{
public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Restores standard output and returns what was written meanwhile. A -Xcheck:jni report in
    // the captured text fails the current test, as it would outside a capture.
    std::string finish();

private:
    int savedStdout_ = -1;
    int captureFile_ = -1;
};

#endif
