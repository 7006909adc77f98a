#pragma once
// The simulator's look: dark pixels on an LCD-like background. The window and every picture of the
// display that should look like it (lcdtool's PNGs) take the colours from here.

#include <QColor>

namespace emulator {

inline const QColor SimulatorGlass(0xB4, 0xC4, 0xA4);
inline const QColor SimulatorInk(0x1E, 0x26, 0x22);

}  // namespace emulator
