/*
 * Makes Return and the keypad's Enter click a push button, through an event filter that sees key
 * presses before the button does.
 */
#include "platform/window/EnterClicks.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace platform {
namespace {

class EnterFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Enter carries KeypadModifier, which must not count as a held key;
        // Shift+Enter or Ctrl+Enter is left to the button.
        const Qt::KeyboardModifiers others = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || others != Qt::NoModifier) return false;
        auto* button = static_cast<QPushButton*>(watched);
        if (!button->isEnabled()) return false;
        button->click();
        // Ends the event here, so that one press is not handled a second time by the button or its
        // parents.
        return true;
    }
};

}  // namespace

void ClickOnEnter(QPushButton* button) { button->installEventFilter(new EnterFilter(button)); }

}  // namespace platform
