#include "display/LcdBurst.h"

#include "display/PortLines.h"

int LcdBurstRun(const LcdFrame& frame, FrameRun run) {
    int writes = BurstWrites(run);
    if (!(PortImage & LineSce)) {
        PortImage |= LineSce;
        PortOut(PortImage);
        ++writes;
    }
    // As in LcdShiftOut, the lines are worked on in a local copy, stored to PortImage before every
    // write, and the whole run is one loop, so that the copy stays in a register across the writes.
    std::uint8_t lines = PortImage;
    auto put = [&lines](unsigned next) {
        lines = static_cast<std::uint8_t>(next);
        PortImage = lines;
        PortOut(lines);
    };
    // Everything but the lines a burst drives stays as it is; SCE is low from the first write on.
    const unsigned kept = lines & ~(LineSclk | LineSdin | LineDc | LineSce);
    const auto setX = static_cast<std::uint8_t>(CmdSetX | run.start % LcdColumns);
    const auto setY = static_cast<std::uint8_t>(CmdSetY | run.start / LcdColumns);
    int at = run.start;
    for (int k = -2; k < run.length; ++k) {  // the two address commands, then the run's bytes
        std::uint8_t b = k == -2 ? setX : k == -1 ? setY : frame[at];
        if (k >= 0 && ++at == LcdFrameBytes) at = 0;
        // D/C, SDIN and SCE change with the clock low; the write that raises the clock changes nothing
        // else. The data line follows the bit without a branch, as in LcdShiftOut.
        const unsigned framing = kept | (k >= 0 ? LineDc : 0u);
        for (int bit = 0; bit < 8; ++bit) {
            put(framing | ((b & 0x80) != 0 ? LineSdin : 0u));
            b = static_cast<std::uint8_t>(b << 1);
            put(lines | LineSclk);
        }
    }
    put(lines | LineSce);
    return writes;
}
