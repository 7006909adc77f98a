// How fast each way to the port writes, measured in one run in the virtual PC: the ppdev device (an
// ioctl a write), the io: device (the port instruction behind the device interface) and a bare loop of
// the port instruction, the port's own limit. Prints "speed NAME WRITES_PER_SECOND" for each, and the
// ratios to the bare loop. Then whole frames through the ppdev and io: devices, sent by the changed-frame
// sender (forgetting before each, so every frame is whole) and by the window's frame transfer: prints
// each kind's port writes a frame, "frames KIND NAME FRAMES_PER_SECOND" for each device and for the
// ideal (the bare loop's writes per second over the frame's writes), and the ratios to the ideal. The
// figures are the virtual PC's, whose port is emulated: real ports are slower per write (about 1 us on
// ISA/LPC), so the ratios are what carries over, not the rates.
//
// Usage: PortSpeed NODE ADDRESS WRITES FRAMES   (e.g. PortSpeed /dev/parport0 0x378 20000 10)

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#endif

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include "devices/DirectIoPort.h"
#include "devices/PortIo.h"
#include "devices/PpdevPort.h"
#include "display/ChangedFrames.h"
#include "display/LcdLink.h"
#include "display/PortLines.h"
#include "picture/FrameTransfer.h"
#include "picture/ResultFrame.h"
#include "picture/ResultImage.h"

namespace {

// The pattern of a byte's clock pulses, so that every write changes the lines as the display link's do.
std::uint8_t Pattern(long i) { return static_cast<std::uint8_t>((i & 1) ? 0x1f : 0x1e); }

template <class Write>
double WritesPerSecond(long writes, Write write) {
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < writes; ++i) write(Pattern(i));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return static_cast<double>(writes) / took.count();
}

// Two pictures that differ in every pixel (a checkerboard and its inverse), sent in turn, so that no
// frame is the one before.
std::array<ResultPixels, 2> Pictures() {
    std::array<ResultPixels, 2> pictures{};
    for (int y = 0; y < ResultHeight; ++y) {
        for (int x = 0; x < ResultWidth; ++x) {
            const bool dark = (x + y) % 2 == 0;
            pictures[0][y * ResultWidth + x] = dark ? ColourBlack : ColourWhite;
            pictures[1][y * ResultWidth + x] = dark ? ColourWhite : ColourBlack;
        }
    }
    return pictures;
}

// The two ways of sending a whole frame: the changed-frame sender, told to forget the display before
// each frame, and the window's frame transfer ("Bild >LCD").
enum class FrameKind { Changed, Window };

class FrameSenders {
public:
    FrameSenders() : pictures_(Pictures()), frames_{ResultFrame(pictures_[0]), ResultFrame(pictures_[1])} {}

    // Sends picture `which` (0 or 1) whole, the way `kind` does.
    void Send(FrameKind kind, int which) {
        if (kind == FrameKind::Window) {
            LcdSendFrame(pictures_[which]);
            return;
        }
        changed_.Forget();
        changed_.Send(frames_[which]);
    }

private:
    std::array<ResultPixels, 2> pictures_;
    std::array<LcdFrame, 2> frames_;
    ChangedFrameSender changed_;
};

// Puts `device` behind the port's address for as long as it lives.
class InstalledAtPort {
public:
    explicit InstalledAtPort(devices::PortDevice& device) { devices::InstallPortDevice(LptDataPort, &device); }
    ~InstalledAtPort() { devices::InstallPortDevice(LptDataPort, nullptr); }
    InstalledAtPort(const InstalledAtPort&) = delete;
    InstalledAtPort& operator=(const InstalledAtPort&) = delete;
};

class CountingPort final : public devices::PortDevice {
public:
    void Write(std::uint8_t) override { ++writes; }
    long writes = 0;
};

struct FrameWrites {
    long changed = 0;
    long window = 0;
};

