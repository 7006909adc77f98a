#include "lcdtool/Arguments.h"

#include <optional>

#include "runtime/SettingNumber.h"

namespace lcdtool {

int Number(const std::string& text, int low, int high) {
    const std::optional<unsigned> value = runtime::ParseSettingNumber(text, static_cast<unsigned>(high));
    if (!value || *value < static_cast<unsigned>(low)) throw BadArguments{};
    return static_cast<int>(*value);
}

}  // namespace lcdtool
