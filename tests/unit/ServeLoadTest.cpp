// lcdtool serve, the real executable on a trace, under load: 100 clients at once, each putting up a
// screen and setting its widget again and again as fast as the replies come, while one more sends
// without ever reading. Every client gets every reply, the one that never reads is cut off, the display
// keeps being drawn, a client that comes afterwards is served, the server's memory stays bounded, and
// SIGTERM ends it with status 0 and the exit write. The amount of work is fixed, not the time.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "TempDirFixture.h"

#ifndef LCDTOOL
#error "LCDTOOL is set by the build"
#endif

namespace {

constexpr int Clients = 100;
constexpr int SetsPerClient = 200;

class Connection {
public:
    explicit Connection(int port) : descriptor_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const timeval patience{120, 0};  // only a server that stopped answering reaches it
        ::setsockopt(descriptor_, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        connected_ = ::connect(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~Connection() { ::close(descriptor_); }
    bool Connected() const { return connected_; }
    int Descriptor() const { return descriptor_; }

    bool Send(const std::string& line) {
        const std::string bytes = line + '\n';
        return ::send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // The next line that is not one the server sends of itself (listen, ignore); empty at the end.
    std::string Reply() {
        for (;;) {
            std::string line = Line();
            if (!line.starts_with("listen ") && !line.starts_with("ignore ")) return line;
        }
    }

private:
    std::string Line() {
        for (;;) {
            const std::size_t end = buffered_.find('\n');
            if (end != std::string::npos) {
                std::string line = buffered_.substr(0, end);
                buffered_.erase(0, end + 1);
                return line;
            }
            char chunk[4096];
            const ssize_t n = ::recv(descriptor_, chunk, sizeof chunk, 0);
            if (n <= 0) return {};
            buffered_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    int descriptor_;
    bool connected_ = false;
    std::string buffered_;
};

long PeakKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

class ServeLoadTest : public testing_support::TempDirFixture {
protected:
    void TearDown() override {
        if (server_ > 0) {
            ::kill(server_, SIGKILL);
            ::waitpid(server_, nullptr, 0);
        }
        testing_support::TempDirFixture::TearDown();
    }

    // Starts the server on a port of the system's choice and returns that port.
    int StartServer() {
        const std::string errors = Path("serve.err");
        server_ = ::fork();
        if (server_ == 0) {
            ::setenv("LCD_PORT", ("trace:" + Path("serve.bin")).c_str(), 1);
            if (std::freopen(errors.c_str(), "w", stderr) == nullptr) std::_Exit(126);
            ::execl(LCDTOOL, LCDTOOL, "serve", "--listen", "127.0.0.1:0", static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        const std::regex listening("lcdtool: serving LCDproc's client protocol on 127\\.0\\.0\\.1:([0-9]+)\n");
        for (;;) {
            std::ifstream in(errors);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::smatch found;
            if (std::regex_search(text, found, listening)) return std::stoi(found[1]);
            int status = 0;
            if (::waitpid(server_, &status, WNOHANG) == server_) {
                server_ = 0;
                ADD_FAILURE() << "the server ended: " << text;
                return 0;
            }
            ::usleep(10000);
        }
    }

    long TraceSize() {
        struct stat trace {};
        return ::stat(Path("serve.bin").c_str(), &trace) == 0 ? static_cast<long>(trace.st_size) : 0;
    }

    std::string Path(const char* name) const { return (dir / name).string(); }

    pid_t server_ = 0;
};

// One client's work: a screen with a string, set SetsPerClient times, every reply read and checked.
bool Busy(int port, int index) {
    Connection client(port);
    if (!client.Connected() || !client.Send("hello") || !client.Reply().starts_with("connect LCDproc ")) return false;
    const std::string screen = "s" + std::to_string(index);
    for (const std::string& command : {"client_set -name load" + std::to_string(index), "screen_add " + screen,
                                       "widget_add " + screen + " w string"}) {
        if (!client.Send(command) || client.Reply() != "success") return false;
    }
    for (int k = 0; k < SetsPerClient; ++k) {
        if (!client.Send("widget_set " + screen + " w 1 2 {client " + std::to_string(index) + " set " +
                         std::to_string(k) + "}") ||
            client.Reply() != "success") {
            return false;
        }
    }
    return client.Send("bye");
}

TEST_F(ServeLoadTest, HundredBusyClientsAndOneThatNeverReads) {
    const int port = StartServer();
    ASSERT_GT(port, 0);
    const long startedPeak = PeakKilobytes(server_);
    const long traceBefore = TraceSize();

    // The one that never reads: sends until the server cuts it off.
    std::atomic<bool> cutOff{false};
    std::thread silent([&] {
        Connection client(port);
        const std::string lines = [] {
            std::string text;
            for (int i = 0; i < 1000; ++i) text += "noop\n";
            return text;
        }();
        client.Send("hello");
        for (std::size_t sent = 0; sent < (std::size_t{1} << 31);) {
            const ssize_t n = ::send(client.Descriptor(), lines.data(), lines.size(), MSG_NOSIGNAL);
            if (n < 0) {
                cutOff = errno == EPIPE || errno == ECONNRESET;
                return;
            }
            sent += static_cast<std::size_t>(n);
        }
    });
    std::vector<std::thread> busy;
    std::atomic<int> done{0};
    for (int i = 0; i < Clients; ++i) {
        busy.emplace_back([&, i] {
            if (Busy(port, i)) ++done;
        });
    }
    for (std::thread& client : busy) client.join();
    silent.join();
    EXPECT_EQ(done.load(), Clients);
    EXPECT_TRUE(cutOff.load());
    EXPECT_GT(TraceSize(), traceBefore) << "the display was not drawn during the load";

    // Afterwards the server answers a newcomer at once.
    Connection late(port);
    ASSERT_TRUE(late.Connected());
    ASSERT_TRUE(late.Send("hello"));
    EXPECT_EQ(late.Reply(), "connect LCDproc 0.5.9 protocol 0.3 lcd wid 14 hgt 6 cellwid 6 cellhgt 8");
#if !defined(__SANITIZE_ADDRESS__)
    // A sanitizer's quarantine keeps what was freed; without one the peak shows what the server held.
    EXPECT_LT(PeakKilobytes(server_) - startedPeak, 32 * 1024) << "the server grew by more than 32 MiB";
#endif

    ASSERT_EQ(::kill(server_, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(server_, &status, 0), server_);
    server_ = 0;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    std::ifstream trace(Path("serve.bin"), std::ios::binary | std::ios::ate);
    ASSERT_GT(trace.tellg(), 0);
    trace.seekg(-1, std::ios::end);
    EXPECT_EQ(trace.get(), 0x00) << "the exit write is not the trace's last";
}

}  // namespace
