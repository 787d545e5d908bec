/*
 * Points file descriptor 1 at an unlinked temporary file, then on finish points it back, reads
 * everything written meanwhile, and fails the test if the text holds a -Xcheck:jni report; the
 * destructor calls finish only when finish has not already run.
 */
#include "StdoutCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

StdoutCapture::StdoutCapture()
{
    // Without this flush, text still buffered from before the capture would be written into the
    // file.
    std::fflush(stdout);
    char path[] = "/tmp/quarvelin-stdout-XXXXXX";
    captureFile_ = mkstemp(path);
    if (captureFile_ < 0)
    {
        std::abort();
    }
    // The file stays reachable only through the open descriptor and vanishes once it is closed.
    unlink(path);
    savedStdout_ = dup(STDOUT_FILENO);
    dup2(captureFile_, STDOUT_FILENO);
}

StdoutCapture::~StdoutCapture()
{
    if (savedStdout_ >= 0)
    {
        finish();
    }
}

std::string StdoutCapture::finish()
{
    std::fflush(stdout);
    dup2(savedStdout_, STDOUT_FILENO);
    close(savedStdout_);
    savedStdout_ = -1;

    std::string text;
    // Writes through descriptor 1 share this descriptor's file offset and left it at the end, so
    // it is rewound before reading.
    lseek(captureFile_, 0, SEEK_SET);
    char chunk[4096];
    for (ssize_t got = read(captureFile_, chunk, sizeof chunk); got > 0; got = read(captureFile_, chunk, sizeof chunk))
    {
        text.append(chunk, static_cast<size_t>(got));
    }
    close(captureFile_);
    captureFile_ = -1;

    // What -Xcheck:jni writes to standard output would otherwise be swallowed with the capture.
    for (const char* report : {"in native method", "WARNING: JNI", "Calling other JNI functions in the scope of"})
    {
        EXPECT_EQ(text.find(report), std::string::npos) << "-Xcheck:jni reported:\n" << text;
    }
    return text;
}
