#pragma once
// The main window, Form1, with every control the user touches and its event handlers.

#include <QWidget>

#include <cstdint>

#include "platform/window/FocusFrameScrollBar.h"
#include "platform/window/KeyPressEdit.h"
#include "runtime/ExitChain.h"

class QFileDialog;
class QLabel;
class QPushButton;

namespace platform {
class PictureBox;
}

class TForm1 final : public QWidget {
    Q_OBJECT

public:
    // Builds the window and runs the start-up, so the display is initialised before the window is
    // shown. The controls are built during the display's reset pulse.
    explicit TForm1(QWidget* parent = nullptr);

    platform::KeyPressEdit* Edit1;
    QPushButton* ButtonClearDisplay;
    QPushButton* ButtonEnde;
    QPushButton* Button1;
    QPushButton* ButtonBild;
    QPushButton* ButtonBW;
    platform::FocusFrameScrollBar* ScrollBar1;
    QPushButton* ButtonToLcd;
    QLabel* Label1;
    platform::PictureBox* Image1;
    platform::PictureBox* Image2;
    // The file-open dialog of "Bild laden", built the first time it is asked for: building it costs a
    // fifth of building the controls, and it lists its folder as soon as it exists.
    QFileDialog* OpenDialog1();

    // The start-up's first half, up to the display's reset line driven low.
    void FormCreate();
    // Its second half, after the controls are built: the rest of the reset pulse, the display set up.
    void FormCreateEnd();
    void ButtonClearDisplayClick();
    void ButtonEndeClick();
    void Edit1KeyPress(std::uint8_t Key);
    void Button1Click();
    void ButtonBildClick();
    // Step 2 of ButtonBildClick, and a file dropped on Image1: loads the file into the preview; on an
    // error the preview stays.
    void LoadPreview(const QString& fileName);
    void ScrollBar1Change();
    void ButtonBWClick();
    void ButtonToLcdClick();

private:
    void CreateControls();
    void WireEvents();
    // The result image of Image2, created all white the first time it is needed.
    const QImage& ResultImage();

    QFileDialog* openDialog1_ = nullptr;
};

// The exit procedure that was installed before LcdExitProc took its place.
extern runtime::ExitProcedure SavedExitProc;

// Runs once at process end: drives every port line low, the display's reset line included.
void LcdExitProc();
