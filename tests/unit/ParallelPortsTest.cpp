// lcdtool ports on a made-up /dev and /proc/sys/dev/parport: only parportN nodes count, in number order,
// each with the kernel's decimal base addresses shown in hex and its modes; a node this user may not
// open says why.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lcdtool/ParallelPorts.h"

namespace {

namespace fs = std::filesystem;

class ParallelPortsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("parallel-ports-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "dev");
        fs::create_directories(root_ / "proc");
    }
    void TearDown() override { fs::remove_all(root_); }

    void Node(const std::string& name) { std::ofstream(root_ / "dev" / name) << ""; }
    void Proc(const std::string& port, const std::string& file, const std::string& text) {
        fs::create_directories(root_ / "proc" / port);
        std::ofstream(root_ / "proc" / port / file) << text << '\n';
    }
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (const auto& port : lcdtool::ListParallelPorts(root_ / "dev", root_ / "proc")) {
            lines.push_back(lcdtool::PortLine(port));
        }
        return lines;
    }

    fs::path root_;
};

TEST_F(ParallelPortsTest, ListsEachPortWithItsBaseAndModes) {
    for (const char* name : {"parport10", "parport1", "parport0", "lp0", "parportx"}) Node(name);
    Proc("parport0", "base-addr", "888\t1912");
    Proc("parport0", "modes", "PCSPP,TRISTATE,EPP,ECP");
    Proc("parport1", "base-addr", "53264\t-1");
    Proc("parport1", "modes", "PCSPP");
    const std::vector<std::string> expected{
        "/dev/parport0  base 0x378, ECP 0x778  modes PCSPP,TRISTATE,EPP,ECP  usable",
        "/dev/parport1  base 0xd010  modes PCSPP  usable",
        "/dev/parport10  base ?  modes ?  usable",
    };
    EXPECT_EQ(Lines(), expected);
}

TEST_F(ParallelPortsTest, SaysWhyANodeCannotBeOpened) {
    if (geteuid() == 0) GTEST_SKIP() << "root may open every node";
    Node("parport0");
    fs::permissions(root_ / "dev" / "parport0", fs::perms::owner_read);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("not usable: permission denied"), std::string::npos) << lines[0];
}

TEST_F(ParallelPortsTest, NoNodeNoPort) { EXPECT_TRUE(Lines().empty()); }

}  // namespace
