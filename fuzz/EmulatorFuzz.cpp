// Arbitrary port byte streams into the emulated controller: it must never crash, and its state must
// stay inside the controller's ranges whatever the lines do.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "emulator/model/Pcd8544.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    emulator::Pcd8544 display;
    display.Feed(data, size);
    using D = emulator::Pcd8544;
    if (display.X() < 0 || display.X() >= D::Columns || display.Y() < 0 || display.Y() >= D::Banks) std::abort();
    if (display.Ram().size() != D::RamSize) std::abort();
    if (display.DataBytesReceived() > display.BytesReceived() || display.BytesReceived() > size / 8 + 1) std::abort();
    if (display.Vop() > 0x7F || display.Bias() > 7 || display.TemperatureCoefficient() > 3) std::abort();
    int dark = 0;
    for (int y = 0; y < D::Rows; ++y) {
        for (int x = 0; x < D::Columns; ++x) dark += display.PixelDark(x, y);
    }
    if (display.PowerDown() && dark != 0) std::abort();
    return 0;
}
