/*
 * Answers the five menu commands by checking a command's tokens against the client's MenuTree. A
 * check that fails ends the command with one "huh?" line, while complaints about single options or
 * a predecessor do not stop it from ending in "success". Only menu_add_item and menu_del_item
 * change the tree; the others just look ids up in it. No handler here sets command.changed, so
 * menu traffic leaves Protocol's revision as it is.
 */
#include "server/protocol/MenuCommands.h"

#include <optional>
#include <vector>

#include "server/protocol/MenuTree.h"
#include "server/protocol/ProtocolLimits.h"

namespace server {
namespace {

void ReplyAll(Command& command, std::vector<std::string> lines) {
    for (std::string& line : lines) command.Reply(std::move(line));
}

// Copies the tokens from `first` on. A start at the end gives an empty list: menu_add_item with
// four tokens asks for those from 4 on and gets none.
std::vector<std::string> From(const std::vector<std::string>& args, std::size_t first) {
    return first < args.size() ? std::vector<std::string>(args.begin() + static_cast<std::ptrdiff_t>(first), args.end())
                               : std::vector<std::string>();
}

}  // namespace

void MenuAddItem(Command& command) {
    if (!command.state.hasMenu) return command.Huh("You need to give your client a name first");
    if (command.Count() < 4)
        return command.Huh("Usage: menu_add_item <menuid> <newitemid> <type> [<text>] [<option>]+");
    MenuTree& menu = command.state.menu;
    const std::string& parent = command.args[1];
    const std::string& id = command.args[2];
    if (!menu.HasMenu(parent)) return command.Huh("Cannot find menu id");
    // Refusing the root's names keeps a root from ever becoming an item, which MenuTree::Remove
    // relies on; refusing ids in use keeps each id unique for lookups.
    if (menu.HasItem(id) || MenuTree::IsRoot(id)) return command.Huh("Item id already in use");
    const std::optional<MenuItemType> type = MenuItemTypeNamed(command.args[3]);
    if (!type) return command.Huh("Invalid menuitem type");
    if (id.size() > MaxIdBytes) return command.Huh("Id longer than " + std::to_string(MaxIdBytes) + " bytes");
    if (menu.Count() >= MaxMenuItemsPerClient)
        return command.Huh("Too many menu items (at most " + std::to_string(MaxMenuItemsPerClient) + " a client)");
    menu.Add(id, parent, *type);
    // The text is the first token after the type unless it is an option.
    std::size_t options = 4;
    // With `menu_add_item "" a action Hello -is_hidden true`, token 4 is "Hello", so the options
    // start at 5. An empty text counts as text too, since it has no dash.
    if (command.Count() > 4 && !command.args[4].starts_with('-')) options = 5;
    // Runs after Add, so -next or -prev may name the new item itself.
    ReplyAll(command, MenuOptionComplaints(menu, id, *type, From(command.args, options)));
    command.Success();
}

void MenuDelItem(Command& command) {
    if (command.Count() != 3) return command.Huh("Usage: menu_del_item <menuid> <itemid>");
    if (!command.state.hasMenu) return command.Huh("Client has no menu");
    MenuTree& menu = command.state.menu;
    if (!menu.HasMenu(command.args[1])) return command.Huh("Cannot find menu id");
    // As in LCDd, the item is found wherever it is in the client's menu.
    if (!menu.HasItem(command.args[2])) return command.Huh("Cannot find item");
    menu.Remove(command.args[2]);
    command.Success();
}

void MenuSetItem(Command& command) {
    if (command.Count() < 4) return command.Huh("Usage: menu_set_item <menuid> <itemid> {<option>}+");
    const MenuTree& menu = command.state.menu;
    if (!command.state.hasMenu || !menu.HasMenu(command.args[1])) return command.Huh("Cannot find menu id");
    // A root has no type, so "" or "_client_menu_" as the item id ends in "Cannot find item".
    const std::optional<MenuItemType> type = menu.TypeOf(command.args[2]);
    if (!type) return command.Huh("Cannot find item");
    ReplyAll(command, MenuOptionComplaints(menu, command.args[2], *type, From(command.args, 3)));
    command.Success();
}

void MenuGoto(Command& command) {
    if (command.Count() < 2 || command.Count() > 3) return command.Huh("Usage: menu_goto <menuid> [<predecessor_id>]");
    const MenuTree& menu = command.state.menu;
    if (!command.state.hasMenu || !menu.HasMenu(command.args[1])) return command.Huh("Cannot find menu id");
    if (command.Count() == 3) {
        const std::string& predecessor = command.args[2];
        // An unknown predecessor does not end the command: the client gets this "huh?" line and
        // then "success".
        if (predecessor != "_close_" && predecessor != "_quit_" && predecessor != "_none_" &&
            predecessor != "_client_menu_" && !menu.HasItem(predecessor))
            command.Huh("Cannot find predecessor '" + predecessor + "' for item '" + command.args[1] + "'");
    }
    command.Success();
}

void MenuSetMain(Command& command) {
    if (command.Count() != 2) return command.Huh("Usage: menu_set_main <menuid>");
    const std::string& id = command.args[1];
    // "" and "_main_" give the server's own main menu back.
    if (id.empty() || id == "_main_") return command.Success();
    if (!command.state.hasMenu || !command.state.menu.HasMenu(id)) return command.Huh("Cannot find menu id");
    command.Success();
}

}  // namespace server
