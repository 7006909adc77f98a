// The keys that lcdtool text types for its arguments: Windows-1252 codes for UTF-8 characters, as the
// window's input box hands them to its handler, new lines for line feeds and between arguments, and
// the argument and byte named where an argument is not UTF-8.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "lcdtool/TextKeys.h"

namespace {

using lcdtool::TextStep;

TextStep Key(std::uint8_t key) { return {false, key}; }
const TextStep NewLine{true, 0};

struct KeysCase {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<TextStep> steps;
};

void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

class TextStepsOf : public testing::TestWithParam<KeysCase> {};

TEST_P(TextStepsOf, Arguments) { EXPECT_EQ(lcdtool::TextSteps(GetParam().arguments), GetParam().steps); }

INSTANTIATE_TEST_SUITE_P(
    Cases, TextStepsOf,
    testing::Values(
        KeysCase{"ascii", {"Ab 1"}, {Key('A'), Key('b'), Key(' '), Key('1')}},
        KeysCase{"empty_argument_types_nothing", {""}, {}},
        // Two bytes each in UTF-8, one code each in the window's character set.
        KeysCase{"umlauts", {"\xC3\xA4\xC3\x9F"}, {Key(0xE4), Key(0xDF)}},
        // Where Windows-1252 differs from Latin-1: the euro sign and the curly quote.
        KeysCase{"euro_and_quote", {"\xE2\x82\xAC\xE2\x80\x9C"}, {Key(0x80), Key(0x93)}},
        // No code in the set: one key that draws nothing, as the window types it.
        KeysCase{"emoji_without_code", {"\xF0\x9F\x98\x80"}, {Key(0x81)}},
        KeysCase{"c1_control_without_code", {"\xC2\x85"}, {Key(0x81)}},
        KeysCase{"line_feed_is_a_new_line", {"a\nb"}, {Key('a'), NewLine, Key('b')}},
        KeysCase{"other_controls_are_keys", {"\t\r"}, {Key('\t'), Key('\r')}},
        KeysCase{"new_line_between_arguments", {"a", "", "b"}, {Key('a'), NewLine, NewLine, Key('b')}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* message;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class NotUtf8 : public testing::TestWithParam<BadCase> {};

TEST_P(NotUtf8, NamesTheArgumentAndByte) {
    try {
        lcdtool::TextSteps(GetParam().arguments);
        FAIL() << "accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotUtf8,
    testing::Values(BadCase{"latin1_byte", {"ok", "a\xE4"}, "text argument 2 is not UTF-8 at byte 2"},
                    BadCase{"stray_continuation", {"\x80"}, "text argument 1 is not UTF-8 at byte 1"},
                    BadCase{"cut_short", {"ab\xE2\x82"}, "text argument 1 is not UTF-8 at byte 3"},
                    BadCase{"overlong_slash", {"\xC0\xAF"}, "text argument 1 is not UTF-8 at byte 1"},
                    BadCase{"surrogate", {"\xED\xA0\x80"}, "text argument 1 is not UTF-8 at byte 1"},
                    BadCase{"beyond_unicode", {"\xF4\x90\x80\x80"}, "text argument 1 is not UTF-8 at byte 1"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
