// lcdtool ports on a made-up /dev, /proc and /sys: only parportN nodes count, in number order, each with
// the kernel's decimal base addresses shown in hex and its modes; a node this user may not open says
// why; who holds a port and what to do about it; USB printer adapters, never usable; whether the io:
// device could write the port directly (lockdown, CAP_SYS_RAWIO).

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "TempDirFixture.h"
#include "devices/survey/ParallelPorts.h"
#include "devices/survey/PortsReport.h"

namespace {

namespace fs = std::filesystem;

class ParallelPortsTest : public testing_support::TempDirFixture {
protected:
    void SetUp() override {
        TempDirFixture::SetUp();
        Empty();
    }

    // An empty /dev, /proc/sys/dev/parport and /sys.
    void Empty() {
        root_ = dir / "system";
        fs::remove_all(root_);
        fs::create_directories(root_ / "dev");
        fs::create_directories(root_ / "proc" / "sys" / "dev" / "parport");
        fs::create_directories(root_ / "sys");
    }

    // A file under the made-up root with one line of text; a path ending in '/' is a folder.
    void Write(const std::string& path, const std::string& text) {
        if (path.ends_with('/')) {
            fs::create_directories(root_ / path);
            return;
        }
        fs::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path) << text << (text.empty() ? "" : "\n");
    }
    void Node(const std::string& name) { Write("dev/" + name, ""); }
    void Proc(const std::string& port, const std::string& file, const std::string& text) {
        Write("proc/sys/dev/parport/" + port + "/" + file, text);
    }
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (const auto& port : devices::ListParallelPorts(root_ / "dev", root_ / "proc" / "sys" / "dev" / "parport")) {
            lines.push_back(devices::PortLine(port));
        }
        return lines;
    }
    devices::PortsReport Report() { return devices::ReportPorts({root_ / "dev", root_ / "proc", root_ / "sys"}); }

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

// The whole report for one system: a port at 0x278 (not the io: device's usual 0x378, so the direct
// I/O line shows that it names the port's own address), this process with every capability and no
// lockdown file, and what each case adds to that.
struct ReportCase {
    const char* name;
    bool port;  // /dev/parport0 and its base and modes
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> expected;
    bool usable;
};

const std::string Port0 = "/dev/parport0  base 0x278  modes PCSPP,TRISTATE  usable";
const std::string DirectIo = "direct I/O (io:0x278): possible";
// Guards against "possible" where io: would refuse every address: it takes only a base the kernel lists.
const std::string NoBase =
    "direct I/O (io:ADDRESS): not possible: the kernel lists no parallel port with an I/O base address";
const std::string Active = "proc/sys/dev/parport/parport0/devices/active";
const std::string Devices = "proc/sys/dev/parport/parport0/devices/";
const std::string Lockdown = "sys/kernel/security/lockdown";
const std::string Status = "proc/self/status";
const std::string UsbLine = "  USB printer adapter: cannot drive the display (no direct access to the data lines)";
const std::string UnloadLp = "modprobe -r lp, or blacklist lp";

const std::vector<ReportCase> ReportCases{
    {"holder unknown: no devices folder", true, {}, {Port0, DirectIo}, true},
    {"free", true, {{Active, "none"}}, {Port0, "  free", DirectIo}, true},
    {"free, lp registered", true, {{Active, "none"}, {Devices + "lp/", ""}},
     {Port0, "  free; registered: lp (the printer driver may take it: " + UnloadLp + ")", DirectIo}, true},
    {"lp holding", true, {{Active, "lp"}, {Devices + "lp/", ""}},
     {Port0, "  held by lp (the printer driver): " + UnloadLp, DirectIo}, true},
    {"another program holding through ppdev", true,
     {{Active, "parport0"}, {Devices + "lp/", ""}, {Devices + "parport0/", ""}},
     {Port0, "  held by another program (through /dev/parport0): end it; fuser -v /dev/parport0 names it",
      DirectIo},
     true},
    // ppdev names its device with the minor in hex: parport10's is "parporta".
    {"another program holding parport10", false,
     {{"dev/parport10", ""}, {"proc/sys/dev/parport/parport10/devices/active", "parporta"}},
     {"/dev/parport10  base ?  modes ?  usable",
      "  held by another program (through /dev/parport10): end it; fuser -v /dev/parport10 names it",
      NoBase}, true},
    {"another driver holding", true, {{Active, "ppa"}, {Devices + "ppa/", ""}},
     {Port0, "  held by ppa (another driver): unload its module", DirectIo}, true},
    {"USB adapters only", false, {{"dev/usb/lp0", ""}, {"sys/class/usbmisc/lp0/", ""}, {"sys/class/usbmisc/lp1/", ""}},
     {"no parallel port (/dev/parport*): modprobe parport_pc ppdev", "/dev/usb/lp0" + UsbLine, "/dev/usb/lp1" + UsbLine,
      NoBase}, false},
    {"USB adapter beside a port", true, {{"dev/usb/lp0", ""}}, {Port0, "/dev/usb/lp0" + UsbLine, DirectIo}, true},
    {"lockdown none", true, {{Lockdown, "[none] integrity confidentiality"}}, {Port0, DirectIo}, true},
    {"lockdown integrity", true, {{Lockdown, "none [integrity] confidentiality"}},
     {Port0, "direct I/O (io:0x278): forbidden by kernel lockdown (integrity)"}, true},
    {"lockdown confidentiality", true, {{Lockdown, "none integrity [confidentiality]"}},
     {Port0, "direct I/O (io:0x278): forbidden by kernel lockdown (confidentiality)"}, true},
    {"lockdown before the capability", true,
     {{Lockdown, "none [integrity] confidentiality"}, {Status, "CapEff:\t0000000000000000"}},
     {Port0, "direct I/O (io:0x278): forbidden by kernel lockdown (integrity)"}, true},
    {"no capabilities", true, {{Status, "Name:\tlcdtool\nCapEff:\t0000000000000000\nCapBnd:\t000001ffffffffff"}},
     {Port0, "direct I/O (io:0x278): not possible: needs CAP_SYS_RAWIO (run as root)"}, true},
    // Bit 17 alone: its neighbours set, CAP_SYS_RAWIO clear.
    {"all but CAP_SYS_RAWIO", true, {{Status, "CapEff:\t000001fffffdffff"}},
     {Port0, "direct I/O (io:0x278): not possible: needs CAP_SYS_RAWIO (run as root)"}, true},
    {"CAP_SYS_RAWIO alone", true, {{Status, "CapEff:\t0000000000020000"}}, {Port0, DirectIo}, true},
};

TEST_F(ParallelPortsTest, ReportsHoldersAdaptersAndDirectIo) {
    for (const ReportCase& c : ReportCases) {
        SCOPED_TRACE(c.name);
        Empty();
        if (c.port) {
            Node("parport0");
            Proc("parport0", "base-addr", "632\t-1");
            Proc("parport0", "modes", "PCSPP,TRISTATE");
        }
        Write(Status, "Name:\tlcdtool\nCapEff:\t000001ffffffffff");
        for (const auto& [path, text] : c.files) Write(path, text);
        const devices::PortsReport report = Report();
        EXPECT_EQ(report.lines, c.expected);
        EXPECT_EQ(report.usable, c.usable);
    }
}

}  // namespace
