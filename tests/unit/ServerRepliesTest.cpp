// Every command of LCDproc's client protocol and its errors, each line answered as LCDd 0.5.9 answers it,
// line for line: the clients count the answers to what they sent, so a missing or extra "success" puts
// them out of step. The answers were read from LCDd 0.5.9 itself, on its text driver.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServerSession.h"

namespace {

// One line and its whole answer. The replies are compared in order and in number, so a complaint
// followed by success is two entries and an empty list means that nothing is answered.
struct ReplyCase {
    const char* name;
    // Lines for a state that the common screen and widgets do not provide, such as a client name,
    // a held key or a deleted frame.
    std::vector<std::string> setup;  // after hello, screen s and one widget of each type
    std::string line;
    std::vector<std::string> replies;
};

// Lets gtest show the case by its name in a failure; without it the struct would be dumped as
// bytes.
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class Replies : public testing::TestWithParam<ReplyCase> {};

// Every case gets a protocol and a client of its own, so keys, menus and deletions of one case
// cannot reach another and the tables may be reordered freely.
TEST_P(Replies, AreLcddsLineForLine) {
    server::Protocol protocol;
    ServerSession client(protocol);
    // The tables address these ids, for instance fr as the frame to place widgets in and str as a
    // widget that is no frame. Renaming or dropping one changes what many cases test.
    client.SayAll({"hello", "screen_add s", "widget_add s str string", "widget_add s tit title",
                   "widget_add s hb hbar", "widget_add s vb vbar", "widget_add s pb pbar", "widget_add s ic icon",
                   "widget_add s sc scroller", "widget_add s fr frame", "widget_add s nu num"});
    // Has to follow the common lines, since some setups change what those create: one narrows
    // screen s, another deletes it.
    client.SayAll(GetParam().setup);
    // Only the answer to this last line is compared with the case's replies.
    EXPECT_EQ(client.Say(GetParam().line), GetParam().replies);
}

// The sizes agree with the info reply: 14 columns of 6 pixels are 84 and 6 rows of 8 pixels are
// 48. A change to the display size has to be made in both texts.
const std::string connect = "connect LCDproc 0.5.9 protocol 0.3 lcd wid 14 hgt 6 cellwid 6 cellhgt 8";
// A complete answer, usable as the replies of a case, while the string constants below are single
// lines that a case puts in braces, alone or followed by "success".
const std::vector<std::string> ok = {"success"};
// One reply line made of adjacent literals, so the blank at the end of each piece belongs to the
// text.
const std::string screenSetUsage =
    "huh? Usage: screen_set <id> [-name <name>] [-wid <width>] [-hgt <height>] [-priority <prio>] "
    "[-duration <int>] [-timeout <int>] [-heartbeat <type>] [-backlight <type>] [-cursor <type>] "
    "[-cursor_x <xpos>] [-cursor_y <ypos>]";
const std::string widgetAddUsage = "huh? Usage: widget_add <screenid> <widgetid> <widgettype> [-in <id>]";
const std::string widgetSetUsage = "huh? Usage: widget_set <screenid> <widgetid> <widget-SPECIFIC-data>";
const std::string wrongCount = "huh? Wrong number of arguments";
// Stands alone where the widget is left unset, and before "success" where the widget is set in
// spite of it.
const std::string badCoordinates = "huh? Invalid coordinates";
// Setup for the menu cases: a client without a name has no menu to add items to.
const std::vector<std::string> named = {"client_set -name cl"};

// Three kinds of emptiness differ here: an empty line gets no answer, a line of blanks has no
// token and is reported as "(null)", and a pair of quotes is one empty token, reported as an empty
// name. Sleep reads the whole word as a number and then limits it to 1 to 60, so 0 becomes 1, 61
// becomes 60 and 0x5 is 5, while 5x is refused. In test_func's answer the command itself is token
// 0. Extra words are a notice after hello and info, an error after sleep and backlight, and
// ignored after noop.
INSTANTIATE_TEST_SUITE_P(
    Connection, Replies,
    testing::Values(
        ReplyCase{"hello_again", {}, "hello", {connect}},
        ReplyCase{"hello_with_extra", {}, "hello x", {"huh? extra parameters ignored", connect}},
        ReplyCase{"unknown_command", {}, "foo", {"huh? Invalid command \"foo\""}},
        ReplyCase{"commands_are_lower_case", {}, "NOOP", {"huh? Invalid command \"NOOP\""}},
        ReplyCase{"quoted_command", {}, "{noop}", {"noop complete"}},
        ReplyCase{"noop", {}, "noop", {"noop complete"}},
        ReplyCase{"noop_ignores_arguments", {}, "noop a b", {"noop complete"}},
        ReplyCase{"info", {}, "info", {"PCD8544 84x48 LCD on the parallel port"}},
        ReplyCase{"info_with_extra", {}, "info x",
                  {"huh? Extra arguments ignored...", "PCD8544 84x48 LCD on the parallel port"}},
        ReplyCase{"sleep", {}, "sleep 3", {"sleeping 3 seconds", "huh? ignored (not fully implemented)"}},
        ReplyCase{"sleep_at_least_one", {}, "sleep 0", {"sleeping 1 seconds", "huh? ignored (not fully implemented)"}},
        ReplyCase{"sleep_negative", {}, "sleep -1", {"sleeping 1 seconds", "huh? ignored (not fully implemented)"}},
        ReplyCase{"sleep_at_most_sixty", {}, "sleep 61", {"sleeping 60 seconds", "huh? ignored (not fully implemented)"}},
        ReplyCase{"sleep_hexadecimal", {}, "sleep 0x5", {"sleeping 5 seconds", "huh? ignored (not fully implemented)"}},
        ReplyCase{"sleep_not_a_number", {}, "sleep 5x", {"huh? invalid parameter..."}},
        ReplyCase{"sleep_without_seconds", {}, "sleep", {"huh? Usage: sleep <secs>"}},
        ReplyCase{"sleep_twice", {}, "sleep 1 2", {"huh? Usage: sleep <secs>"}},
        ReplyCase{"backlight", {}, "backlight flash", ok},
        ReplyCase{"backlight_other_word", {}, "backlight dim", ok},
        ReplyCase{"backlight_without_mode", {}, "backlight", {"huh? Usage: backlight {on|off|toggle|blink|flash}"}},
        ReplyCase{"backlight_two_modes", {}, "backlight on off", {"huh? Usage: backlight {on|off|toggle|blink|flash}"}},
        ReplyCase{"output_on", {}, "output on", ok},
        ReplyCase{"output_number", {}, "output 0x10", ok},
        ReplyCase{"output_negative", {}, "output -1", ok},
        ReplyCase{"output_word", {}, "output abc", {"huh? invalid parameter..."}},
        ReplyCase{"output_number_and_more", {}, "output 5x", {"huh? invalid parameter..."}},
        ReplyCase{"output_empty", {}, "output \"\"", {"huh? invalid parameter..."}},
        ReplyCase{"output_without_value", {}, "output", {"huh? Usage: output {on|off|<num>}"}},
        ReplyCase{"test_func", {}, "test_func {a b} c", {"test_func_func:  0 -> test_func",
                                                        "test_func_func:  1 -> a b", "test_func_func:  2 -> c"}},
        ReplyCase{"unparsable", {}, "noop {a", {"huh? Could not parse command"}},
        ReplyCase{"blank", {}, "  \t ", {"huh? Invalid command \"(null)\""}},
        ReplyCase{"empty_command", {}, "\"\"", {"huh? Invalid command \"\""}},
        ReplyCase{"empty", {}, "", {}},
        ReplyCase{"bye", {}, "bye", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The key commands answer once for the whole line, however many keys it names: each key that
// cannot be reserved adds a complaint in front of the one success. A key the client already shares
// may be shared again but not held alone, even though the same client has it; a key held alone
// cannot be shared either. Deleting a key that is not held is no error. In client_set an unknown
// option and its value are each reported, without the dash, so "-bar x" gives two lines.
INSTANTIATE_TEST_SUITE_P(
    Client, Replies,
    testing::Values(
        ReplyCase{"name", {}, "client_set -name foo", ok},
        ReplyCase{"name_without_dash", {}, "client_set name foo", ok},
        ReplyCase{"name_quoted", {}, "client_set -name {my client}", ok},
        ReplyCase{"name_missing", {}, "client_set -name", {"huh? Usage: client_set -name <name>"}},
        ReplyCase{"name_twice", {}, "client_set -name a -name b", {"huh? Usage: client_set -name <name>"}},
        ReplyCase{"unknown_option", {}, "client_set -bar x",
                  {"huh? invalid parameter (bar)", "huh? invalid parameter (x)"}},
        ReplyCase{"keys_one_success", {}, "client_add_key A B C", ok},
        ReplyCase{"keys_shared", {}, "client_add_key -shared Up Down", ok},
        ReplyCase{"key_shared_twice", {"client_add_key Up"}, "client_add_key Up", ok},
        ReplyCase{"key_held_alone_after_sharing", {"client_add_key A"}, "client_add_key -exclusively A",
                  {"huh? Could not reserve key \"A\"", "success"}},
        ReplyCase{"key_shared_after_held_alone", {"client_add_key -exclusively A"}, "client_add_key B A C",
                  {"huh? Could not reserve key \"A\"", "success"}},
        ReplyCase{"key_option_unknown", {}, "client_add_key -bogus A", {"huh? Invalid option: -bogus", "success"}},
        ReplyCase{"key_mode_alone", {}, "client_add_key -exclusively", ok},
        ReplyCase{"keys_missing", {}, "client_add_key",
                  {"huh? Usage: client_add_key [-exclusively|-shared] {<key>}+"}},
        ReplyCase{"del_keys_one_success", {"client_add_key A B"}, "client_del_key A B", ok},
        ReplyCase{"del_key_not_held", {}, "client_del_key X", ok},
        ReplyCase{"del_keys_missing", {}, "client_del_key", {"huh? Usage: client_del_key {<key>}+"}},
        // LCDd 0.5.9 has no key_add or key_del (screen keys went with protocol 0.3's client_add_key).
        ReplyCase{"key_add_unknown", {}, "key_add s A", {"huh? Invalid command \"key_add\""}},
        ReplyCase{"key_del_unknown", {}, "key_del s A", {"huh? Invalid command \"key_del\""}}),
    [](const auto& info) { return std::string(info.param.name); });

// screen_set answers option by option, from left to right. An unknown option does not take its
// value along: the value is read as the next option and reported too, so "-name a -foo b -wid 3"
// gives success, two complaints and success. Missing options are noticed before the screen is
// looked up. An unusable width, heartbeat or cursor word still gives success, an unusable priority
// only a complaint, an unknown backlight mode both. The cursor is checked against the screen's
// current size: 14 is inside, 15 is outside, and after "-wid 3" so is 4.
INSTANTIATE_TEST_SUITE_P(
    Screens, Replies,
    testing::Values(
        ReplyCase{"add", {}, "screen_add t", ok},
        ReplyCase{"add_empty_id", {}, "screen_add \"\"", ok},
        ReplyCase{"add_existing", {}, "screen_add s", {"huh? Screen already exists"}},
        ReplyCase{"add_without_id", {}, "screen_add", {"huh? Usage: screen_add <screenid>"}},
        ReplyCase{"add_two_ids", {}, "screen_add t u", {"huh? Usage: screen_add <screenid>"}},
        ReplyCase{"del", {}, "screen_del s", ok},
        ReplyCase{"del_unknown", {}, "screen_del x", {"huh? Unknown screen id"}},
        ReplyCase{"del_without_id", {}, "screen_del", {"huh? Usage: screen_del <screenid>"}},
        ReplyCase{"del_twice", {"screen_del s"}, "screen_del s", {"huh? Unknown screen id"}},
        ReplyCase{"set_without_id", {}, "screen_set", {screenSetUsage}},
        ReplyCase{"set_nothing", {}, "screen_set s", {"huh? What do you want to set?"}},
        ReplyCase{"set_nothing_unknown_screen", {}, "screen_set x", {"huh? What do you want to set?"}},
        ReplyCase{"set_unknown_screen", {}, "screen_set x -name a", {"huh? Unknown screen id"}},
        ReplyCase{"one_success_per_option", {},
                  "screen_set s -wid 14 -hgt 6 -priority 1 -heartbeat off -backlight on -duration 10 -timeout 80 "
                  "-cursor off -cursor_x 1 -cursor_y 1 -name b",
                  Successes(11)},
        ReplyCase{"option_without_dash", {}, "screen_set s name {Load}", ok},
        ReplyCase{"option_unknown_and_its_value", {}, "screen_set s -foo 1",
                  {"huh? invalid parameter", "huh? invalid parameter"}},
        ReplyCase{"options_around_unknown", {}, "screen_set s -name a -foo b -wid 3",
                  {"success", "huh? invalid parameter", "huh? invalid parameter", "success"}},
        ReplyCase{"option_two_dashes", {}, "screen_set s --name x",
                  {"huh? invalid parameter", "huh? invalid parameter"}},
        ReplyCase{"option_upper_case", {}, "screen_set s -NAME x",
                  {"huh? invalid parameter", "huh? invalid parameter"}},
        ReplyCase{"option_without_value", {}, "screen_set s -name a -wid",
                  {"success", "huh? -wid requires a parameter"}},
        ReplyCase{"option_dash_without_value", {}, "screen_set s cursor_y", {"huh? -cursor_y requires a parameter"}},
        ReplyCase{"width_zero", {}, "screen_set s -wid 0", ok},
        ReplyCase{"width_word", {}, "screen_set s -wid abc", ok},
        ReplyCase{"priority_names", {},
                  "screen_set s -priority input -priority alert -priority foreground -priority info "
                  "-priority background -priority hidden",
                  Successes(6)},
        ReplyCase{"priority_numbers", {}, "screen_set s -priority 1 -priority 64 -priority 191 -priority 192 "
                                          "-priority 12abc", Successes(5)},
        ReplyCase{"priority_zero", {}, "screen_set s -priority 0", {"huh? invalid argument at -priority"}},
        ReplyCase{"priority_negative", {}, "screen_set s -priority -1", {"huh? invalid argument at -priority"}},
        ReplyCase{"priority_word", {}, "screen_set s -priority FOREGROUND", {"huh? invalid argument at -priority"}},
        ReplyCase{"heartbeat_modes", {}, "screen_set s -heartbeat on -heartbeat off -heartbeat open", Successes(3)},
        ReplyCase{"heartbeat_other_word", {}, "screen_set s -heartbeat slow", ok},
        ReplyCase{"backlight_modes", {},
                  "screen_set s -backlight on -backlight off -backlight toggle -backlight open -backlight blink "
                  "-backlight flash",
                  Successes(6)},
        ReplyCase{"backlight_unknown", {}, "screen_set s -backlight dim", {"huh? unknown backlight mode", "success"}},
        ReplyCase{"duration_and_timeout_any", {}, "screen_set s -duration 0 -duration x -timeout -1 -timeout 0",
                  Successes(4)},
        ReplyCase{"cursor_modes", {}, "screen_set s -cursor on -cursor off -cursor under -cursor block -cursor yes",
                  Successes(5)},
        ReplyCase{"cursor_inside", {}, "screen_set s -cursor_x 14 -cursor_y 6", Successes(2)},
        ReplyCase{"cursor_x_zero", {}, "screen_set s -cursor_x 0", {"huh? Cursor position outside screen"}},
        ReplyCase{"cursor_x_past_screen", {}, "screen_set s -cursor_x 15", {"huh? Cursor position outside screen"}},
        ReplyCase{"cursor_y_past_screen", {}, "screen_set s -cursor_y 7", {"huh? Cursor position outside screen"}},
        ReplyCase{"cursor_x_past_narrowed_screen", {"screen_set s -wid 3"}, "screen_set s -cursor_x 4",
                  {"huh? Cursor position outside screen"}},
        ReplyCase{"cursor_x_word", {}, "screen_set s -cursor_x x", {"huh? Cursor position outside screen"}}),
    [](const auto& info) { return std::string(info.param.name); });

// widget_add takes at most six words with the command itself; a seventh brings the usage text. The
// fifth word matters only if it is -in, so "extra" and "-foo fr" pass without complaint, while -in
// needs the id of an existing widget that is a frame: nof does not exist and str is a string. An
// id in use is answered with success. The wording for a missing screen or widget depends on the
// command: add and del say "Invalid", set says "Unknown".
INSTANTIATE_TEST_SUITE_P(
    Widgets, Replies,
    testing::Values(
        ReplyCase{"add", {"screen_add t"}, "widget_add t a string", ok},
        ReplyCase{"add_pbar", {"screen_add t"}, "widget_add t a pbar", ok},
        ReplyCase{"add_unknown_type", {}, "widget_add s a graph", {"huh? Invalid widget type"}},
        ReplyCase{"add_type_upper_case", {}, "widget_add s a STRING", {"huh? Invalid widget type"}},
        ReplyCase{"add_unknown_screen", {}, "widget_add x a string", {"huh? Invalid screen id"}},
        ReplyCase{"add_too_few", {}, "widget_add s a", {widgetAddUsage}},
        ReplyCase{"add_too_many", {}, "widget_add s a string -in fr extra", {widgetAddUsage}},
        ReplyCase{"add_existing_id", {}, "widget_add s str title", ok},
        ReplyCase{"add_extra_word", {}, "widget_add s a string extra", ok},
        ReplyCase{"add_other_option", {}, "widget_add s a string -foo fr", ok},
        ReplyCase{"add_in_frame", {}, "widget_add s a string -in fr", ok},
        ReplyCase{"add_frame_in_frame", {}, "widget_add s f2 frame -in fr", ok},
        ReplyCase{"add_in_missing", {}, "widget_add s a string -in", {"huh? Specify a frame to place widget in"}},
        ReplyCase{"add_in_unknown", {}, "widget_add s a string -in nof", {"huh? Error finding frame"}},
        ReplyCase{"add_in_no_frame", {}, "widget_add s a string -in str", {"huh? Error finding frame"}},
        ReplyCase{"del", {}, "widget_del s str", ok},
        ReplyCase{"del_unknown", {}, "widget_del s nope", {"huh? Invalid widget id"}},
        ReplyCase{"del_unknown_screen", {}, "widget_del x str", {"huh? Invalid screen id"}},
        ReplyCase{"del_too_few", {}, "widget_del s", {"huh? Usage: widget_del <screenid> <widgetid>"}},
        ReplyCase{"del_too_many", {}, "widget_del s str x", {"huh? Usage: widget_del <screenid> <widgetid>"}},
        ReplyCase{"del_in_deleted_frame", {"widget_add s in string -in fr", "widget_del s fr"}, "widget_del s in",
                  {"huh? Invalid widget id"}},
        ReplyCase{"set_too_few", {}, "widget_set s str", {widgetSetUsage}},
        ReplyCase{"set_unknown_screen", {}, "widget_set x str 1 1 a", {"huh? Unknown screen id"}},
        ReplyCase{"set_unknown_widget", {}, "widget_set s nope 1 1 a", {"huh? Unknown widget id"}},
        ReplyCase{"set_in_frame", {"widget_add s in string -in fr"}, "widget_set s in 1 1 a", ok}),
    [](const auto& info) { return std::string(info.param.name); });

// Bad coordinates are handled in two ways: string, pbar, icon, scroller and frame refuse the line
// with one complaint, while hbar, vbar and num complain and still answer success. A coordinate
// needs only to begin with a digit, so 1x and 2y pass but -5 and y do not. The number of arguments
// is exact for each type; pbar takes four or six, so a single label is an error. Directions go by
// their first letter, in lower case, and m is for scrollers, not for frames.
INSTANTIATE_TEST_SUITE_P(
    WidgetArguments, Replies,
    testing::Values(
        ReplyCase{"string", {}, "widget_set s str 1 1 {Hello world}", ok},
        ReplyCase{"string_hidden_at_0_0", {}, "widget_set s str 0 0 a", ok},
        ReplyCase{"string_digits_first", {}, "widget_set s str 1x 2y a", ok},
        ReplyCase{"string_empty", {}, "widget_set s str 1 1 \"\"", ok},
        ReplyCase{"string_too_few", {}, "widget_set s str 1 1", {wrongCount}},
        ReplyCase{"string_too_many", {}, "widget_set s str 1 1 a b", {wrongCount}},
        ReplyCase{"string_negative", {}, "widget_set s str -5 99 a", {badCoordinates}},
        ReplyCase{"string_y_word", {}, "widget_set s str 1 y a", {badCoordinates}},
        ReplyCase{"title", {}, "widget_set s tit {CPU LOAD}", ok},
        ReplyCase{"title_too_many", {}, "widget_set s tit a b", {wrongCount}},
        ReplyCase{"hbar", {}, "widget_set s hb 1 1 10", ok},
        ReplyCase{"hbar_negative_length", {}, "widget_set s hb 0 0 -10", ok},
        ReplyCase{"hbar_too_few", {}, "widget_set s hb 1 1", {wrongCount}},
        ReplyCase{"hbar_too_many", {}, "widget_set s hb 1 1 10 5", {wrongCount}},
        // LCDd complains and sets the bar all the same.
        ReplyCase{"hbar_bad_coordinates", {}, "widget_set s hb a b c", {badCoordinates, "success"}},
        ReplyCase{"vbar", {}, "widget_set s vb 1 1 10", ok},
        ReplyCase{"vbar_bad_y", {}, "widget_set s vb 1 b 5", {badCoordinates, "success"}},
        ReplyCase{"vbar_too_many", {}, "widget_set s vb 1 1 10 5", {wrongCount}},
        ReplyCase{"pbar", {}, "widget_set s pb 1 2 10 500", ok},
        ReplyCase{"pbar_labels", {}, "widget_set s pb 1 2 10 500 {CPU} {50%}", ok},
        ReplyCase{"pbar_one_label", {}, "widget_set s pb 1 2 10 500 {CPU}", {wrongCount}},
        ReplyCase{"pbar_bad_coordinates", {}, "widget_set s pb x 2 10 500", {badCoordinates}},
        ReplyCase{"icon", {}, "widget_set s ic 1 1 HEART_OPEN", ok},
        ReplyCase{"icon_lower_case", {}, "widget_set s ic 1 1 heart_filled", ok},
        ReplyCase{"icon_unknown", {}, "widget_set s ic 1 1 HEART", {"huh? Invalid icon name"}},
        ReplyCase{"icon_name_longer", {}, "widget_set s ic 1 1 BLOCK_FILLEDX", {"huh? Invalid icon name"}},
        ReplyCase{"icon_bad_coordinates", {}, "widget_set s ic 1 b PLAY", {badCoordinates}},
        ReplyCase{"icon_too_many", {}, "widget_set s ic 1 1 HEART_OPEN 2", {wrongCount}},
        ReplyCase{"scroller", {}, "widget_set s sc 1 2 14 2 h 8 {LCDproc was brought to you by:}", ok},
        ReplyCase{"scroller_vertical_and_marquee", {"widget_set s sc 1 1 10 1 v 1 t"}, "widget_set s sc 1 1 10 1 m 1 t",
                  ok},
        ReplyCase{"scroller_direction_by_first_letter", {}, "widget_set s sc 1 1 10 1 hv 1 t", ok},
        ReplyCase{"scroller_any_speed", {}, "widget_set s sc 1 1 10 1 h x t", ok},
        ReplyCase{"scroller_direction_upper_case", {}, "widget_set s sc 1 1 10 1 H 1 t", {"huh? Invalid direction"}},
        ReplyCase{"scroller_bad_bottom", {}, "widget_set s sc 1 1 1 y h 1 t", {badCoordinates}},
        ReplyCase{"scroller_too_few", {}, "widget_set s sc 1 1 10 1 h 1", {wrongCount}},
        ReplyCase{"frame", {}, "widget_set s fr 1 3 14 6 14 65 v 8", ok},
        ReplyCase{"frame_horizontal", {}, "widget_set s fr 1 1 10 3 10 5 h 1", ok},
        ReplyCase{"frame_marquee", {}, "widget_set s fr 1 1 10 3 10 5 m 1", {"huh? Invalid direction"}},
        ReplyCase{"frame_bad_height", {}, "widget_set s fr 1 1 10 3 10 h v 1", {badCoordinates}},
        ReplyCase{"frame_too_many", {}, "widget_set s fr 1 1 10 3 10 5 v 1 x", {wrongCount}},
        ReplyCase{"num", {}, "widget_set s nu 1 2", ok},
        ReplyCase{"num_colon", {}, "widget_set s nu 1 10", ok},
        ReplyCase{"num_past_colon", {}, "widget_set s nu 1 11", ok},
        ReplyCase{"num_negative", {}, "widget_set s nu 1 -1", {"huh? Invalid number", "success"}},
        ReplyCase{"num_bad_x", {}, "widget_set s nu x 5", {badCoordinates, "success"}},
        ReplyCase{"num_too_many", {}, "widget_set s nu 1 2 3", {wrongCount}}),
    [](const auto& info) { return std::string(info.param.name); });

// The empty id stands for the client's own root menu, as _client_menu_ does. Faulty options do not
// stop an item from being added: each brings its complaint, and success still ends the answer.
// What follows a faulty option depends on the fault: "-value maybe" uses up its word, but after
// the unknown -bogus the 1 is reported as a non-option, and the -5 after -menu_result as an
// option. A client without a name is answered differently by add, set and del, and the count of
// arguments is checked before the name.
INSTANTIATE_TEST_SUITE_P(
    Menus, Replies,
    testing::Values(
        ReplyCase{"add_needs_a_name", {}, "menu_add_item \"\" a action A",
                  {"huh? You need to give your client a name first"}},
        ReplyCase{"add", named, "menu_add_item \"\" a action {Do A}", ok},
        ReplyCase{"add_without_text", named, "menu_add_item \"\" a action", ok},
        ReplyCase{"add_under_root_by_name", named, "menu_add_item _client_menu_ a action A", ok},
        ReplyCase{"add_too_few", named, "menu_add_item \"\" a",
                  {"huh? Usage: menu_add_item <menuid> <newitemid> <type> [<text>] [<option>]+"}},
        ReplyCase{"add_existing", {"client_set -name cl", "menu_add_item \"\" a action A"},
                  "menu_add_item \"\" a action B", {"huh? Item id already in use"}},
        ReplyCase{"add_unknown_parent", named, "menu_add_item nope a action A", {"huh? Cannot find menu id"}},
        ReplyCase{"add_unknown_type", named, "menu_add_item \"\" a bogus A", {"huh? Invalid menuitem type"}},
        ReplyCase{"add_with_options", named, "menu_add_item \"\" c checkbox {CPU} -value on", ok},
        ReplyCase{"add_two_texts", named, "menu_add_item \"\" a action A B", {"huh? Found non-option: \"B\"", "success"}},
        ReplyCase{"add_unknown_option", named, "menu_add_item \"\" a action A -bogus 1",
                  {"huh? Unknown option: \"-bogus\"", "huh? Found non-option: \"1\"", "success"}},
        ReplyCase{"add_option_of_other_type", named, "menu_add_item \"\" a alpha A -v6 true",
                  {"huh? Option not valid for menuitem type: \"-v6\"", "huh? Found non-option: \"true\"", "success"}},
        ReplyCase{"add_option_without_value", named, "menu_add_item \"\" a slider A -minvalue",
                  {"huh? Missing value at option: \"-minvalue\"", "success"}},
        ReplyCase{"add_bad_checkbox_value", named, "menu_add_item \"\" a checkbox A -value maybe",
                  {"huh? Could not interpret value at option: \"-value\"", "success"}},
        ReplyCase{"add_bad_boolean", named, "menu_add_item \"\" a checkbox A -allow_gray yes",
                  {"huh? Could not interpret value at option: \"-allow_gray\"", "success"}},
        ReplyCase{"add_bad_number", named, "menu_add_item \"\" a numeric A -maxvalue 12x",
                  {"huh? Could not interpret value at option: \"-maxvalue\"", "success"}},
        ReplyCase{"add_length_out_of_range", named, "menu_add_item \"\" a alpha A -maxlength 1001",
                  {"huh? Value out of range at option: \"-maxlength\"", "success"}},
        // A -menu_result it cannot read is not taken as its value.
        ReplyCase{"add_bad_menu_result", named, "menu_add_item \"\" a action A -menu_result -5",
                  {"huh? Could not interpret value at option: \"-menu_result\"", "huh? Unknown option: \"-5\"",
                   "success"}},
        ReplyCase{"add_next_special", named, "menu_add_item \"\" a action A -next _close_ -prev _quit_", ok},
        ReplyCase{"add_next_unknown", named, "menu_add_item \"\" a action A -next _main_",
                  {"huh? Cannot find successor '_main_' for item 'a'", "success"}},
        ReplyCase{"add_prev_empty", named, "menu_add_item \"\" a action A -prev \"\"",
                  {"huh? Cannot find predecessor '' for item 'a'", "success"}},
        ReplyCase{"lcdexec_slider", {"client_set -name cl", "menu_add_item \"\" 5 menu {Show environment}"},
                  "menu_add_item \"5\" \"6\" slider -text \"Slider\" -value 5 -minvalue 0 -maxvalue 10 -mintext \"0\" "
                  "-maxtext \"10\" -stepsize 1",
                  ok},
        ReplyCase{"set", {"client_set -name cl", "menu_add_item \"\" c checkbox C"}, "menu_set_item \"\" c -value off",
                  ok},
        ReplyCase{"set_finds_item_anywhere",
                  {"client_set -name cl", "menu_add_item \"\" m menu M", "menu_add_item m c checkbox C"},
                  "menu_set_item \"\" c -value off", ok},
        ReplyCase{"set_too_few", named, "menu_set_item \"\" c",
                  {"huh? Usage: menu_set_item <menuid> <itemid> {<option>}+"}},
        ReplyCase{"set_unknown_menu", named, "menu_set_item nope c -value on", {"huh? Cannot find menu id"}},
        ReplyCase{"set_unknown_item", named, "menu_set_item \"\" zz -text x", {"huh? Cannot find item"}},
        ReplyCase{"set_without_name", {}, "menu_set_item \"\" c -value on", {"huh? Cannot find menu id"}},
        ReplyCase{"del", {"client_set -name cl", "menu_add_item \"\" a action A"}, "menu_del_item \"\" a", ok},
        ReplyCase{"del_with_parent", {"client_set -name cl", "menu_add_item \"\" m menu M", "menu_del_item \"\" m"},
                  "menu_add_item m a action A", {"huh? Cannot find menu id"}},
        ReplyCase{"del_unknown", named, "menu_del_item \"\" zz", {"huh? Cannot find item"}},
        ReplyCase{"del_unknown_menu", named, "menu_del_item zz a", {"huh? Cannot find menu id"}},
        ReplyCase{"del_without_name", {}, "menu_del_item \"\" a", {"huh? Client has no menu"}},
        ReplyCase{"del_too_few", {}, "menu_del_item a", {"huh? Usage: menu_del_item <menuid> <itemid>"}},
        ReplyCase{"goto", {"client_set -name cl", "menu_add_item \"\" m menu M"}, "menu_goto m", ok},
        ReplyCase{"goto_root", named, "menu_goto \"\"", ok},
        ReplyCase{"goto_unknown_predecessor", {"client_set -name cl", "menu_add_item \"\" m menu M"}, "menu_goto m x",
                  {"huh? Cannot find predecessor 'x' for item 'm'", "success"}},
        ReplyCase{"goto_unknown", named, "menu_goto nope", {"huh? Cannot find menu id"}},
        ReplyCase{"goto_too_few", {}, "menu_goto", {"huh? Usage: menu_goto <menuid> [<predecessor_id>]"}},
        ReplyCase{"set_main_server_menu", {}, "menu_set_main _main_", ok},
        ReplyCase{"set_main_root", {}, "menu_set_main \"\"", ok},
        ReplyCase{"set_main", {"client_set -name cl", "menu_add_item \"\" m menu M"}, "menu_set_main m", ok},
        ReplyCase{"set_main_unknown", named, "menu_set_main nope", {"huh? Cannot find menu id"}},
        ReplyCase{"set_main_too_few", {}, "menu_set_main", {"huh? Usage: menu_set_main <menuid>"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Before "hello" LCDd runs no command but "hello" and "bye"; an unknown command is still unknown.
class BeforeHello : public testing::TestWithParam<const char*> {};

// Runs once for each command name in the list below, with a client that has connected but not said
// hello.
TEST_P(BeforeHello, EveryCommandFails) {
    server::Protocol protocol;
    ServerSession client(protocol);
    // The arguments need not suit the command. After hello, "backlight a b" would bring its usage
    // text; here the refusal comes first and is the same for every command.
    const std::string line = std::string(GetParam()) + " a b";
    // The error quotes the command's name without its arguments, and it is the whole answer.
    EXPECT_EQ(client.Say(line), std::vector<std::string>{"huh? Function returned error \"" + std::string(GetParam()) + "\""});
    // The refused line must leave no screen behind in the model either.
    EXPECT_TRUE(client.Client().screens.empty());
}

// Holds the commands of the tables above except hello and bye, the two that work before the
// greeting. A new command has to be added by hand. Without a name generator gtest numbers these
// cases by their position in the list.
INSTANTIATE_TEST_SUITE_P(Commands, BeforeHello,
                         testing::Values("client_set", "client_add_key", "client_del_key", "screen_add", "screen_del",
                                         "screen_set", "widget_add", "widget_del", "widget_set", "menu_add_item",
                                         "menu_del_item", "menu_set_item", "menu_goto", "menu_set_main", "backlight",
                                         "output", "info", "noop", "sleep", "test_func"));

TEST(ServerConnection, UnknownCommandBeforeHelloIsUnknown) {
    server::Protocol protocol;
    ServerSession client(protocol);
    // The name is looked up before the greeting is checked, so an unknown command gets the same
    // answer as after hello.
    EXPECT_EQ(client.Say("foo"), std::vector<std::string>{"huh? Invalid command \"foo\""});
    // The failed line does no harm to the connection: hello still greets, and noop works
    // afterwards.
    EXPECT_EQ(client.Say("hello"), std::vector<std::string>{connect});
    EXPECT_EQ(client.Say("noop"), std::vector<std::string>{"noop complete"});
}

TEST(ServerConnection, ByeClosesWithoutAnswerBeforeHelloToo) {
    server::Protocol protocol;
    ServerSession client(protocol);
    // Calls Handle directly because the close flag is needed here, and Say gives back the reply
    // lines alone.
    const server::Answer answer = protocol.Handle(client.Id(), "bye");
    EXPECT_TRUE(answer.close);
    EXPECT_TRUE(answer.lines.empty());
    // The flag belongs to one answer and is a request to the caller. The protocol itself keeps the
    // client until Disconnect, so the next line is handled as usual and does not ask for a close.
    EXPECT_FALSE(protocol.Handle(client.Id(), "noop").close);
}

// A CR ends a command as LCDd reads it: one before the LF is no command of its own, one inside the line
// separates two; after "bye" nothing more is read.
TEST(ServerConnection, CarriageReturnsEndCommands) {
    server::Protocol protocol;
    ServerSession client(protocol);
    client.Say("hello");
    // One answer, not two: the nothing between the CR and the end of the line must not count as a
    // command.
    EXPECT_EQ(client.Say("noop\r"), std::vector<std::string>{"noop complete"});
    // A line with only a CR is like an empty line and gets no answer, unlike a line of blanks,
    // which is answered with an error.
    EXPECT_EQ(client.Say("\r"), std::vector<std::string>{});
    // The line holds two commands, answered in their order within one list; the error of the
    // second does not affect the first.
    EXPECT_EQ(client.Say("noop\rfoo b"), (std::vector<std::string>{"noop complete", "huh? Invalid command \"foo\""}));
    // Three commands, of which the last must not run. If it did, "noop complete" would appear
    // twice; the answer given before bye is kept although the connection is to close.
    const server::Answer bye = protocol.Handle(client.Id(), "noop\rbye\rnoop");
    EXPECT_EQ(bye.lines, std::vector<std::string>{"noop complete"});
    EXPECT_TRUE(bye.close);
}

TEST(ServerConnection, UnknownClientIsClosed) {
    server::Protocol protocol;
    // No ServerSession is created in this test, so the number 7 belongs to no client. Even hello,
    // the one greeting every client may send, is answered with a close.
    EXPECT_TRUE(protocol.Handle(7, "hello").close);
    // The second way in has to make the same check of the client's number as Handle does.
    EXPECT_TRUE(protocol.RefuseLongLine(7).close);
}

TEST(ServerConnection, LongLineIsRefusedAndTheClientGoesOn) {
    server::Protocol protocol;
    ServerSession client(protocol);
    client.Say("hello");
    // Gets the client's number but not the line, so measuring the length and dropping the bytes is
    // the caller's part; the protocol only supplies the answer.
    const server::Answer answer = protocol.RefuseLongLine(client.Id());
    // The limit is part of the text the client sees, so changing the limit means changing this
    // reply as well.
    EXPECT_EQ(answer.lines, std::vector<std::string>{"huh? Line too long (at most 8192 bytes)"});
    // An overlong line costs the client that line only: the connection stays open, and the
    // greeting still holds, as the noop below is answered normally.
    EXPECT_FALSE(answer.close);
    EXPECT_EQ(client.Say("noop"), std::vector<std::string>{"noop complete"});
}

// The lcdproc client's first lines, as it sent them to LCDd 0.5.9: braces round every text, "name"
// without its dash, widgets in a frame; every one answered once, with success.
TEST(ServerConnection, LcdprocClientStartIsAnsweredAsByLcdd) {
    server::Protocol protocol;
    ServerSession client(protocol);
    EXPECT_EQ(client.Say("hello"), std::vector<std::string>{connect});
    // The order matters, as the lines build on one another: the name has to be set before the menu
    // item, each screen added before its widgets, and frame f before c1, which is placed in it.
    // The empty braces are an empty token, the same as empty quotes, and so name the root menu. In
    // screen_set the option name is written once with its dash and once without, and both forms
    // must be taken.
    const std::vector<std::string> lines = {
        "client_set -name {LCDproc vm}",
        "menu_add_item {} C checkbox {CPU} -value on",
        "screen_add C",
        "screen_set C -name {CPU Use: vm}",
        "widget_add C title title",
        "widget_set C title {CPU LOAD}",
        "widget_add C one string",
        "widget_set C one 1 2 {Usr    Nice   }",
        "widget_add C bar hbar",
        "widget_set C bar 3 4 0",
        "screen_add I",
        "screen_set I name {Load}",
        "screen_add L",
        "widget_add L bar1 vbar",
        "backlight blink",
        "screen_add P",
        "screen_set P -heartbeat off",
        "screen_add A",
        "widget_add A text scroller",
        "widget_set A text 1 2 14 2 h 8 {LCDproc was brought to you by:}",
        "widget_add A f frame",
        "widget_set A f 1 3 14 6 14 65 v 8",
        "widget_add A c1 string -in f",
        "widget_set A c1 1 1 {Selene Scriven}",
        "screen_add K",
        "widget_add K d0 num",
        "widget_set K d0 1 10",
    };
    // All lines go through one session, so an early failure can bring later ones with it; the line
    // is added to the message to show which came first. EXPECT lets the loop run on to the end.
    for (const std::string& line : lines) EXPECT_EQ(client.Say(line), Successes(1)) << line;
}

}  // namespace
