#pragma once
// The simulator window's status line: the controller state that the picture alone does not show.

#include <QString>

namespace emulator {

class Pcd8544;

// Two lines, e.g. "Modus: normal · X 0 Y 0 · Befehlssatz: einfach" and
// "Vop 0x42 (7,02 V) · Bias 3 · 14178 Bytes · 0 Fehler".
QString StatusText(const Pcd8544& display);

}  // namespace emulator
