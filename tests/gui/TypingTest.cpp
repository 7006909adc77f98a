// Typing into the real window: keys as the edit box Edit1 hands them on, what the box then holds, the
// cursor they move and the cells the display shows; "neue Zeile" and "Clear LCD" in between.

#include <QClipboard>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QtTest>

#include <vector>

#include "Unit1.h"
#include "WindowFixture.h"
#include "text/GlyphTable.h"
#include "text/TextCursor.h"

// The last two members have defaults, so a plain key is written as {Qt::Key_Space, " "}, and only
// shifted or repeating keys name more. Key and text are given separately because a row may need a
// key whose text is empty or a control character.
struct KeyStroke {
    Qt::Key key;
    QString text;  // what the keyboard makes of it, as the platform reports it
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    bool autoRepeat = false;
};
using KeyStrokes = QList<KeyStroke>;
using Codes = std::vector<std::uint8_t>;
// QtTest carries data columns as QVariant, so both list types must be declared as metatypes, at
// global scope, before addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(KeyStrokes)
Q_DECLARE_METATYPE(Codes)

namespace {

// Takes 'a' to 'z' only, since the key is counted from Key_A: 'c' gives Key_C with the text "c".
KeyStroke Letter(char c) { return {Qt::Key(Qt::Key_A + (c - 'a')), QString(QChar(c))}; }
// The text is the control character of the letter, 1 for 'a' to 26 for 'z', so Ctrl('v') carries
// 22. `more` adds further modifiers such as Shift.
KeyStroke Ctrl(char c, Qt::KeyboardModifiers more = Qt::NoModifier) {
    return {Qt::Key(Qt::Key_A + (c - 'a')), QString(QChar(c - 'a' + 1)), Qt::ControlModifier | more};
}
// With Key_unknown only the text can tell which character was typed. It may be longer than one
// QChar: an emoji becomes a surrogate pair.
KeyStroke Typed(const char* utf8) { return {Qt::Key_unknown, QString::fromUtf8(utf8)}; }

}  // namespace

class TypingTest : public QObject, testing_support::WindowFixture {
    Q_OBJECT

    Codes handedOn;

    // The recorder is connected between building and showing the form, so no key can be handed on
    // before it listens. The form is the context object, which ends the connection when the form
    // goes. The focus check matters because Press sends to the focused control.
    void ShowFormRecordingKeys() {
        BuildForm();
        connect(form->Edit1, &platform::KeyPressEdit::KeyPress, form.get(),
                [this](std::uint8_t key) { handedOn.push_back(key); });
        ShowForm();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->Edit1));
    }

    // To whichever control has the focus, as the keyboard does.
    static void Press(const KeyStroke& stroke) {
        // QTest::sendKeyEvent cannot mark an event as auto-repeat, so this one is built by hand.
        // It is a press without a release, as while a key is held down.
        if (stroke.autoRepeat) {
            QKeyEvent event(QEvent::KeyPress, stroke.key, stroke.modifiers, stroke.text, true);
            QApplication::sendEvent(QApplication::focusWidget(), &event);
        } else {
            // A null widget lets QTest look up the focused one. The cast is needed because a bare
            // nullptr would fit the QWindow overload as well.
            QTest::sendKeyEvent(QTest::Click, static_cast<QWidget*>(nullptr), stroke.key, stroke.text, stroke.modifiers);
        }
    }

    // The cell `cell` of bank `bank` holds the glyph of `code`.
    bool CellShows(int bank, int cell, std::uint8_t code) const {
        // A bank is 84 bytes and a cell 6 of them: five glyph columns and a blank one. Cell 1 of
        // bank 0 is bytes 6 to 11, and cell 0 of bank 1 starts at byte 84. The glyph table begins
        // at the space, so `code` must be at least 32.
        const auto& ram = port->Display().Ram();
        for (int column = 0; column < 6; ++column) {
            const std::uint8_t glyph = column < 5 ? GlyphTable[code - 32][column] : 0;
            if (ram[bank * 84 + cell * 6 + column] != glyph) return false;
        }
        return true;
    }

