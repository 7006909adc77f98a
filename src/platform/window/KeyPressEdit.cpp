#include "platform/window/KeyPressEdit.h"

#include <QKeyEvent>

#include <optional>

#include "runtime/Windows1252.h"

namespace platform {
namespace {

bool IsCharacter(char32_t c) { return QChar::category(c) != QChar::Other_Control; }

// The control character a key makes, if any. Windows reports AltGr as Ctrl+Alt; it makes characters,
// never control codes.
std::optional<std::uint8_t> ControlCode(int key, bool ctrl, bool altGr) {
    if (altGr) return std::nullopt;
    if (ctrl) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<std::uint8_t>(key - Qt::Key_A + 1);
        return std::nullopt;
    }
    switch (key) {
        case Qt::Key_Backspace: return KeyPressEdit::KeyBackspace;
        case Qt::Key_Return:
        case Qt::Key_Enter: return KeyPressEdit::KeyEnter;
        case Qt::Key_Escape: return KeyPressEdit::KeyEscape;
        default: return std::nullopt;
    }
}

}  // namespace

KeyPressEdit::KeyPressEdit(QWidget* parent) : QLineEdit(parent) {}

void KeyPressEdit::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & Qt::AltModifier;
    const bool altGr = ctrl && alt;
    if ((alt && !altGr) || (modifiers & Qt::MetaModifier)) {
        event->ignore();  // the window's, not the box's: neither handed on nor typed
        return;
    }
    if (const auto code = ControlCode(event->key(), ctrl, altGr)) {
        if (HandOn(*code) && *code == KeyCtrlV) paste();
        event->accept();
        return;
    }
    const QString text = event->text();
    if ((!ctrl || altGr) && !text.isEmpty() && IsCharacter(text.at(0).unicode())) {
        TypeCharacters(text);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void KeyPressEdit::inputMethodEvent(QInputMethodEvent* event) {
    // Characters composed by an input method (dead keys, compose sequences) arrive here instead of as
    // key presses; they are typed characters all the same.
    const QString committed = event->commitString();
    if (committed.isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    TypeCharacters(committed);
    if (!event->preeditString().isEmpty()) {
        QInputMethodEvent preedit(event->preeditString(), event->attributes());
        QLineEdit::inputMethodEvent(&preedit);
    }
    event->accept();
}

bool KeyPressEdit::HandOn(std::uint8_t key) {
    refused_ = false;
    emit KeyPress(key);
    return !refused_;
}

void KeyPressEdit::TypeCharacters(const QString& text) {
    for (const char32_t c : text.toUcs4()) {
        if (!IsCharacter(c)) continue;
        if (HandOn(runtime::Windows1252Code(c))) insert(QString::fromUcs4(&c, 1));
    }
}

}  // namespace platform
