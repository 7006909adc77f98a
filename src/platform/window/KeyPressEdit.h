#pragma once
// A single-line edit box that hands typed keys to a key-press handler the way a Windows edit box does,
// as 8-bit character codes, before the box itself takes the character:
//
//   printable character      its Windows-1252 code ("ä" 0xE4, "€" 0x80); a character without one as
//                            Windows1252NoCode; the box then holds it after what the handler left
//   Backspace 8, Enter 13, Escape 27, Ctrl+A..Ctrl+Z 1..26 (Shift may be held too)
//                            the box does nothing more, except for Ctrl+V (22): it pastes the clipboard
//                            after the handler; the pasted text is not handed on
//
// Tab and Shift+Tab only move the focus. Keys held with Alt (but not AltGr), keys that make no
// character (arrows, Delete, function keys), Shift+Ins and the context menu's paste never reach the
// handler. Auto-repeated keys count like any other.

#include <QLineEdit>

#include <cstdint>

namespace platform {

class KeyPressEdit final : public QLineEdit {
    Q_OBJECT

public:
    static constexpr std::uint8_t KeyBackspace = 8;
    static constexpr std::uint8_t KeyEnter = 13;
    static constexpr std::uint8_t KeyEscape = 27;
    static constexpr std::uint8_t KeyCtrlV = 22;

    explicit KeyPressEdit(QWidget* parent = nullptr);

    // Called by a key-press handler that failed: the box takes nothing for this key, as a Windows edit
    // box takes no character when its key-press handler raised an error.
    void RefuseKey() { refused_ = true; }

signals:
    // Raised synchronously, before the box takes the key.
    void KeyPress(std::uint8_t key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // Raises KeyPress; true unless the handler refused the key.
    bool HandOn(std::uint8_t key);
    // Each character of text is one key: handed on, then taken by the box.
    void TypeCharacters(const QString& text);

    bool refused_ = false;
};

}  // namespace platform
