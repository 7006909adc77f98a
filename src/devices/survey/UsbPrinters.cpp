/*
 * Collects the lp names from two folders and merges them into one list, so that an adapter found
 * in both is reported once. UsbPrinterLine then words the line for a single name.
 */
#include "devices/survey/UsbPrinters.h"

#include <algorithm>
#include <regex>

namespace devices {
namespace {

void AddPrinters(const std::filesystem::path& folder, std::vector<std::string>& names) {
    static const std::regex PrinterName("lp[0-9]+");
    std::error_code error;
    // A folder that does not exist adds no names and raises no exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, PrinterName)) names.push_back(name);
    }
}

}  // namespace

std::vector<std::string> ListUsbPrinters(const std::filesystem::path& dev, const std::filesystem::path& sys) {
    // The class folder lists an adapter even where udev made no node for it.
    std::vector<std::string> names;
    AddPrinters(dev / "usb", names);
    AddPrinters(sys / "class" / "usbmisc", names);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    // std::unique drops only equal neighbours, so the sort has to come first: lp10, lp2, lp2 is
    // sorted to lp2, lp2, lp10 and ends as lp2, lp10.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::string UsbPrinterLine(const std::string& name) {
    return "/dev/usb/" + name + "  USB printer adapter: cannot drive the display (no direct access to the data lines)";
}

}  // namespace devices
