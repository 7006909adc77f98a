/*
 * Carries out widget_add, widget_del and widget_set on the screens of the client that sent them.
 * Each handler checks the word count, then finds the screen, and answers a failed check at once,
 * before anything is altered. The model is touched only after the last check, and command.changed
 * is set with it, just before the success answer.
 */
#include "server/protocol/WidgetCommands.h"

#include <optional>
#include <span>

#include "server/protocol/ClientScreens.h"
#include "server/protocol/ProtocolLimits.h"
#include "server/protocol/WidgetArguments.h"

namespace server {
namespace {

// The limit a widget's texts would pass; nullopt if they keep within them.
std::optional<std::string> TextLimitPassed(const Client& client, const Widget& before, const Widget& after) {
    if (after.text.size() > MaxTextLength || after.endText.size() > MaxTextLength)
        return "Text longer than " + std::to_string(MaxTextLength) + " characters";
    // `before` must be a widget this client holds, because its text is taken off the total that it
    // is part of. With 900 characters held, 100 of them in `before` and 150 in `after`, 950 is
    // compared; a total equal to the limit still passes.
    if (TextHeld(client) - TextOf(before) + TextOf(after) > MaxTextPerClient)
        return "Too much text (at most " + std::to_string(MaxTextPerClient) + " characters a client)";
    return std::nullopt;
}

}  // namespace

void WidgetAdd(Command& command) {
    // The count includes the command word: 4 without a frame, 6 with "-in <id>". 5 is let through
    // so that a missing frame id gets its own complaint below.
    if (command.Count() < 4 || command.Count() > 6)
        return command.Huh("Usage: widget_add <screenid> <widgetid> <widgettype> [-in <id>]");
    Screen* screen = FindScreen(command.client, command.args[1]);
    if (screen == nullptr) return command.Huh("Invalid screen id");
    const std::optional<WidgetType> type = WidgetTypeNamed(command.args[3]);
    if (!type) return command.Huh("Invalid widget type");
    std::string frame;
    if (command.Count() >= 5 && command.args[4] == "-in") {
        if (command.Count() == 5) return command.Huh("Specify a frame to place widget in");
        // LCDd crashes on a widget that is no frame; a frame without an id would stand for the screen.
        const Widget* around = FindWidget(*screen, command.args[5]);
        if (around == nullptr || around->type != WidgetType::Frame || around->id.empty())
            return command.Huh("Error finding frame");
        frame = around->id;
    }
    const std::string& id = command.args[2];
    if (id.size() > MaxIdBytes) return command.Huh("Id longer than " + std::to_string(MaxIdBytes) + " bytes");
    // Tested before the two widget counts, so adding an existing id again succeeds even on a full
    // screen. Nothing is altered, and command.changed is left alone.
    if (FindWidget(*screen, id) != nullptr) return command.Success();
    if (screen->widgets.size() >= MaxWidgetsPerScreen)
        return command.Huh("Too many widgets (at most " + std::to_string(MaxWidgetsPerScreen) + " a screen)");
    if (WidgetCount(command.client) >= MaxWidgetsPerClient)
        return command.Huh("Too many widgets (at most " + std::to_string(MaxWidgetsPerClient) + " a client)");
    Widget widget;
    widget.id = id;
    widget.type = *type;
    widget.frame = std::move(frame);
    screen->widgets.push_back(std::move(widget));
    command.changed = true;
    command.Success();
}

void WidgetDel(Command& command) {
    if (command.Count() != 3) return command.Huh("Usage: widget_del <screenid> <widgetid>");
    Screen* screen = FindScreen(command.client, command.args[1]);
    if (screen == nullptr) return command.Huh("Invalid screen id");
    if (FindWidget(*screen, command.args[2]) == nullptr) return command.Huh("Invalid widget id");
    RemoveWidget(*screen, command.args[2]);
    command.changed = true;
    command.Success();
}

void WidgetSet(Command& command) {
    if (command.Count() < 4) return command.Huh("Usage: widget_set <screenid> <widgetid> <widget-SPECIFIC-data>");
    Screen* screen = FindScreen(command.client, command.args[1]);
    if (screen == nullptr) return command.Huh("Unknown screen id");
    Widget* widget = FindWidget(*screen, command.args[2]);
    if (widget == nullptr) return command.Huh("Unknown widget id");
    // The first three words are the command and the two ids; the check for four words leaves at
    // least one argument here.
    WidgetSetting setting =
        ReadWidgetSetting(*widget, std::span(command.args).subspan(3), command.encoding);
    if (setting.widget) {
        // Checked before any complaint is sent, so a line over a limit gets this one answer and
        // the widget keeps its old state.
        if (const std::optional<std::string> limit = TextLimitPassed(command.client, *widget, *setting.widget))
            return command.Huh(*limit);
    }
    for (std::string& complaint : setting.complaints) command.Reply(std::move(complaint));
    // For a refused line the complaints above are the whole answer.
    if (!setting.widget) return;
    *widget = std::move(*setting.widget);
    command.changed = true;
    command.Success();
}

}  // namespace server
