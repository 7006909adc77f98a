// The display server's loop with a service that echoes: lines in and out of many connections, a line
// too long, bye, a client that never reads and is cut off while another is served, the limit of
// clients, and the stop by a signal. Real sockets on a free loopback port.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "server/net/ServeLoop.h"

namespace {

using server::ReceivedLine;

// Echoes each line as "echo TEXT" ("long" for a line cut as too long); "bye" closes after its reply.
class EchoService final : public server::Service {
public:
    void Connected(std::uint64_t client, server::Outbox&) override {
        const std::lock_guard lock(mutex_);
        connected_.insert(client);
        changed_.notify_all();
    }
    void Received(std::uint64_t client, const ReceivedLine& line, server::Outbox& out) override {
        out.Send(client, line.tooLong ? "long" : "echo " + line.text);
        if (line.text == "bye") out.Close(client);
    }
    void Disconnected(std::uint64_t client) override {
        const std::lock_guard lock(mutex_);
        disconnected_.insert(client);
        changed_.notify_all();
    }
    void Tick(server::Outbox&) override { ++ticks_; }

    // Waits until `client` (counted from 1 in the order of connection) has gone.
    void WaitGone(std::uint64_t client) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return disconnected_.contains(client); });
    }
    std::size_t ConnectedCount() {
        const std::lock_guard lock(mutex_);
        return connected_.size();
    }
    int Ticks() const { return ticks_; }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::set<std::uint64_t> connected_;
    std::set<std::uint64_t> disconnected_;
    std::atomic<int> ticks_{0};
};

// A blocking client with a read time-out long enough never to trigger on a working server.
class Client {
public:
    explicit Client(std::uint16_t port) : descriptor_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const timeval patience{60, 0};
        ::setsockopt(descriptor_, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        connected_ = ::connect(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~Client() { ::close(descriptor_); }

    bool Connected() const { return connected_; }
    void Write(const std::string& bytes) { ASSERT_EQ(::send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size())); }
    // The next line without its LF; empty at the end of the stream.
    std::string ReadLine() {
        std::string line;
        char c = 0;
        while (::recv(descriptor_, &c, 1, 0) == 1) {
            if (c == '\n') return line;
            line += c;
        }
        return line;
    }
    bool AtEnd() {
        char c = 0;
        return ::recv(descriptor_, &c, 1, 0) <= 0;
    }
    int Descriptor() const { return descriptor_; }

private:
    int descriptor_;
    bool connected_ = false;
};

class ServeLoopTest : public ::testing::Test {
protected:
    void Start(server::ServeLimits limits = {}) {
        listener_ = std::make_unique<server::Listener>(server::ParseListenAddress("127.0.0.1:0"));
        stops_ = std::make_unique<server::StopSignals>();
        loop_ = std::thread([this, limits] { stoppedBy_ = server::Serve(*listener_, service_, *stops_, limits); });
    }
    void TearDown() override {
        if (loop_.joinable()) {
            std::raise(SIGTERM);
            loop_.join();
        }
    }
    std::uint16_t Port() const { return listener_->Port(); }

