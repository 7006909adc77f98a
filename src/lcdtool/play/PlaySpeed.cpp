#include "lcdtool/play/PlaySpeed.h"

namespace lcdtool {

std::optional<double> ParsePlaySpeed(const std::string& text) {
    // Read by hand, not by strtod: the locale's decimal point, exponents, "inf" and "nan" stay out.
    double value = 0;
    double scale = 1;
    bool point = false;
    int digits = 0;
    for (const char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9' && digits < 12) {
            ++digits;
            if (point) {
                scale /= 10;
                value += (c - '0') * scale;
            } else {
                value = value * 10 + (c - '0');
            }
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || value < SlowestPlaySpeed || value > FastestPlaySpeed) return std::nullopt;
    return value;
}

}  // namespace lcdtool
