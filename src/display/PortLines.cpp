/*
 * Keeps the line image; PortOut sends its argument without updating that image.
 */
#include "display/PortLines.h"

#include "devices/PortIo.h"

std::uint8_t PortImage = 0x00;

void PortOut(std::uint8_t value) { devices::PortWrite(LptDataPort, value); }