    EchoService service_;
    std::unique_ptr<server::Listener> listener_;
    std::unique_ptr<server::StopSignals> stops_;
    std::thread loop_;
    int stoppedBy_ = 0;
};

TEST_F(ServeLoopTest, AnswersEachLineOfEachClientInOrder) {
    Start();
    Client first(Port()), second(Port());
    ASSERT_TRUE(first.Connected() && second.Connected());
    first.Write("one\ntw");
    second.Write("a\r\n");
    EXPECT_EQ(first.ReadLine(), "echo one");
    EXPECT_EQ(second.ReadLine(), "echo a\r");  // the CR is the protocol's to drop
    first.Write("o\n\nthree\n");
    EXPECT_EQ(first.ReadLine(), "echo two");
    EXPECT_EQ(first.ReadLine(), "echo ");
    EXPECT_EQ(first.ReadLine(), "echo three");
}

TEST_F(ServeLoopTest, ALineTooLongIsAnsweredOnceAndTheNextIsRead) {
    Start();
    Client client(Port());
    client.Write(std::string(server::MaxLineBytes * 3, 'x') + "\nnext\n");
    EXPECT_EQ(client.ReadLine(), "long");
    EXPECT_EQ(client.ReadLine(), "echo next");
}

TEST_F(ServeLoopTest, ByeClosesAfterItsReplyAndIgnoresWhatFollows) {
    Start();
    Client client(Port());
    client.Write("bye\nmore\n");
    EXPECT_EQ(client.ReadLine(), "echo bye");
    EXPECT_TRUE(client.AtEnd());
    service_.WaitGone(1);
}

TEST_F(ServeLoopTest, AClientThatSendsAndNeverReadsIsCutOffWhileAnotherIsServed) {
    Start();
    Client flood(Port());
    Client other(Port());
    ASSERT_TRUE(flood.Connected() && other.Connected());
    // Until the server has cut it off: its replies back up past the limit once the socket buffers
    // between the two are full.
    const std::string lines = [] {
        std::string text;
        for (int i = 0; i < 4096; ++i) text += "flooding\n";
        return text;
    }();
    std::atomic<bool> gone{false};
    std::thread waiter([&] {
        service_.WaitGone(1);
        gone = true;
    });
    std::size_t sent = 0;
    while (!gone && sent < (std::size_t{1} << 30)) {
        const ssize_t n = ::send(flood.Descriptor(), lines.data(), lines.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;  // reset by the server
        if (n > 0) sent += static_cast<std::size_t>(n);
        other.Write("still here\n");
        ASSERT_EQ(other.ReadLine(), "echo still here");
    }
    service_.WaitGone(1);
    waiter.join();
    other.Write("after\n");
    EXPECT_EQ(other.ReadLine(), "echo after");
}

// A client that says all it has and ends its side (as "printf ... | nc" does) still gets every reply,
// then the end of the stream.
TEST_F(ServeLoopTest, AClientThatEndsItsSideGetsItsRepliesThenTheEnd) {
    Start();
    Client client(Port());
    std::string lines;
    for (int i = 0; i < 2000; ++i) lines += "line " + std::to_string(i) + "\n";
    client.Write(lines);
    ASSERT_EQ(::shutdown(client.Descriptor(), SHUT_WR), 0);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(client.ReadLine(), "echo line " + std::to_string(i));
    EXPECT_TRUE(client.AtEnd());
    service_.WaitGone(1);
}

TEST_F(ServeLoopTest, AClientBeyondTheLimitIsToldAndClosed) {
    Start({.clients = 2});
    Client first(Port()), second(Port());
    first.Write("a\n");
    second.Write("b\n");
    EXPECT_EQ(first.ReadLine(), "echo a");
    EXPECT_EQ(second.ReadLine(), "echo b");
    Client third(Port());
    EXPECT_EQ(third.ReadLine(), "huh? Too many clients");
    EXPECT_TRUE(third.AtEnd());
    EXPECT_EQ(service_.ConnectedCount(), 2U);
}

TEST_F(ServeLoopTest, ASignalEndsServingAndEveryClientIsDisconnected) {
    Start();
    Client client(Port());
    client.Write("a\n");
    EXPECT_EQ(client.ReadLine(), "echo a");
    std::raise(SIGHUP);
    loop_.join();
    EXPECT_EQ(stoppedBy_, SIGHUP);
    service_.WaitGone(1);
    EXPECT_GT(service_.Ticks(), 0);
}

TEST(ListenAddressTest, TakesNumericAddressesAndSaysWhatIsWrong) {
    EXPECT_EQ(server::ParseListenAddress("127.0.0.1:13666").address.ss_family, AF_INET);
    EXPECT_EQ(server::ParseListenAddress("[::1]:80").address.ss_family, AF_INET6);
    EXPECT_EQ(server::ParseListenAddress("localhost:1").address.ss_family, AF_INET);
    const struct {
        const char* text;
        const char* why;
    } bad[] = {
        {"127.0.0.1", "ADDRESS:PORT expected"},  {"127.0.0.1:0x10000", "the port must be 0 to 65535"},
        {"127.0.0.1:", "the port must be 0 to 65535"}, {"host.example:80", "not a numeric IPv4 address"},
        {"::1:80", "an IPv6 address goes in brackets: [ADDRESS]:PORT"}, {"[1.2.3.4]:80", "not a numeric IPv6 address"},
        {":80", "ADDRESS:PORT expected"},
    };
    for (const auto& [text, why] : bad) {
        try {
            server::ParseListenAddress(text);
            ADD_FAILURE() << text << " taken";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), why) << text;
        }
    }
}

}  // namespace
