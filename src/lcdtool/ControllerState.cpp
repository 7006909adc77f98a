/*
 * Formats the emulated controller's registers and counters as text, reading them through its
 * getters.
 */
#include "lcdtool/ControllerState.h"

namespace lcdtool {

std::string StateText(const emulator::Pcd8544& display) {
    // Indexed by the mode's numeric value, so the order must match the enumeration's.
    static const char* const Modes[] = {"blank", "normal", "allon", "inverse"};
    return "x " + std::to_string(display.X()) + "\ny " + std::to_string(display.Y()) + "\npowerdown " +
           std::to_string(display.PowerDown() ? 1 : 0) + "\nmode " + Modes[static_cast<int>(display.Mode())] +
           "\nviolations " + std::to_string(display.ProtocolViolations()) + "\ndatabytes " +
           std::to_string(display.DataBytesReceived()) + '\n';
}

}  // namespace lcdtool
