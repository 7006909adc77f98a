#pragma once
// The glass as Qt draws and saves it.

#include <QImage>

#include "emulator/glass/GlassPainter.h"

namespace emulator {

QImage GlassImage(const DarkPixels& dark, int scale, int border);

}  // namespace emulator
