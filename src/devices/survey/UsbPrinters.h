#pragma once
// USB printer adapters (/dev/usb/lpN, /sys/class/usbmisc/lpN): they look like parallel ports, but the
// adapter speaks the printer protocol itself and gives no way to set the data lines one write at a time.

#include <filesystem>
#include <string>
#include <vector>

namespace devices {

// `dev` and `sys` are /dev and /sys on a real system. The device names ("lp0"), sorted by number.
std::vector<std::string> ListUsbPrinters(const std::filesystem::path& dev, const std::filesystem::path& sys);

std::string UsbPrinterLine(const std::string& name);

}  // namespace devices
