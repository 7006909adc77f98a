/*
 * Each check here rejects a bad command line by throwing one BadArguments line that opens with the
 * offending option or argument.
 */
#include "lcdtool/Arguments.h"

#include <optional>

#include "runtime/SettingNumber.h"

namespace lcdtool {

int Number(const std::string& option, const std::string& text, int low, int high) {
    const std::optional<unsigned> value = runtime::ParseSettingNumber(text, static_cast<unsigned>(high));
    if (value && *value >= static_cast<unsigned>(low)) return static_cast<int>(*value);
    // Reached when the text did not parse within `high` or the value is below `low`: for 1 to 64,
    // "--scale 0" gets the first message and "--scale x" the second.
    const std::string range = std::to_string(low) + " to " + std::to_string(high);
    if (runtime::IsSettingNumber(text)) throw BadArguments{option + " " + text + ": must be " + range};
    throw BadArguments{option + " " + text + ": must be a number from " + range};
}

bool IsValued(const std::vector<std::string>& args, std::size_t i, const char* option) {
    if (args[i] != option) return false;
    // Throwing here lets a caller that got true read args[i + 1] without a check of its own.
    if (i + 1 >= args.size()) throw BadArguments{args[i] + ": needs a value"};
    return true;
}

void Refuse(const char* command, const std::string& argument) {
    if (argument.starts_with("-")) throw BadArguments{argument + ": unknown option of " + command};
    throw BadArguments{argument + ": unexpected argument of " + command};
}

void RefuseChoice(const char* option, const std::string& value, const char* choices) {
    throw BadArguments{std::string(option) + " " + value + ": must be " + choices};
}

}  // namespace lcdtool
