#pragma once
// A file that stops taking bytes, made with the process's file size limit: while a FileSizeLimit lives,
// every file is refused bytes beyond `bytes` with EFBIG (SIGXFSZ ignored). A write across the limit is a
// short one: the part below it lands, the rest is refused when it is tried again. The limit is the
// whole process's, so a test keeps whatever else it writes meanwhile (a captured stderr) below it.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

namespace testing_support {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : savedXfsz_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedXfsz_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*savedXfsz_)(int);
};

}  // namespace testing_support
