#pragma once
// A GoogleTest fixture with a fresh directory of its own under /tmp, removed with everything in it after
// the test, for tests that write files or build a made-up /dev or /proc.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

namespace testing_support {

class TempDirFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/lcdtest-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
};

}  // namespace testing_support