private slots:
    // QtTest calls this before every test function and every data row, on the same object, so the
    // record of the row before has to be emptied. The clipboard text is what the paste rows expect
    // to find in the box.
    void init() {
        handedOn.clear();
        SetUp();
        QGuiApplication::clipboard()->setText(QStringLiteral("Hi"));
    }
    void cleanup() { TearDown(); }

    // Each row gives the keys, the codes that must be handed on in order, and the text left in the
    // box. Rows with `x` in front show what the key under test does to a box that is already
    // filled.
    void keys_data() {
        QTest::addColumn<KeyStrokes>("strokes");
        QTest::addColumn<Codes>("codes");
        QTest::addColumn<QString>("box");
        const KeyStroke x = Letter('x');
        QTest::newRow("letter") << KeyStrokes{Letter('a')} << Codes{0x61} << "a";
        QTest::newRow("capital") << KeyStrokes{{Qt::Key_A, "A", Qt::ShiftModifier}} << Codes{0x41} << "A";
        QTest::newRow("the box holds only the last letter") << KeyStrokes{Letter('a'), Letter('b')} << Codes{0x61, 0x62} << "b";
        QTest::newRow("space") << KeyStrokes{{Qt::Key_Space, " "}} << Codes{0x20} << " ";
        QTest::newRow("backspace empties the box") << KeyStrokes{Letter('a'), {Qt::Key_Backspace, "\b"}} << Codes{0x61, 8} << "";
        QTest::newRow("shift+backspace") << KeyStrokes{x, {Qt::Key_Backspace, "\b", Qt::ShiftModifier}} << Codes{0x78, 8} << "";
        QTest::newRow("enter") << KeyStrokes{x, {Qt::Key_Return, "\r"}} << Codes{0x78, 13} << "";
        QTest::newRow("keypad enter") << KeyStrokes{{Qt::Key_Enter, "\r", Qt::KeypadModifier}} << Codes{13} << "";
        QTest::newRow("escape") << KeyStrokes{x, {Qt::Key_Escape, "\x1b"}} << Codes{0x78, 27} << "";
        QTest::newRow("umlaut") << KeyStrokes{{Qt::Key_Adiaeresis, "ä"}} << Codes{0xE4} << "ä";
        QTest::newRow("euro sign") << KeyStrokes{Typed("€")} << Codes{0x80} << "€";
        // A character outside Windows-1252 is still handed on, as 0x81, while the box keeps the
        // character itself.
        QTest::newRow("no Windows-1252 code") << KeyStrokes{Typed("ж")} << Codes{0x81} << "ж";
        // Two UTF-16 units in one key event must give one code, not two.
        QTest::newRow("beyond 16 bits, one key") << KeyStrokes{Typed("😀")} << Codes{0x81} << "😀";
        QTest::newRow("ctrl+a") << KeyStrokes{x, Ctrl('a')} << Codes{0x78, 1} << "";
        QTest::newRow("ctrl+shift+z") << KeyStrokes{x, Ctrl('z', Qt::ShiftModifier)} << Codes{0x78, 26} << "";
        // The control code 22 is handed on and the clipboard text replaces the x, but the pasted
        // letters are not handed on as keys.
        QTest::newRow("ctrl+v counts and pastes") << KeyStrokes{x, Ctrl('v')} << Codes{0x78, 22} << "Hi";
        QTest::newRow("ctrl+shift+v too") << KeyStrokes{x, Ctrl('v', Qt::ShiftModifier)} << Codes{0x78, 22} << "Hi";
        // Insert has no text, so no code is handed on and the x is not replaced: the paste lands
        // behind it.
        QTest::newRow("shift+insert pastes unseen") << KeyStrokes{x, {Qt::Key_Insert, "", Qt::ShiftModifier}} << Codes{0x78} << "xHi";
        QTest::newRow("alt+letter") << KeyStrokes{x, {Qt::Key_A, "a", Qt::AltModifier}} << Codes{0x78} << "x";
        // AltGr arrives as Ctrl and Alt together. Its character must pass, although Alt+letter and
        // Ctrl+digit in the neighbouring rows hand on nothing.
        QTest::newRow("altgr character") << KeyStrokes{{Qt::Key_Q, "@", Qt::ControlModifier | Qt::AltModifier}} << Codes{0x40} << "@";
        QTest::newRow("ctrl+digit makes no character") << KeyStrokes{x, {Qt::Key_1, "1", Qt::ControlModifier}} << Codes{0x78} << "x";
        QTest::newRow("keys without a character")
            << KeyStrokes{x, {Qt::Key_F1, ""}, {Qt::Key_Delete, "\x7f"}, {Qt::Key_Left, ""}, {Qt::Key_Up, ""}}
            << Codes{0x78} << "x";
        const KeyStroke repeated{Qt::Key_A, "a", Qt::NoModifier, true};
        QTest::newRow("held key repeats") << KeyStrokes{Letter('a'), repeated, repeated} << Codes{0x61, 0x61, 0x61} << "a";
    }
    void keys() {
        QFETCH(KeyStrokes, strokes);
        QFETCH(Codes, codes);
        QFETCH(QString, box);
        ShowFormRecordingKeys();
        for (const KeyStroke& stroke : strokes) Press(stroke);
        QCOMPARE(handedOn, codes);
        QCOMPARE(form->Edit1->text(), box);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->Edit1));
        // The column counts each code handed on, control codes included. In the "enter" row it
        // ends at 2 for x and 13, though only the x is drawn.
        QCOMPARE(TextColumn, codes.size());
        QCOMPARE(TextLine, 0);
        int cell = 0;
        for (std::uint8_t code : codes) {
            // Only codes 32 to 127 take a cell, so `cell` moves on for these alone. The euro sign,
            // 0x80, leaves the column at 1 and the display's X at 0.
            if (code >= 32 && code <= 127) QVERIFY2(CellShows(0, cell++, code), qPrintable(QString::number(code)));
        }
        QCOMPARE(port->Display().X(), cell * 6);
    }

    // Input methods deliver text without key events. Each character of a commit must count as one
    // key, so "ab" gives two codes and leaves "b". The é is handed on as 0xE9 but not drawn, which
    // is why the a is in cell 0.
    void inputMethodCommitsAreTypedCharacters() {
        ShowFormRecordingKeys();
        QInputMethodEvent accent;
        accent.setCommitString(QStringLiteral("é"));
        QApplication::sendEvent(form->Edit1, &accent);
        QInputMethodEvent two;
        two.setCommitString(QStringLiteral("ab"));
        QApplication::sendEvent(form->Edit1, &two);
        QCOMPARE(handedOn, (Codes{0xE9, 0x61, 0x62}));
        QCOMPARE(form->Edit1->text(), QString("b"));
        QVERIFY(CellShows(0, 0, 'a') && CellShows(0, 1, 'b'));
    }

    void tabMovesTheFocusAndSendsNothing() {
        ShowFormRecordingKeys();
        Press(Letter('a'));
        // Taken after the a has been sent, so that the comparison below covers only the focus
        // moves.
        const std::size_t written = port->Bytes().size();
        Press({Qt::Key_Tab, "\t"});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->ButtonClearDisplay));
        Press({Qt::Key_Backtab, "", Qt::ShiftModifier});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->Edit1));
        Press({Qt::Key_Backtab, "", Qt::ShiftModifier});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->ButtonToLcd));
        QCOMPARE(handedOn, Codes{0x61});
        QCOMPARE(port->Bytes().size(), written);
        QCOMPARE(TextColumn, 1);
        QCOMPARE(form->Edit1->text(), QString("a"));
    }

    void neueZeileMovesDownAndGivesTheFocusBack() {
        ShowFormRecordingKeys();
        Press(Letter('a'));
        Press(Letter('b'));
        // The click must hand the focus back to the box, or the c typed below would go to the
        // button.
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->Edit1));
        QCOMPARE(TextLine, 1);
        QCOMPARE(TextColumn, 0);
        Press(Letter('c'));
        QVERIFY(CellShows(0, 0, 'a') && CellShows(0, 1, 'b') && CellShows(1, 0, 'c'));
        QVERIFY(errors.isEmpty());
    }

    void clearLcdLeavesTheCursorAlone() {
        ShowFormRecordingKeys();
        for (char c : {'a', 'b', 'c'}) Press(Letter(c));
        // Clearing sends the display back to its first cell but leaves the text cursor at column
        // 3. The d therefore appears in cell 0 while the column goes on to 4.
        QTest::mouseClick(form->ButtonClearDisplay, Qt::LeftButton);
        QCOMPARE(TextColumn, 3);
        QCOMPARE(TextLine, 0);
        // Press types into whatever has the focus, so the box is clicked first.
        QTest::mouseClick(form->Edit1, Qt::LeftButton);
        Press(Letter('d'));
        QCOMPARE(TextColumn, 4);
        QVERIFY(CellShows(0, 0, 'd'));
        QVERIFY(CellShows(0, 1, ' '));
    }

    void startUpPutsTheCursorAtTheTopLeft() {
        // Values other than zero, set before the form exists, prove that starting up resets the
        // cursor.
        TextColumn = 9;
        TextLine = 4;
        ShowFormRecordingKeys();
        QCOMPARE(TextColumn, 0);
        QCOMPARE(TextLine, 0);
        Press(Letter('a'));
        QVERIFY(CellShows(0, 0, 'a'));
    }

    void refusedPortShowsTheErrorAndTypingGoesOn() {
        ShowFormRecordingKeys();
        Press(Letter('x'));
        port->Refuse(true);
        Press(Letter('a'));
        QCOMPARE(errors.size(), 1);
        QCOMPARE(TextColumn, 2);  // counted before the cell was sent
        // The failed handler did not empty the box, and the box took nothing for the key.
        QCOMPARE(form->Edit1->text(), QString("x"));
        // From here the column runs ahead of the display: it reaches 3 with the b, which is drawn
        // in cell 1 because the refused a took no cell.
        port->Refuse(false);
        Press(Letter('b'));
        QCOMPARE(errors.size(), 1);
        QCOMPARE(TextColumn, 3);
        QVERIFY(CellShows(0, 0, 'x'));
        QVERIFY(CellShows(0, 1, 'b'));  // no byte of the failed key reached the display
        QCOMPARE(form->Edit1->text(), QString("b"));
    }
};

QTEST_MAIN(TypingTest)
#include "TypingTest.moc"
