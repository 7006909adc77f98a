/*
 * Reads the words after widget_set's two ids into a changed widget and a list of complaints, and
 * looks up the type name given to widget_add. ReadWidgetSetting copies the widget and binds a
 * Reading to the copy; Read picks the routine for the widget's type, which checks the words,
 * writes the fields and calls Accept. The caller's widget is not written to here, so a refused
 * line costs only the copy. Complaints and acceptance are separate results, and a bar or a num can
 * yield both.
 */
#include "server/protocol/WidgetArguments.h"

#include <algorithm>
#include <array>
#include <optional>

#include "server/protocol/CNumbers.h"

namespace server {
namespace {

struct IconName {
    std::string_view name;
    Icon icon;
};
// Names are stored in upper case because IconNamed folds only the client's side. Keep the count
// equal to the entries: a larger one would add entries with empty names, which an empty argument
// would match.
constexpr std::array<IconName, 22> iconNames{{
    {"BLOCK_FILLED", Icon::BlockFilled},
    {"HEART_OPEN", Icon::HeartOpen},
    {"HEART_FILLED", Icon::HeartFilled},
    {"ARROW_UP", Icon::ArrowUp},
    {"ARROW_DOWN", Icon::ArrowDown},
    {"ARROW_LEFT", Icon::ArrowLeft},
    {"ARROW_RIGHT", Icon::ArrowRight},
    {"CHECKBOX_OFF", Icon::CheckboxOff},
    {"CHECKBOX_ON", Icon::CheckboxOn},
    {"CHECKBOX_GRAY", Icon::CheckboxGray},
    {"SELECTOR_AT_LEFT", Icon::SelectorAtLeft},
    {"SELECTOR_AT_RIGHT", Icon::SelectorAtRight},
    {"ELLIPSIS", Icon::Ellipsis},
    {"STOP", Icon::Stop},
    {"PAUSE", Icon::Pause},
    {"PLAY", Icon::Play},
    {"PLAYR", Icon::PlayReverse},
    {"FF", Icon::FastForward},
    {"FR", Icon::FastReverse},
    {"NEXT", Icon::Next},
    {"PREV", Icon::Previous},
    {"REC", Icon::Record},
}};

struct TypeName {
    std::string_view name;
    WidgetType type;
};
constexpr std::array<TypeName, 9> typeNames{{
    {"string", WidgetType::String},
    {"title", WidgetType::Title},
    {"hbar", WidgetType::HBar},
    {"vbar", WidgetType::VBar},
    {"pbar", WidgetType::PBar},
    {"icon", WidgetType::Icon},
    {"scroller", WidgetType::Scroller},
    {"frame", WidgetType::Frame},
    {"num", WidgetType::Num},
}};

// Folds ASCII letters only, whatever the locale; other bytes pass through unchanged.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// LCDd takes icon names in any case.
std::optional<Icon> IconNamed(std::string_view name) {
    for (const IconName& entry : iconNames) {
        // Given both ends of both ranges, std::equal compares lengths as well, so "play" finds
        // PLAY and not PLAYR, and neither name is read past its end.
        if (std::equal(name.begin(), name.end(), entry.name.begin(), entry.name.end(),
                       [](char a, char b) { return Upper(a) == b; }))
            return entry.icon;
    }
    return std::nullopt;
}

bool AllCoordinates(std::span<const std::string> tokens) {
    return std::all_of(tokens.begin(), tokens.end(), [](const std::string& t) { return StartsWithDigit(t); });
}

// The arguments of one widget_set, read into a copy of the widget.
class Reading {
public:
    // Keeps a reference and a span, so the widget and the arguments must outlive it. It serves one
    // Read: accepted_ is not reset afterwards.
    Reading(Widget& widget, std::span<const std::string> arguments, LineEncoding encoding)
        : widget_(widget), args_(arguments), encoding_(encoding) {}

    // True where LCDd accepts the arguments; its complaints go to `complaints` either way.
    bool Read(std::vector<std::string>& complaints) {
        // A widget type without a case here would be refused with no complaint, and WidgetSet
        // would then send no answer.
        switch (widget_.type) {
            case WidgetType::String: String(); break;
            case WidgetType::Title: Title(); break;
            case WidgetType::HBar:
            case WidgetType::VBar: Bar(); break;
            case WidgetType::PBar: ProgressBar(); break;
            case WidgetType::Icon: IconAt(); break;
            case WidgetType::Scroller: Scroller(); break;
            case WidgetType::Frame: Frame(); break;
            case WidgetType::Num: Num(); break;
        }
        complaints = std::move(complaints_);
        return accepted_;
    }

private:
    // Comes first in the routines, since Number, Text and first(count) index the arguments without
    // checking that they are there.
    bool Count(std::size_t wanted) {
        if (args_.size() == wanted) return true;
        Complain("Wrong number of arguments");
        return false;
    }
    void Complain(std::string_view message) { complaints_.push_back("huh? " + std::string(message)); }
    int Number(std::size_t i) const { return LeadingNumber(args_[i]); }
    std::u32string Text(std::size_t i) const { return DecodedText(args_[i], encoding_); }
    void Accept() { accepted_ = true; }

