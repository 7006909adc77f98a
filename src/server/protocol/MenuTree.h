#pragma once
// A client's menu as far as the protocol needs it: which items there are, of which type, under which
// parent, so that menu_add_item and the others answer as LCDd answers them. The display has no keys, so
// the menu is never opened and its texts and values are not kept. The client's own menu, the root, is
// "" or "_client_menu_".

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

enum class MenuItemType { Action, Checkbox, Ring, Slider, Numeric, Alpha, Ip, Menu };

// The type named in menu_add_item, or nullopt.
std::optional<MenuItemType> MenuItemTypeNamed(std::string_view name);

class MenuTree {
public:
    static bool IsRoot(std::string_view id) { return id.empty() || id == "_client_menu_"; }

    // The root or an item.
    bool HasMenu(std::string_view id) const { return IsRoot(id) || Find(id) != nullptr; }
    bool HasItem(std::string_view id) const { return Find(id) != nullptr; }
    std::optional<MenuItemType> TypeOf(std::string_view id) const;
    std::size_t Count() const { return items_.size(); }

    void Add(std::string id, std::string parent, MenuItemType type);
    // Removes the item and everything under it.
    void Remove(std::string_view id);

private:
    struct Item {
        std::string id;
        std::string parent;
        MenuItemType type;
    };
    const Item* Find(std::string_view id) const;
    std::vector<Item> items_;
};

// Reads the options of menu_add_item or menu_set_item for the item `id` of type `type` and says what
// LCDd says of each it cannot take: an unknown option, one the type does not have, one without its
// value, a value it cannot read, a -next or -prev naming no item, a token that is no option. The
// command succeeds whatever these say.
std::vector<std::string> MenuOptionComplaints(const MenuTree& menu, std::string_view id, MenuItemType type,
                                              const std::vector<std::string>& options);

}  // namespace server
