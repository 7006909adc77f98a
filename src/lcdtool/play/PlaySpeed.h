#pragma once
// lcdtool play's --speed: a factor on every frame's pace, as a decimal number ("2", "0.5", "1.25").

#include <optional>
#include <string>

namespace lcdtool {

inline constexpr double SlowestPlaySpeed = 0.01;
inline constexpr double FastestPlaySpeed = 1000.0;

// `text` as digits with at most one decimal point among them and nothing else, from SlowestPlaySpeed
// to FastestPlaySpeed; none for anything else.
std::optional<double> ParsePlaySpeed(const std::string& text);

}  // namespace lcdtool