// Port writes of one frame of each kind, counted without a port, after the start-up as on the port.
FrameWrites WritesOfFrames(FrameSenders& senders) {
    CountingPort counting;
    InstalledAtPort installed(counting);
    LcdInit();
    FrameWrites writes;
    for (const FrameKind kind : {FrameKind::Changed, FrameKind::Window}) {
        counting.writes = 0;
        senders.Send(kind, 0);
        (kind == FrameKind::Changed ? writes.changed : writes.window) = counting.writes;
    }
    return writes;
}

struct FrameRates {
    double changed = 0;
    double window = 0;
};

// Whole frames a second through `device`, `frames` of each kind, after the start-up has left the
// controller and the lines as a sender finds them.
FrameRates FramesPerSecond(devices::PortDevice& device, FrameSenders& senders, long frames) {
    InstalledAtPort installed(device);
    LcdInit();
    FrameRates rates;
    for (const FrameKind kind : {FrameKind::Changed, FrameKind::Window}) {
        const auto start = std::chrono::steady_clock::now();
        for (long i = 0; i < frames; ++i) senders.Send(kind, static_cast<int>(i & 1));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        (kind == FrameKind::Changed ? rates.changed : rates.window) = static_cast<double>(frames) / took.count();
    }
    return rates;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: PortSpeed NODE ADDRESS WRITES FRAMES\n");
        return 2;
    }
    const std::string node = argv[1];
    const auto address = static_cast<std::uint16_t>(std::strtoul(argv[2], nullptr, 0));
    const long writes = std::strtol(argv[3], nullptr, 10);
    const long frames = std::strtol(argv[4], nullptr, 10);
    try {
        FrameSenders senders;
        const FrameWrites frameWrites = WritesOfFrames(senders);
        double ppdev = 0;
        FrameRates ppdevFrames;
        {
            devices::PpdevPort port(node);
            port.Write(0x00);
            ppdev = WritesPerSecond(writes, [&](std::uint8_t v) { port.Write(v); });
            ppdevFrames = FramesPerSecond(port, senders, frames);
        }
        devices::DirectIoPort port(address);
        port.Write(0x00);  // claims the port and gets the right to its address, for the bare loop too
        const double io = WritesPerSecond(writes, [&](std::uint8_t v) { port.Write(v); });
#if defined(__x86_64__) || defined(__i386__)
        const double bare = WritesPerSecond(writes, [&](std::uint8_t v) { outb(v, address); });
#else
        const double bare = 0;
        throw std::runtime_error("this machine has no port instruction");
#endif
        const FrameRates ioFrames = FramesPerSecond(port, senders, frames);
        // What the bare loop's rate would give: the port's own limit for each kind of frame.
        const FrameRates ideal{bare / static_cast<double>(frameWrites.changed),
                               bare / static_cast<double>(frameWrites.window)};
        std::printf("speed ppdev %.0f\nspeed io %.0f\nspeed outb %.0f\n", ppdev, io, bare);
        std::printf("ratio ppdev/outb %.3f\nratio io/outb %.3f\n", ppdev / bare, io / bare);
        std::printf("frame writes changed %ld\nframe writes window %ld\n", frameWrites.changed, frameWrites.window);
        std::printf("frames changed ppdev %.1f\nframes changed io %.1f\nframes changed ideal %.1f\n",
                    ppdevFrames.changed, ioFrames.changed, ideal.changed);
        std::printf("frames window ppdev %.1f\nframes window io %.1f\nframes window ideal %.1f\n",
                    ppdevFrames.window, ioFrames.window, ideal.window);
        std::printf("ratio frames changed ppdev/ideal %.3f\nratio frames changed io/ideal %.3f\n",
                    ppdevFrames.changed / ideal.changed, ioFrames.changed / ideal.changed);
        std::printf("ratio frames window ppdev/ideal %.3f\nratio frames window io/ideal %.3f\n",
                    ppdevFrames.window / ideal.window, ioFrames.window / ideal.window);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "PortSpeed: %s\n", error.what());
        return 1;
    }
}