    // Refuses the line unless the first `count` arguments are coordinates.
    bool Coordinates(std::size_t count) {
        if (AllCoordinates(args_.first(count))) return true;
        Complain("Invalid coordinates");
        return false;
    }

    void String() {
        if (!Count(3) || !Coordinates(2)) return;
        widget_.x = Number(0);
        widget_.y = Number(1);
        widget_.text = Text(2);
        Accept();
    }

    void Title() {
        if (!Count(1)) return;
        widget_.text = Text(0);
        Accept();
    }

    // Bad coordinates do not end the reading here: the complaint is kept, and x, y and length are
    // stored all the same. A position below 1 or a length of 0 is then simply not drawn.
    void Bar() {
        if (!Count(3)) return;
        if (!AllCoordinates(args_.first(2))) Complain("Invalid coordinates");
        widget_.x = Number(0);
        widget_.y = Number(1);
        widget_.length = std::max(0, Number(2));
        Accept();
    }

    void ProgressBar() {
        if (args_.size() != 4 && args_.size() != 6) return Complain("Wrong number of arguments");
        if (!Coordinates(2)) return;
        widget_.x = Number(0);
        widget_.y = Number(1);
        widget_.length = std::max(0, Number(2));
        // Out-of-range values are pulled in rather than refused: 1200 is stored as 1000, -5 as 0.
        widget_.promille = std::clamp(Number(3), 0, 1000);
        // The four-word form empties both labels, so a bar that had them loses them unless they
        // are sent again.
        widget_.text = args_.size() == 6 ? Text(4) : std::u32string();
        widget_.endText = args_.size() == 6 ? Text(5) : std::u32string();
        Accept();
    }

    void IconAt() {
        if (!Count(3) || !Coordinates(2)) return;
        const std::optional<Icon> icon = IconNamed(args_[2]);
        if (!icon) return Complain("Invalid icon name");
        widget_.x = Number(0);
        widget_.y = Number(1);
        widget_.icon = *icon;
        Accept();
    }

    // Left, top, right, bottom: the area, whose four corners LCDd wants as coordinates.
    void Area() {
        widget_.left = Number(0);
        widget_.top = Number(1);
        widget_.right = Number(2);
        widget_.bottom = Number(3);
    }

    void Scroller() {
        if (!Count(7) || !Coordinates(4)) return;
        // An empty word gives '\0', which matches no direction and so ends in the complaint. Case
        // counts: "H" is refused.
        const char direction = args_[4].empty() ? '\0' : args_[4][0];
        if (direction != 'h' && direction != 'v' && direction != 'm') return Complain("Invalid direction");
        Area();
        widget_.direction = direction;
        // The digit check stops at the four edges, so a speed may be negative: "-3" is stored as
        // -3.
        widget_.speed = Number(5);
        widget_.text = Text(6);
        Accept();
    }

    void Frame() {
        if (!Count(8) || !Coordinates(6)) return;
        const char direction = args_[6].empty() ? '\0' : args_[6][0];
        if (direction != 'h' && direction != 'v') return Complain("Invalid direction");
        Area();
        widget_.frameWidth = Number(4);
        widget_.frameHeight = Number(5);
        widget_.direction = direction;
        widget_.speed = Number(7);
        Accept();
    }

    // The two words are checked separately, so a line can draw both complaints, in this order, and
    // still be accepted.
    void Num() {
        if (!Count(2)) return;
        if (!StartsWithDigit(args_[0])) Complain("Invalid coordinates");
        if (!StartsWithDigit(args_[1])) Complain("Invalid number");
        widget_.x = Number(0);
        // A digit LCDd could not draw leaves the one there was.
        const int digit = Number(1);
        if (digit >= 0 && digit <= 10) widget_.digit = digit;
        Accept();
    }

    Widget& widget_;
    std::span<const std::string> args_;
    LineEncoding encoding_;
    std::vector<std::string> complaints_;
    bool accepted_ = false;
};

}  // namespace

// The routines do not write id, type or frame, so those carry over from the old widget, as does
// any field that the routine for its type leaves alone.
WidgetSetting ReadWidgetSetting(const Widget& widget, std::span<const std::string> arguments, LineEncoding encoding) {
    Widget changed = widget;
    Reading reading(changed, arguments, encoding);
    WidgetSetting setting;
    if (reading.Read(setting.complaints)) {
        changed.set = true;
        setting.widget = std::move(changed);
    }
    return setting;
}

std::optional<WidgetType> WidgetTypeNamed(std::string_view name) {
    for (const TypeName& entry : typeNames) {
        // An exact match, unlike icon names: "String" names no type.
        if (entry.name == name) return entry.type;
    }
    return std::nullopt;
}

}  // namespace server
