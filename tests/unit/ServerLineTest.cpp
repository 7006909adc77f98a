// A protocol line taken apart as LCDd takes it: its tokens, the encoding of its texts, its numbers.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ServerSession.h"
#include "server/protocol/CNumbers.h"
#include "server/protocol/LineText.h"
#include "server/protocol/LineTokens.h"

namespace {

using Tokens = std::optional<std::vector<std::string>>;

// One row of the tokenizer table: line goes to SplitLine and the result is compared with tokens as
// a whole optional. An empty vector (the line parsed but held no tokens) and nullopt (the line was
// refused) are therefore different outcomes.
struct TokenCase {
    const char* name;
    std::string line;
    Tokens tokens;  // nullopt: unparsable
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of TokenCase;
// without it a failing case is reported as a dump of the struct's bytes.
void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.name; }

class LineTokens : public testing::TestWithParam<TokenCase> {};

TEST_P(LineTokens, AsLcddSplitsThem) { EXPECT_EQ(server::SplitLine(GetParam().line), GetParam().tokens); }

// Builds a line of exactly count tokens for a count of at least 1, "noop" being the first:
// Numbered(3) gives "noop 1 2". A count of 0 still gives "noop".
std::string Numbered(int count) {
    std::string line = "noop";
    for (int i = 1; i < count; ++i) line += " " + std::to_string(i);
    return line;
}

// What LCDd 0.5.9 made of each line (its test_func shows the tokens).
INSTANTIATE_TEST_SUITE_P(
    Cases, LineTokens,
    testing::Values(
        TokenCase{"blanks_separate", " a  b\tc ", std::vector<std::string>{"a", "b", "c"}},
        TokenCase{"empty_line", "", std::vector<std::string>{}},
        TokenCase{"blank_line", " \t ", std::vector<std::string>{}},
        TokenCase{"quotes_and_braces", "\"a b\" {c d}", std::vector<std::string>{"a b", "c d"}},
        TokenCase{"empty_quotes_and_braces", "\"\" {}", std::vector<std::string>{"", ""}},
        TokenCase{"escaped_blank", "e\\ f", std::vector<std::string>{"e f"}},
        TokenCase{"quote_opens_inside_a_token", "a\"b c\"d", std::vector<std::string>{"ab c", "d"}},
        TokenCase{"brace_opens_inside_a_token", "a{b c}d", std::vector<std::string>{"ab c", "d"}},
        TokenCase{"closing_quote_ends_the_token", "\"a\"b", std::vector<std::string>{"a", "b"}},
        TokenCase{"closing_brace_ends_the_token", "{a}\"b\"", std::vector<std::string>{"a", "b"}},
        TokenCase{"braces_do_not_nest", "{a {b} c}", std::vector<std::string>{"a {b", "c}"}},
        TokenCase{"bare_closing_brace", "a}b", std::vector<std::string>{"a}b"}},
        TokenCase{"braces_inside_quotes", "\"{a}\"", std::vector<std::string>{"{a}"}},
        TokenCase{"quotes_inside_braces", "{\"a\"}", std::vector<std::string>{"\"a\""}},
        TokenCase{"escaped_quote_and_brace", "\"a\\\"b\" {a\\}b}", std::vector<std::string>{"a\"b", "a}b"}},
        TokenCase{"escaped_controls", "a\\tb \"x\\ny\" a\\rb", std::vector<std::string>{"a\tb", "x\ny", "a\rb"}},
        TokenCase{"escaped_letters_and_backslash", "a\\qb a\\0b \\\\", std::vector<std::string>{"aqb", "a0b", "\\"}},
        TokenCase{"bytes_as_they_are", "\xC3\xA4 \xE4", std::vector<std::string>{"\xC3\xA4", "\xE4"}},
        TokenCase{"quote_left_open", "a \"b c", std::nullopt},
        TokenCase{"brace_left_open", "{a b", std::nullopt},
        TokenCase{"backslash_at_the_end", "a\\", std::nullopt},
        TokenCase{"thirty_nine_tokens", Numbered(39), [] {
                      // Built apart from Numbered, so that the expectation does not come from the
                      // line under test: "noop" and "1" to "38" make 39 tokens, the most any case
                      // here accepts. The lambda is called on the spot because an initializer list
                      // cannot loop.
                      std::vector<std::string> tokens{"noop"};
                      for (int i = 1; i < 39; ++i) tokens.push_back(std::to_string(i));
                      return tokens;
                  }()},
        TokenCase{"forty_tokens", Numbered(40), std::nullopt},
        TokenCase{"sixty_tokens", Numbered(60), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Both encoding and text are expectations. A char32_t element is one code point, so F0 9F 98 80
// has to decode to a single element as UTF-8, while F4 90 80 80 has to give four as Latin-1.
struct TextCase {
    const char* name;
    std::string line;
    server::LineEncoding encoding;
    std::u32string text;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class LineText : public testing::TestWithParam<TextCase> {};

TEST_P(LineText, IsUtf8OnlyWhereValid) {
    const server::LineEncoding encoding = server::EncodingOf(GetParam().line);
    EXPECT_EQ(encoding, GetParam().encoding);
    // Decodes with the encoding that was detected, not the expected one, so this checks the pair
    // of functions as a caller chains them.
    EXPECT_EQ(server::DecodedText(GetParam().line, encoding), GetParam().text);
}

using server::LineEncoding;
// Some literals are cut in two because a hex escape swallows every hex digit after it: "\x9Fe"
// would be one oversized escape. The rejected sequences are near misses of UTF-8: C0 AF would be
// an overlong 2F, ED A0 80 the surrogate D800, and F4 90 80 80 would be 110000, one past the last
// code point.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineText,
    testing::Values(
        TextCase{"ascii", "Load 1.5", LineEncoding::Utf8, U"Load 1.5"},
        TextCase{"utf8_two_bytes", "Gr\xC3\xBC\xC3\x9F" "e", LineEncoding::Utf8, U"Gr\u00FC\u00DFe"},
        TextCase{"utf8_three_bytes", "\xE2\x82\xAC", LineEncoding::Utf8, U"\u20AC"},
        TextCase{"utf8_four_bytes", "\xF0\x9F\x98\x80", LineEncoding::Utf8, U"\U0001F600"},
        TextCase{"latin1", "Gr\xFC\xDF" "e", LineEncoding::Latin1, U"Gr\u00FC\u00DFe"},
        TextCase{"latin1_high_bytes", "\xA0\xFF", LineEncoding::Latin1, U"\u00A0\u00FF"},
        TextCase{"overlong_is_latin1", "\xC0\xAF", LineEncoding::Latin1, U"\u00C0\u00AF"},
        TextCase{"surrogate_is_latin1", "\xED\xA0\x80", LineEncoding::Latin1, U"\u00ED\u00A0\u0080"},
        TextCase{"beyond_unicode_is_latin1", "\xF4\x90\x80\x80", LineEncoding::Latin1, U"\u00F4\u0090\u0080\u0080"},
        TextCase{"cut_short_is_latin1", "a\xC3", LineEncoding::Latin1, U"a\u00C3"},
        TextCase{"stray_continuation_is_latin1", "\x80", LineEncoding::Latin1, U"\u0080"}),
    [](const auto& info) { return std::string(info.param.name); });

// The whole line decides: one Latin-1 byte anywhere makes every text of it Latin-1, even one that
// would be valid UTF-8 by itself.
TEST(LineTextOfWidgets, OneLineOneEncoding) {
    server::Protocol protocol;
    ServerSession client(protocol);
    client.SayAll({"hello", "screen_add s", "widget_add s w string", "widget_add s p pbar"});
    // Valid UTF-8 from end to end, so C3 BC and C3 9F become one character each.
    ASSERT_EQ(client.Say("widget_set s w 1 1 {Gr\xC3\xBC\xC3\x9F" "e}"), Successes(1));
    EXPECT_EQ(client.Widget("s", "w").text, U"Gr\u00FC\u00DFe");
    // The lone FC in the second label makes the whole line Latin-1, so C3 BC in the first label is
    // now two characters, C3 and BC, and no longer FC as in the line above.
    ASSERT_EQ(client.Say("widget_set s p 1 1 5 10 {\xC3\xBC} {\xFC}"), Successes(1));
    EXPECT_EQ(client.Widget("s", "p").text, U"\u00C3\u00BC");
    EXPECT_EQ(client.Widget("s", "p").endText, U"\u00FC");
    ASSERT_EQ(client.Say("screen_set s -name {\xE4\xF6\xFC}"), Successes(1));
    EXPECT_EQ(client.Screen("s").name, U"\u00E4\u00F6\u00FC");
}

// Blanks and a sign may lead, then decimal digits are read up to the first other character, so
// "0x10" stops at the x and gives 0. Text without a number gives 0 too, so a caller cannot tell
// "abc" from "0" by the result.
TEST(CNumbers, LeadingNumberIsAtoi) {
    EXPECT_EQ(server::LeadingNumber("12"), 12);
    EXPECT_EQ(server::LeadingNumber("12abc"), 12);
    EXPECT_EQ(server::LeadingNumber("  -7"), -7);
    EXPECT_EQ(server::LeadingNumber("+3"), 3);
    EXPECT_EQ(server::LeadingNumber("abc"), 0);
    EXPECT_EQ(server::LeadingNumber(""), 0);
    EXPECT_EQ(server::LeadingNumber("0x10"), 0);
    // Saturates where atoi would overflow.
    EXPECT_EQ(server::LeadingNumber("99999999999999999999"), server::LargestLeadingNumber);
    // The lower bound is the upper one negated. Twenty nines are too many even for a signed 64-bit
    // integer.
    EXPECT_EQ(server::LeadingNumber("-99999999999999999999"), -server::LargestLeadingNumber);
}

// The prefix picks the base, as with strtol's base 0: "0x10" is 16 and "010" is 8. The number has
// to reach the end of the text, otherwise the result is nullopt, which keeps unreadable input
// apart from a real 0.
TEST(CNumbers, WholeNumberIsStrtolToTheEnd) {
    EXPECT_EQ(server::WholeNumber("5"), 5);
    EXPECT_EQ(server::WholeNumber(" 7"), 7);
    EXPECT_EQ(server::WholeNumber("-1"), -1);
    EXPECT_EQ(server::WholeNumber("0x10"), 16);
    EXPECT_EQ(server::WholeNumber("010"), 8);
    EXPECT_EQ(server::WholeNumber("0"), 0);
    // Needs a result type wider than 32 bits.
    EXPECT_EQ(server::WholeNumber("99999999999"), 99999999999LL);
    EXPECT_EQ(server::WholeNumber(""), std::nullopt);
    EXPECT_EQ(server::WholeNumber("5x"), std::nullopt);
    EXPECT_EQ(server::WholeNumber("x"), std::nullopt);
    EXPECT_EQ(server::WholeNumber("-"), std::nullopt);
    EXPECT_EQ(server::WholeNumber("08"), std::nullopt);  // octal, and 8 is none of its digits
    EXPECT_EQ(server::WholeNumber("0x"), std::nullopt);  // strtol reads the 0 and leaves the x
    EXPECT_TRUE(server::WholeNumber(std::string(100, '9')).has_value());  // saturates, no overflow
}

}  // namespace
