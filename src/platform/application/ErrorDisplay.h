#pragma once
// The application's standard error display: an error raised inside a handler is shown in a modal
// message box with the error icon and OK, captioned with the application's title. An error that
// carries details (why it happened, what helps) shows them in the box's "Details" part, which the user
// opens with its own button; without details there is no such button. The box's text is worded by
// runtime/ErrorText.h.

#include <functional>
#include <string>

namespace platform {

// The application's title: the program file's name without its path and without anything from its
// first dot on, every letter after the first in lower case: "/opt/bin/PROJECT1.EXE" -> "Project1".
std::string ApplicationTitle(const std::string& programPath);

// Shows `text` as an error, with `details` (if not empty) behind it. Returns when the user has closed
// the box.
void ShowError(const std::string& text, const std::string& details = {});

// Replaces the message box, for tests: the presenter gets the title, the box's text and the details
// (empty when the error has none). An empty function puts the message box back.
using ErrorPresenter =
    std::function<void(const std::string& title, const std::string& text, const std::string& details)>;
void SetErrorPresenter(ErrorPresenter presenter);

}  // namespace platform
