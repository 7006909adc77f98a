// The module's contrast from LCD_VOP and LCD_BIAS: which values are taken, which are refused, and the
// exact line that names a refused one.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "setup/ContrastSettings.h"

namespace {

constexpr const char* VopRange = "\" is not understood; use a number from 0 to 127, decimal or hexadecimal with 0x";
constexpr const char* BiasRange = "\" is not understood; use a number from 0 to 7, decimal or hexadecimal with 0x";
// A number too large is understood: the line says its range alone.
constexpr const char* VopBeyond = "\" is out of range; use a number from 0 to 127";
constexpr const char* BiasBeyond = "\" is out of range; use a number from 0 to 7";

struct ContrastCase {
    const char* name;
    const char* vop;   // nullptr: unset
    const char* bias;  // nullptr: unset
    std::optional<int> vopTaken;   // what the start-up is asked to send; nullopt: the display's default
    std::optional<int> biasTaken;
    std::string error;             // empty: both are taken
};

void PrintTo(const ContrastCase& c, std::ostream* os) { *os << c.name; }

class ContrastSettingsTest : public ::testing::TestWithParam<ContrastCase> {};

TEST_P(ContrastSettingsTest, TakesNumbersInRangeAndNamesTheFirstBadValue) {
    const ContrastCase& c = GetParam();
    const auto settings = setup::ParseContrastSettings(c.vop, c.bias);
    EXPECT_EQ(setup::ContrastSettingsError(c.vop, c.bias), c.error);
    ASSERT_EQ(settings.has_value(), c.error.empty());
    if (!settings) return;
    EXPECT_EQ(settings->vop, c.vopTaken);
    EXPECT_EQ(settings->bias, c.biasTaken);
}

std::string VopError(const std::string& shown) { return "Project1: LCD_VOP=\"" + shown + VopRange; }
std::string BiasError(const std::string& shown) { return "Project1: LCD_BIAS=\"" + shown + BiasRange; }
std::string VopTooLarge(const std::string& shown) { return "Project1: LCD_VOP=\"" + shown + VopBeyond; }
std::string BiasTooLarge(const std::string& shown) { return "Project1: LCD_BIAS=\"" + shown + BiasBeyond; }

INSTANTIATE_TEST_SUITE_P(
    Values, ContrastSettingsTest,
    ::testing::Values(
        // Unset and empty both leave the display's own values, as an empty LCD_PORT is taken as unset.
        ContrastCase{"BothUnset", nullptr, nullptr, std::nullopt, std::nullopt, ""},
        ContrastCase{"BothEmpty", "", "", std::nullopt, std::nullopt, ""},
        ContrastCase{"OnlyVop", "0x50", nullptr, 0x50, std::nullopt, ""},
        ContrastCase{"OnlyBias", "", "4", std::nullopt, 4, ""},
        ContrastCase{"Decimal", "66", "3", 66, 3, ""},
        ContrastCase{"HexUpperCase", "0X7F", "0x7", 127, 7, ""},
        ContrastCase{"HexLowerDigits", "0x4a", "0x0", 0x4A, 0, ""},
        ContrastCase{"Zeros", "0", "0", 0, 0, ""},
        ContrastCase{"LeadingZerosStayDecimal", "010", "07", 10, 7, ""},
        ContrastCase{"ManyLeadingZeros", "0000000000000000000000127", "0x00000000000000000007", 127, 7, ""},
        ContrastCase{"VopJustTooLarge", "128", nullptr, {}, {}, VopTooLarge("128")},
        ContrastCase{"VopHexTooLarge", "0x80", nullptr, {}, {}, VopTooLarge("0x80")},
        ContrastCase{"VopOverflowsAnyInteger", "99999999999999999999999", nullptr, {}, {},
                     VopTooLarge("99999999999999999999999")},
        ContrastCase{"VopHexOverflows", "0x100000000000000042", nullptr, {}, {}, VopTooLarge("0x100000000000000042")},
        ContrastCase{"VopNegative", "-1", nullptr, {}, {}, VopError("-1")},
        ContrastCase{"VopPlusSign", "+5", nullptr, {}, {}, VopError("+5")},
        ContrastCase{"VopPrefixAlone", "0x", nullptr, {}, {}, VopError("0x")},
        ContrastCase{"VopTrailingJunk", "66k", nullptr, {}, {}, VopError("66k")},
        ContrastCase{"VopTrailingSpace", "66 ", nullptr, {}, {}, VopError("66 ")},
        ContrastCase{"VopLeadingSpace", " 66", nullptr, {}, {}, VopError(" 66")},
        ContrastCase{"VopHexDigitsWithoutPrefix", "4a", nullptr, {}, {}, VopError("4a")},
        ContrastCase{"VopNotANumber", "dark", nullptr, {}, {}, VopError("dark")},
        ContrastCase{"BiasJustTooLarge", nullptr, "8", {}, {}, BiasTooLarge("8")},
        ContrastCase{"BiasAsTheCommandByte", "0x42", "0x13", {}, {}, BiasTooLarge("0x13")},
        ContrastCase{"BiasFraction", nullptr, "3.5", {}, {}, BiasError("3.5")},
        // Both bad: the line names LCD_VOP, the first one, and stays one line.
        ContrastCase{"BothBad", "200", "9", {}, {}, VopTooLarge("200")},
        ContrastCase{"GoodVopBadBias", "0x50", "-4", {}, {}, BiasError("-4")},
        ContrastCase{"BadVopBeforeBiasTooLarge", "0x", "8", {}, {}, VopError("0x")}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against a value with a line break or a terminal's control sequence breaking the error line up
// or acting on the terminal.
TEST(ContrastSettingsError, QuotesTheValueWithItsControlCharactersEscaped) {
    EXPECT_EQ(setup::ContrastSettingsError("6\n6\x1b[2J\"", nullptr), VopError("6\\n6\\x1b[2J\\\""));
    EXPECT_EQ(setup::ContrastSettingsError(nullptr, "\t3"), BiasError("\\t3"));
}

}  // namespace
