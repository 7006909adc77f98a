#include "decoders/PictureFileError.h"

namespace decoders {
namespace {

// 70000 as "70.000", as German texts group numbers of more than four digits; 8256 stays "8256".
std::string Grouped(std::uint64_t n) {
    std::string digits = std::to_string(n);
    if (digits.size() <= 4) return digits;
    for (std::size_t end = digits.size(); end > 3; end -= 3) digits.insert(end - 3, ".");
    return digits;
}

}  // namespace

PictureTooLarge::PictureTooLarge(std::uint64_t width, std::uint64_t height)
    : PictureFileError("Bild ist zu groß (" + Grouped(width) + " × " + Grouped(height) + " Pixel)"),
      width_(width),
      height_(height) {}

TooManyScans::TooManyScans(int mostPerChannel)
    : PictureFileError("JPEG-Bild hat zu viele Scans (mehr als " + std::to_string(mostPerChannel) + " für einen Farbkanal)") {}

}  // namespace decoders
