#pragma once
// A push button that has the keyboard focus clicks on Enter (Return or the keypad's Enter) as well as on
// Space, as buttons of the system this window comes from do. Qt's own push buttons take Enter only as
// default buttons, which would also make Enter in the window's other controls click them.

#include <QObject>

class QPushButton;

namespace platform {

// Installs the behaviour on `button`; it lives as long as the button.
void ClickOnEnter(QPushButton* button);

}  // namespace platform
