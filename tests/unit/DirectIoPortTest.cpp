// The io: device's safety rules that hold without a port: only a base address the kernel lists is taken,
// the port is claimed through its ppdev node before any right to the address is asked for, and a refusal
// says which of the two rights is missing. The writes themselves are tested in the virtual PC.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "TempDirFixture.h"
#include "devices/DirectIoPort.h"
#include "devices/DirectIoRight.h"
#include "devices/KernelParports.h"
#include "devices/PrivilegedInstruction.h"
#include "runtime/Hex.h"

namespace fs = std::filesystem;

namespace {

// A made-up /proc/sys/dev/parport, /dev and lockdown file.
class MadeUpSystem : public testing_support::TempDirFixture {
protected:
    void SetUp() override {
        TempDirFixture::SetUp();
        places_ = {dir / "proc", dir / "dev", dir / "lockdown"};
        fs::create_directories(places_.parports);
        fs::create_directories(places_.dev);
    }

    void Port(const std::string& name, const std::string& baseAddr) {
        fs::create_directories(places_.parports / name);
        std::ofstream(places_.parports / name / "base-addr") << baseAddr << '\n';
        std::ofstream(places_.dev / name) << "";  // a plain file: no ppdev node answers its ioctls
    }
    void File(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

    devices::DirectIoPlaces places_;
};

TEST_F(MadeUpSystem, ListsThePortsWithAnIoBaseInTheirNumbersOrder) {
    Port("parport10", "1016\t-1");
    Port("parport0", "888\t1912");
    Port("parport2", "-1\t-1");  // a USB adapter's: no registers in the I/O space
    Port("parport1", "632\t-1");
    fs::create_directories(places_.parports / "default");
    const std::vector<devices::KernelParport> ports = devices::ListKernelParports(places_.parports);
    ASSERT_EQ(ports.size(), 3u);
    EXPECT_EQ(ports[0].name, "parport0");
    EXPECT_EQ(ports[0].base, 0x378);
    EXPECT_EQ(ports[1].name, "parport1");
    EXPECT_EQ(ports[1].base, 0x278);
    EXPECT_EQ(ports[2].name, "parport10");
    EXPECT_EQ(ports[2].base, 0x3f8);
}

// Guards against an address that is no parallel port's reaching the port output instruction: it
// could be any device of the machine (a disk controller, the interrupt controller).
TEST_F(MadeUpSystem, AnAddressThatIsNoPortsBaseIsRefusedNamingTheListedOnes) {
    Port("parport0", "888\t1912");
    Port("parport1", "49152\t-1");
    for (std::uint16_t address : {0x379, 0x278, 0x70}) {
        try {
            devices::DirectIoPort port(address, places_);
            ADD_FAILURE() << "taken: " << address;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()),
                      "io:" + runtime::HexAddress(address) + ": no parallel port has this base address; the kernel lists 0x378 (" +
                          (places_.dev / "parport0").string() + "), 0xc000 (" + (places_.dev / "parport1").string() + ")");
        }
    }
    fs::remove_all(places_.parports);
    try {
        devices::DirectIoPort port(0x378, places_);
        ADD_FAILURE() << "taken without any port";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("the kernel lists none (modprobe parport_pc ppdev)"), std::string::npos);
    }
}

// Guards against the right to the address being asked for before the port is claimed: another driver
// (lp) could be writing the same register meanwhile.
TEST_F(MadeUpSystem, TheClaimThroughThePortsNodeComesFirstAndItsRefusalIsTheWritesError) {
    Port("parport0", "888\t1912");
    devices::DirectIoPort port(0x378, places_);
    EXPECT_EQ(port.Node(), (places_.dev / "parport0").string());
    testing::internal::CaptureStderr();
    for (int attempt = 0; attempt < 2; ++attempt) {  // tried again from the start, not cached
        try {
            port.Write(0x00);
            ADD_FAILURE() << "written without a claim";
        } catch (const devices::PrivilegedInstruction& error) {
            EXPECT_STREQ(error.what(), "Priviligierte Instruktion");
            EXPECT_EQ(error.Details().rfind(port.Node() + ": claim (PPCLAIM): ", 0), 0u) << error.Details();
        }
    }
    testing::internal::GetCapturedStderr();
}

TEST_F(MadeUpSystem, TheLockdownInForceIsTheMarkedOne) {
    const fs::path file = places_.lockdown;
    EXPECT_EQ(devices::ActiveLockdown(file), "");  // no such file: a kernel without lockdown
    for (auto [text, active] : {std::pair{"[none] integrity confidentiality\n", "none"},
                                std::pair{"none [integrity] confidentiality\n", "integrity"},
                                std::pair{"none integrity [confidentiality]\n", "confidentiality"}}) {
        File(file, text);
        EXPECT_EQ(devices::ActiveLockdown(file), active) << text;
    }
}

struct RefusalCase {
    int error;
    const char* lockdown;
    const char* says;
};

// Guards against "Operation not permitted" alone: root gets it too under lockdown, and a user cannot
// tell a missing right from a kernel that forbids the access to everyone.
TEST(DirectIoRefusal, SaysWhichRightIsMissingAndThatPpdevNeedsNeither) {
    for (const RefusalCase& c :
         {RefusalCase{EPERM, "", "(direct port access needs the right CAP_SYS_RAWIO: run the program as root, or use ppdev:/dev/parport0 instead)"},
          RefusalCase{EPERM, "none", "(direct port access needs the right CAP_SYS_RAWIO: run the program as root, or use ppdev:/dev/parport0 instead)"},
          RefusalCase{EPERM, "integrity", "(the kernel's lockdown (integrity) forbids direct port access, even to root; use ppdev:/dev/parport0 instead)"},
          RefusalCase{EPERM, "confidentiality", "(the kernel's lockdown (confidentiality) forbids direct port access"},
          RefusalCase{ENOSYS, "", "(this machine has no direct port access; use ppdev:/dev/parport0 instead)"}}) {
        const std::string refusal = devices::DirectIoRefusal(c.error, c.lockdown, "/dev/parport0");
        EXPECT_EQ(refusal.rfind(std::strerror(c.error), 0), 0u) << refusal;
        EXPECT_NE(refusal.find(c.says), std::string::npos) << refusal;
    }
}

}  // namespace
