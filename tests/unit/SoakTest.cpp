// A long session in one process: 100 000 keys, new lines among them, and 1 000 frame transfers into the
// emulated display. The heap does not grow over the session (every allocation of this executable is
// counted), and at the end the display shows what the last actions drew: the same as a fresh display
// shows after the last frame and the keys after it, from the same text cursor.
//
// Its own executable, because it replaces the global allocation functions to count them.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "ProbePort.h"
#include "display/LcdLink.h"
#include "display/PortLines.h"
#include "emulator/port/EmulatorPort.h"
#include "picture/FrameTransfer.h"
#include "picture/ResultImage.h"
#include "text/TextCursor.h"

namespace {

std::atomic<long long> liveBlocks{0};
std::atomic<long long> liveBytes{0};
constexpr std::size_t Header = alignof(std::max_align_t);  // keeps the caller's block aligned

void* Counted(std::size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(size + Header));
    if (block == nullptr) throw std::bad_alloc();
    *reinterpret_cast<std::size_t*>(block) = size;
    ++liveBlocks;
    liveBytes += static_cast<long long>(size);
    return block + Header;
}

void Uncounted(void* p) noexcept {
    if (p == nullptr) return;
    auto* block = static_cast<unsigned char*>(p) - Header;
    --liveBlocks;
    liveBytes -= static_cast<long long>(*reinterpret_cast<std::size_t*>(block));
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return Counted(size); }
void* operator new[](std::size_t size) { return Counted(size); }
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { Uncounted(p); }

namespace {

// Frame n: a different pattern of dark pixels each time.
ResultPixels Frame(int n) {
    ResultPixels image;
    for (int y = 0; y < ResultHeight; ++y) {
        for (int x = 0; x < ResultWidth; ++x) {
            const bool dark = ((x * 7 + y * 13 + n * 5) % 11) < 4;
            image[static_cast<std::size_t>(y * ResultWidth + x)] = dark ? ColourBlack : ColourWhite;
        }
    }
    return image;
}

constexpr int Frames = 1000;
constexpr int KeysPerFrame = 100;  // 100 000 keys in all

// The session's step i: one frame, then its keys (the printable characters in turn) with a new line now
// and then.
void Step(int i) {
    LcdSendFrame(Frame(i));
    for (int k = 0; k < KeysPerFrame; ++k) {
        const int n = i * KeysPerFrame + k;
        if (n % 37 == 36) TextNewLine();
        TextPutKey(static_cast<std::uint8_t>(0x21 + n % 94));
    }
}

void StartDisplay() {
    PortImage = 0x00;
    PortOut(PortImage);
    TextColumn = 0;
    TextLine = 0;
    LcdInit();
}

TEST(Soak, HundredThousandKeysAndThousandFramesNeitherGrowTheHeapNorLoseTheDisplay) {
    emulator::EmulatorPort port;
    devices::InstallPortDevice(LptDataPort, &port);
    StartDisplay();
    constexpr int WarmUp = 10;
    for (int i = 0; i < WarmUp; ++i) Step(i);
    const long long blocksBefore = liveBlocks, bytesBefore = liveBytes;

    std::uint8_t column = 0, line = 0;
    for (int i = WarmUp; i < Frames; ++i) {
        column = TextColumn, line = TextLine;
        Step(i);
    }
    EXPECT_LE(liveBlocks - blocksBefore, 0) << "blocks still allocated after the session";
    EXPECT_LE(liveBytes - bytesBefore, 0) << "bytes still allocated after the session";

    emulator::EmulatorPort fresh;
    devices::InstallPortDevice(LptDataPort, &fresh);
    StartDisplay();
    TextColumn = column, TextLine = line;
    Step(Frames - 1);
    devices::InstallPortDevice(LptDataPort, nullptr);

    const auto& soaked = port.Display();
    EXPECT_EQ(testing_support::Screen(soaked), testing_support::Screen(fresh.Display()));
    EXPECT_EQ(soaked.Ram(), fresh.Display().Ram());
    EXPECT_EQ(soaked.X(), fresh.Display().X());
    EXPECT_EQ(soaked.Y(), fresh.Display().Y());
    EXPECT_EQ(soaked.Mode(), emulator::Pcd8544::DisplayMode::Normal);
    EXPECT_EQ(soaked.ProtocolViolations(), 0);
    EXPECT_NE(testing_support::Screen(soaked).find('#'), std::string::npos);
    // Every frame (a clear and the frame) and every key's cell went through the display.
    EXPECT_GE(soaked.DataBytesReceived(), std::uint64_t{Frames} * 2 * 504 + std::uint64_t{Frames} * KeysPerFrame * 6);
}

}  // namespace
