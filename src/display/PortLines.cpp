#include "display/PortLines.h"

#include "platform/port/PortIo.h"

std::uint8_t PortImage = 0x00;

void PortOut(std::uint8_t value) { platform::PortWrite(LptDataPort, value); }
