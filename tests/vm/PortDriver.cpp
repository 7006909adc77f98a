// A driver of the test's own for the real port path. It opens the port device that LCD_PORT names, as
// Project1 does, and runs the system's own display operations, one command a line from stdin, each the
// way a window event handler runs: an error goes to the standard error display and ends that command
// only. The error display prints "error TITLE: TEXT" instead of showing a box, and "details DETAILS"
// after it for an error that has them; after every command comes "done COMMAND (N ms)".
//
// Commands (numbers decimal, bytes hex):
//   init           what the window's creation sends: 0x00, then the start-up sequence
//   clear          clears the display RAM
//   goto X Y       moves the RAM address to column X, bank Y
//   command HH     sends a command byte
//   data HH...     sends display data bytes
//   type TEXT      the keys of TEXT (the rest of the line), one by one, as typed into the input box
//   key HH         one key of that code, e.g. 08 for Backspace
//   newline        what "neue Zeile" does
//   picture P FILE what "Bild laden", "Bild > S/W" with the threshold scroll bar at position P (0..100)
//                  and "Bild >LCD" do, one after the other, with the picture file FILE
//
// "PortDriver --hold PATH" is another program that holds the port: it opens and claims it with plain
// ioctls, prints "held", and releases it on SIGTERM.
//
// "PortDriver --signal-claims PATH MODE LOG PROGRAM..." holds the port in the same way and runs PROGRAM
// with its output to LOG. It sends PROGRAM a SIGTERM while PROGRAM sleeps in the kernel's claim of the
// port. MODE "wait": once PROGRAM has written to LOG that it gave up, another SIGTERM in its next claim
// (the exit write's), and the port let go during that one. MODE "gap": PROGRAM's output goes through a
// full pipe, which stops PROGRAM at its first word after giving up the claim; the port is let go right
// then, while nobody waits for it, and the pipe is read into LOG afterwards. Then PROGRAM's exit status;
// a line for every step.

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "devices/PortChoice.h"
#include "display/LcdLink.h"
#include "display/PortLines.h"
#include "picture/FrameTransfer.h"
#include "picture/Monochrome.h"
#include "picture/ResultImage.h"
#include "platform/application/ErrorDisplay.h"
#include "platform/application/HandlerGuard.h"
#include "platform/window/PreviewImage.h"
#include "preview/qt/ColourValues.h"
#include "setup/PortDevices.h"
#include "text/TextCursor.h"

