/*
 * Keeps a client's menu items as a flat list in which each names its parent, and checks the
 * options given for an item. Lookups walk the list, and removing an item first gathers the ids of
 * all its descendants. Option checking is driven by a table that says which item types have an
 * option and how its value is read. It only produces complaint lines: option values are not
 * stored, and the tree is consulted just to see whether a -next or -prev target exists.
 */
#include "server/protocol/MenuTree.h"

#include <algorithm>
#include <array>

#include "server/protocol/CNumbers.h"

namespace server {
namespace {

struct TypeName {
    std::string_view name;
    MenuItemType type;
};
constexpr std::array<TypeName, 8> typeNames{{
    {"action", MenuItemType::Action},
    {"checkbox", MenuItemType::Checkbox},
    {"ring", MenuItemType::Ring},
    {"slider", MenuItemType::Slider},
    {"numeric", MenuItemType::Numeric},
    {"alpha", MenuItemType::Alpha},
    {"ip", MenuItemType::Ip},
    {"menu", MenuItemType::Menu},
}};

// How an option's value is read.
enum class Value {
    Text,
    Boolean,     // true, false
    Integer,     // a whole number
    Length,      // a whole number from 0 to 1000
    Check,       // on, off, gray
    Result,      // none, close, quit; a value it cannot read is taken as the next option
    Successor,   // an item, _close_, _quit_ or _none_
    // Checked exactly like Successor; it is a kind of its own only so that the complaint can say
    // "predecessor".
    Predecessor,
};

// Gives each type its own bit, so that a set of types fits one unsigned: Ring, Slider and Numeric
// are 2, 3 and 4, and together make 4 + 8 + 16 = 28.
constexpr unsigned Bit(MenuItemType type) { return 1u << static_cast<unsigned>(type); }
// One bit for each of the eight types, 0 to 7. A ninth type would need a wider mask here, or it
// would lack even -text and -next.
constexpr unsigned everyType = 0xFFu;

// One name, -value, reads its value by the item's type.
struct Option {
    std::string_view name;
    unsigned types;
    Value value;
};
constexpr unsigned numberTypes = Bit(MenuItemType::Ring) | Bit(MenuItemType::Slider) | Bit(MenuItemType::Numeric);
// A name may have several rows, as "value" has, provided their type sets do not overlap: the
// search takes the last row that fits, so an overlap would silently hide the earlier one.
constexpr Option options[] = {
    {"text", everyType, Value::Text},
    {"is_hidden", everyType, Value::Boolean},
    {"next", everyType, Value::Successor},
    {"prev", everyType, Value::Predecessor},
    {"menu_result", Bit(MenuItemType::Action), Value::Result},
    {"value", Bit(MenuItemType::Checkbox), Value::Check},
    {"value", numberTypes, Value::Integer},
    {"value", Bit(MenuItemType::Alpha) | Bit(MenuItemType::Ip), Value::Text},
    {"allow_gray", Bit(MenuItemType::Checkbox), Value::Boolean},
    {"strings", Bit(MenuItemType::Ring), Value::Text},
    {"minvalue", Bit(MenuItemType::Slider) | Bit(MenuItemType::Numeric), Value::Integer},
    {"maxvalue", Bit(MenuItemType::Slider) | Bit(MenuItemType::Numeric), Value::Integer},
    {"stepsize", Bit(MenuItemType::Slider), Value::Integer},
    {"mintext", Bit(MenuItemType::Slider), Value::Text},
    {"maxtext", Bit(MenuItemType::Slider), Value::Text},
    {"password_char", Bit(MenuItemType::Alpha), Value::Text},
    {"minlength", Bit(MenuItemType::Alpha), Value::Integer},
    {"maxlength", Bit(MenuItemType::Alpha), Value::Length},
    {"allow_caps", Bit(MenuItemType::Alpha), Value::Boolean},
    {"allow_noncaps", Bit(MenuItemType::Alpha), Value::Boolean},
    {"allow_numbers", Bit(MenuItemType::Alpha), Value::Boolean},
    {"allowed_extra", Bit(MenuItemType::Alpha), Value::Text},
    {"v6", Bit(MenuItemType::Ip), Value::Boolean},
};

bool IsOneOf(std::string_view value, std::initializer_list<std::string_view> words) {
    return std::find(words.begin(), words.end(), value) != words.end();
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

std::optional<MenuItemType> MenuItemTypeNamed(std::string_view name) {
    for (const TypeName& t : typeNames) {
        if (t.name == name) return t.type;
    }
    return std::nullopt;
}

// The pointer leads into items_ and holds only until the next Add or Remove.
const MenuTree::Item* MenuTree::Find(std::string_view id) const {
    for (const Item& item : items_) {
        if (item.id == id) return &item;
    }
    return nullptr;
}

std::optional<MenuItemType> MenuTree::TypeOf(std::string_view id) const {
    const Item* item = Find(id);
    if (item == nullptr) return std::nullopt;
    return item->type;
}

// Checks nothing itself. The caller must have made sure that the id is unused and no root, and
// that the parent exists; this also rules out cycles, as a parent is always older than its
// children.
void MenuTree::Add(std::string id, std::string parent, MenuItemType type) {
    items_.push_back({std::move(id), std::move(parent), type});
}

void MenuTree::Remove(std::string_view id) {
    // Roots are never items, so no item's parent names a root here.
    std::vector<std::string> going{std::string(id)};
    // `going` grows while it is walked, so the loop goes by index; iterators would be invalidated
    // by push_back. With b under a and c under b, removing a starts with {a}, adds b when i is 0
    // and c when i is 1, and ends after c adds nothing.
    for (std::size_t i = 0; i < going.size(); ++i) {
        for (const Item& item : items_) {
            if (item.parent == going[i]) going.push_back(item.id);
        }
    }
    // Erasing waits until the whole list of ids is known, because a child is found only through
    // its parent's id.
    std::erase_if(items_, [&](const Item& item) {
        return std::find(going.begin(), going.end(), item.id) != going.end();
    });
}

std::vector<std::string> MenuOptionComplaints(const MenuTree& menu, std::string_view id, MenuItemType type,
                                              const std::vector<std::string>& tokens) {
    std::vector<std::string> complaints;
    const auto huh = [&](std::string_view message, std::string_view option) {
        complaints.push_back("huh? " + std::string(message) + ": " + Quoted(option));
    };
    for (std::size_t i = 0; i < tokens.size();) {
        const std::string& token = tokens[i];
        if (token.empty() || token[0] != '-') {
            huh("Found non-option", token);
            ++i;
            continue;
        }
        // A lone "-" leaves an empty name, which matches no row and is reported as an unknown
        // option.
        const std::string_view name = std::string_view(token).substr(1);
        const Option* known = nullptr;
        const Option* fitting = nullptr;
        // Two results are kept to tell two errors apart: `known` is set by the name alone,
        // `fitting` only if the type matches too. For -value on a slider the checkbox row sets
        // just `known`, and the number row then sets both.
        for (const Option& option : options) {
            if (option.name != name) continue;
            known = &option;
            if ((option.types & Bit(type)) != 0) fitting = &option;
        }
        if (known == nullptr) {
            huh("Unknown option", token);
            // Only the name is skipped, as it is not known whether a value belongs to it. So "-foo
            // 3" gives two complaints: an unknown option "-foo" and a non-option "3".
            ++i;
            continue;
        }
        if (fitting == nullptr) {
            huh("Option not valid for menuitem type", token);
            ++i;
            continue;
        }
        // Every option in the table takes a value, the booleans included, so one at the end of the
        // line is incomplete.
        if (i + 1 == tokens.size()) {
            huh("Missing value at option", token);
            ++i;
            continue;
        }
        // The next token is the value even if it begins with a dash: "-text -next" sets a text of
        // "-next" and leaves no -next option to read.
        const std::string& value = tokens[i + 1];
        std::size_t taken = 2;
        switch (fitting->value) {
            case Value::Text: break;
            case Value::Boolean:
                if (!IsOneOf(value, {"true", "false"})) huh("Could not interpret value at option", token);
                break;
            case Value::Integer:
                if (!WholeNumber(value)) huh("Could not interpret value at option", token);
                break;
            case Value::Length: {
                const std::optional<long long> length = WholeNumber(value);
                if (!length) huh("Could not interpret value at option", token);
                else if (*length < 0 || *length > 1000) huh("Value out of range at option", token);
                break;
            }
            case Value::Check:
                if (!IsOneOf(value, {"on", "off", "gray"})) huh("Could not interpret value at option", token);
                break;
            case Value::Result:
                if (!IsOneOf(value, {"none", "close", "quit"})) {
                    huh("Could not interpret value at option", token);
                    // Step over the option only, so the unread value is looked at again as an
                    // option. "-menu_result -next b" complains of -menu_result and then still
                    // checks -next with "b".
                    taken = 1;
                }
                break;
            case Value::Successor:
            case Value::Predecessor:
                // The root by its name only: "" names no item here.
                if (!IsOneOf(value, {"_close_", "_quit_", "_none_", "_client_menu_"}) && !menu.HasItem(value)) {
                    const char* which = fitting->value == Value::Successor ? "successor" : "predecessor";
                    complaints.push_back("huh? Cannot find " + std::string(which) + " '" + value + "' for item '" +
                                         std::string(id) + "'");
                }
                break;
        }
        i += taken;
    }
    return complaints;
}

}  // namespace server
