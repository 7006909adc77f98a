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

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QCoreApplication>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "display/LcdLink.h"
#include "display/PortLines.h"
#include "picture/FrameTransfer.h"
#include "picture/Monochrome.h"
#include "picture/ResultImage.h"
#include "platform/port/PortChoice.h"
#include "platform/port/PortDevices.h"
#include "platform/window/ColourValues.h"
#include "platform/window/ErrorDisplay.h"
#include "platform/window/HandlerGuard.h"
#include "platform/window/PictureLoader.h"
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
    const QImage loaded = platform::LoadPictureStretched(QString::fromStdString(fileName), PreviewWidth, PreviewHeight);
    if (loaded.isNull()) throw std::invalid_argument("picture: an empty file has no pixels to convert");
    PreviewPixels preview;
    platform::ColourValuesInto(loaded, preview);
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

    const char* setting = std::getenv("LCD_PORT");
    const auto choice = platform::ParsePortChoice(setting, false);
    if (!choice || argc != 1) {
        std::cerr << "usage: LCD_PORT=ppdev:PATH|trace:FILE PortDriver < COMMANDS, or PortDriver --hold PATH\n";
        return 2;
    }
    QCoreApplication app(argc, argv);  // the error display's title comes from the program's name
    const std::unique_ptr<platform::PortDevice> device = platform::MakePortDevice(*choice);
    platform::InstallPortDevice(LptDataPort, device.get());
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
    platform::InstallPortDevice(LptDataPort, nullptr);
    return 0;
}