namespace {

int Hold(const char* path) {
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigprocmask(SIG_BLOCK, &term, nullptr);
    const int fd = open(path, O_RDWR);
    if (fd < 0 || ioctl(fd, PPCLAIM) != 0) {
        std::perror(path);
        return 1;
    }
    std::cout << "held" << std::endl;
    int signal = 0;
    sigwait(&term, &signal);
    ioctl(fd, PPRELEASE);
    close(fd);
    std::cout << "released" << std::endl;
    return 0;
}

// Polls, a millisecond apart, until `condition` holds; false if it did not within two minutes, or once
// `alive` no longer holds.
template <class Condition, class Alive>
bool PollUntil(Condition condition, Alive alive) {
    for (int i = 0; i < 120'000; ++i) {
        if (condition()) return true;
        if (!alive()) return false;
        usleep(1000);
    }
    return false;
}

std::string FileText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A pipe for PROGRAM's output, filled up, so that PROGRAM's first write to it blocks until it is read.
// The filler's size in `filled`.
bool FullPipe(int fds[2], std::size_t& filled) {
    if (pipe(fds) != 0) return false;
    const int flags = fcntl(fds[1], F_GETFL);
    fcntl(fds[1], F_SETFL, flags | O_NONBLOCK);
    static const char filler[512] = {};
    filled = 0;
    for (ssize_t n; (n = write(fds[1], filler, sizeof filler)) > 0;) filled += static_cast<std::size_t>(n);
    fcntl(fds[1], F_SETFL, flags);
    return true;
}

int SignalClaims(const char* path, const char* mode, const char* log, char** program) {
    const bool gap = std::strcmp(mode, "gap") == 0;
    int output[2] = {-1, -1};
    std::size_t filled = 0;
    const int fd = open(path, O_RDWR);
    if (fd < 0 || ioctl(fd, PPCLAIM) != 0 || (gap && !FullPipe(output, filled))) {
        std::perror(path);
        return 1;
    }
    std::cout << "held" << std::endl;
    const pid_t child = fork();
    if (child == 0) {
        const int out = gap ? output[1] : open(log, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        close(fd);
        if (gap) close(output[0]);
        execv(program[0], program);
        std::perror(program[0]);
        _exit(127);
    }
    if (gap) close(output[1]);
    const std::string proc = "/proc/" + std::to_string(child);
    const auto sleepsIn = [&](const char* function) { return FileText(proc + "/wchan").rfind(function, 0) == 0; };
    const auto inClaim = [&] { return sleepsIn("parport_claim"); };
    int status = 0;
    bool ended = false;
    const auto alive = [&] {
        if (!ended && waitpid(child, &status, WNOHANG) == child) ended = true;
        return !ended;
    };
    const auto step = [&](bool reached, const char* what) {
        std::cout << (reached ? "" : "missed: ") << what << std::endl;
        return reached;
    };
    if (step(PollUntil(inClaim, alive), "claim 1 waits")) {
        kill(child, SIGTERM);
        std::cout << "signalled in claim 1" << std::endl;
        if (gap) {
            // PROGRAM has given up its claim and closed the port's descriptor before it says so.
            step(PollUntil([&] { return sleepsIn("pipe_write"); }, alive), "claim 1 given up");
        } else {
            const auto gaveUp = [&] { return FileText(log).find("still held by another program") != std::string::npos; };
            if (step(PollUntil(gaveUp, alive), "claim 1 given up") && step(PollUntil(inClaim, alive), "claim 2 waits")) {
                kill(child, SIGTERM);
                std::cout << "signalled in claim 2" << std::endl;
            }
        }
    }
    // Closing lets go of the port without PPRELEASE, which would wait for ppdev's one lock of all its
    // ioctls, held by PROGRAM for as long as its claim sleeps.
    close(fd);
    std::cout << "released" << std::endl;
    if (gap) {
        std::ofstream copy(log);
        char bytes[4096];
        for (ssize_t n; (n = read(output[0], bytes, sizeof bytes)) > 0;) {
            const std::size_t skip = std::min(filled, static_cast<std::size_t>(n));
            filled -= skip;
            copy.write(bytes + skip, n - static_cast<ssize_t>(skip));
        }
    }
    if (!ended) waitpid(child, &status, 0);
    std::cout << "status " << (WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)) << std::endl;
    return 0;
}

std::uint8_t HexByte(const std::string& text) {
    const unsigned long value = std::stoul(text, nullptr, 16);
    if (value > 0xFF) throw std::invalid_argument("not a byte: " + text);
    return static_cast<std::uint8_t>(value);
}

// The rest of the line after the command's name and one blank.
std::string Rest(const std::string& line, const std::string& name) {
    return line.size() > name.size() ? line.substr(name.size() + 1) : std::string();
}

void SendPicture(int position, const std::string& fileName) {
    const QImage loaded = platform::LoadImageStretched(QString::fromStdString(fileName), PreviewWidth, PreviewHeight);
    if (loaded.isNull()) throw std::invalid_argument("picture: an empty file has no pixels to convert");
    PreviewPixels preview;
    preview::ColourValuesInto(loaded, preview);
    ResultPixels result;
    ConvertToMonochrome(preview, Threshold(position), result);
    LcdSendFrame(result);
}

void Run(const std::string& line) {
    std::istringstream words(line);
    std::string name;
    words >> name;
    if (name == "init") {
        PortImage = 0x00;
        PortOut(PortImage);
        TextColumn = 0;
        TextLine = 0;
        LcdInit();
    } else if (name == "type") {
        for (const char key : Rest(line, name)) TextPutKey(static_cast<std::uint8_t>(key));
    } else if (name == "key") {
        std::string b;
        if (!(words >> b)) throw std::invalid_argument("key HH");
        TextPutKey(HexByte(b));
    } else if (name == "newline") {
        TextNewLine();
    } else if (name == "picture") {
        int position = -1;
        std::string file;
        if (!(words >> position) || position < 0 || position > 100 || !std::getline(words >> std::ws, file)) {
            throw std::invalid_argument("picture POSITION FILE");
        }
        SendPicture(position, file);
    } else if (name == "clear") {
        LcdClear();
    } else if (name == "goto") {
        int x = -1, y = -1;
        if (!(words >> x >> y)) throw std::invalid_argument("goto X Y");
        LcdGotoXY(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
    } else if (name == "command") {
        std::string b;
        if (!(words >> b)) throw std::invalid_argument("command HH");
        LcdCommand(HexByte(b));
    } else if (name == "data") {
        for (std::string b; words >> b;) LcdData(HexByte(b));
    } else {
        throw std::invalid_argument("unknown command: " + line);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 3 && std::strcmp(argv[1], "--hold") == 0) return Hold(argv[2]);
    if (argc >= 6 && std::strcmp(argv[1], "--signal-claims") == 0) {
        return SignalClaims(argv[2], argv[3], argv[4], argv + 5);
    }

    const char* setting = std::getenv("LCD_PORT");
    const auto choice = devices::ParsePortChoice(setting, false);
    if (!choice || argc != 1) {
        std::cerr << "usage: LCD_PORT=ppdev:PATH|trace:FILE PortDriver < COMMANDS, or PortDriver --hold PATH, or\n"
                     "       PortDriver --signal-claims PATH wait|gap LOG PROGRAM...\n";
        return 2;
    }
    QCoreApplication app(argc, argv);  // the error display's title comes from the program's name
    const setup::MadePortDevice made = setup::MakePortDevice(*choice);
    devices::InstallPortDevice(LptDataPort, made.device.get());
    platform::SetErrorPresenter(
        [](const std::string& title, const std::string& text, const std::string& details) {
            std::cout << "error " << title << ": " << text << std::endl;
            if (!details.empty()) std::cout << "details " << details << std::endl;
        });

    for (std::string line; std::getline(std::cin, line);) {
        if (line.empty()) continue;
        const auto start = std::chrono::steady_clock::now();
        platform::RunHandler([&] { Run(line); });
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        std::cout << "done " << line << " (" << ms.count() << " ms)" << std::endl;
    }
    devices::InstallPortDevice(LptDataPort, nullptr);
    return 0;
}
