#include "Unit1.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <exception>
#include <iostream>

#include "display/LcdLink.h"
#include "display/PortLines.h"
#include "picture/FrameTransfer.h"
#include "picture/Monochrome.h"
#include "platform/application/HandlerGuard.h"
#include "platform/window/AnsweringLoad.h"
#include "platform/window/EnterClicks.h"
#include "platform/window/FileDrops.h"
#include "platform/window/FocusFrameScrollBar.h"
#include "platform/window/KeyPressEdit.h"
#include "platform/window/PictureBox.h"
#include "platform/window/PreviewImage.h"
#include "preview/qt/ColourValues.h"
#include "text/TextCursor.h"

runtime::ExitProcedure SavedExitProc = nullptr;

void LcdExitProc() {
    runtime::ExitProc() = SavedExitProc;
    try {
        PortOut(0x00);
    } catch (const std::exception& error) {
        // Nothing is left to show it in; the display keeps its last state.
        std::cerr << "Project1: port at exit: " << error.what() << '\n';
    }
}

namespace {

template <class Control>
Control* Place(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* control = new Control(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    return control;
}

QPushButton* PlaceButton(QWidget* parent, const char* name, int left, int top, int width, int height,
                         const char* text) {
    auto* button = Place<QPushButton>(parent, name, left, top, width, height);
    button->setText(QString::fromUtf8(text));
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    platform::ClickOnEnter(button);
    return button;
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    // The window is built while the display is held in reset, in place of waiting for it. An error of
    // the first half is shown where the start-up's errors always were, once the controls exist, and
    // skips the second half.
    std::exception_ptr startUpFailed;
    try {
        FormCreate();
    } catch (...) {
        startUpFailed = std::current_exception();
    }
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(617, 155);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    CreateControls();
    WireEvents();
    Edit1->setFocus();
    platform::RunHandler([&] {
        if (startUpFailed) std::rethrow_exception(startUpFailed);
        FormCreateEnd();
    });
}

void TForm1::CreateControls() {
    Edit1 = Place<platform::KeyPressEdit>(this, "Edit1", 80, 8, 49, 40);
    QFont editFont = font();
    editFont.setPixelSize(27);
    Edit1->setFont(editFont);
    ButtonClearDisplay = PlaceButton(this, "ButtonClearDisplay", 8, 8, 65, 41, "Clear LCD");
    ButtonEnde = PlaceButton(this, "ButtonEnde", 560, 8, 49, 41, "ende");
    Button1 = PlaceButton(this, "Button1", 136, 8, 65, 41, "neue Zeile");
    ButtonBild = PlaceButton(this, "ButtonBild", 240, 8, 65, 41, "Bild laden");
    ButtonBW = PlaceButton(this, "ButtonBW", 312, 8, 65, 41, "Bild > S/W");
    ScrollBar1 = Place<platform::FocusFrameScrollBar>(this, "ScrollBar1", 424, 40, 25, 113);
    ScrollBar1->setOrientation(Qt::Vertical);
    ScrollBar1->setRange(0, 100);
    ScrollBar1->setValue(50);
    ScrollBar1->setSingleStep(1);
    ScrollBar1->setPageStep(5);
    ScrollBar1->setFocusPolicy(Qt::StrongFocus);
    ButtonToLcd = PlaceButton(this, "ButtonToLcd", 472, 8, 65, 41, "Bild >LCD");
    Label1 = Place<QLabel>(this, "Label1", 424, 16, 25, 17);
    Label1->setText(QStringLiteral("50"));
    Label1->setAlignment(Qt::AlignCenter);
    Image1 = Place<platform::PictureBox>(this, "Image1", 240, 56, 168, 96);
    Image1->SetStretch(true);
    Image2 = Place<platform::PictureBox>(this, "Image2", 464, 56, 84, 48);

    QWidget* order[] = {Edit1, ButtonClearDisplay, ButtonEnde, Button1, ButtonBild, ButtonBW, ScrollBar1,
                        ButtonToLcd};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

void TForm1::WireEvents() {
    connect(ButtonClearDisplay, &QPushButton::clicked, this,
            platform::Guarded(this, &TForm1::ButtonClearDisplayClick));
    connect(ButtonEnde, &QPushButton::clicked, this, platform::Guarded(this, &TForm1::ButtonEndeClick));
    connect(Edit1, &platform::KeyPressEdit::KeyPress, this, [this](std::uint8_t key) {
        if (!platform::RunHandler([&] { Edit1KeyPress(key); })) Edit1->RefuseKey();
    });
    connect(Button1, &QPushButton::clicked, this, platform::Guarded(this, &TForm1::Button1Click));
    connect(ButtonBild, &QPushButton::clicked, this, platform::Guarded(this, &TForm1::ButtonBildClick));
    connect(ScrollBar1, &QScrollBar::valueChanged, this, platform::Guarded(this, &TForm1::ScrollBar1Change));
    connect(ButtonBW, &QPushButton::clicked, this, platform::Guarded(this, &TForm1::ButtonBWClick));
    connect(ButtonToLcd, &QPushButton::clicked, this, platform::Guarded(this, &TForm1::ButtonToLcdClick));
    // A picture dropped on the preview loads as the dialog's choice of it does.
    platform::AcceptFileDrops(*Image1, [this](const QString& path) { platform::RunHandler([&] { LoadPreview(path); }); });
}

QFileDialog* TForm1::OpenDialog1() {
    if (openDialog1_ != nullptr) return openDialog1_;
    openDialog1_ = new QFileDialog(this, QStringLiteral("Öffnen"));
    openDialog1_->setObjectName(QStringLiteral("OpenDialog1"));
    // Qt's own dialog, the same on every desktop; it accepts a typed name of a file that does not
    // exist, so that the loader says what is wrong with it.
    openDialog1_->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    openDialog1_->setFileMode(QFileDialog::AnyFile);
    openDialog1_->setAcceptMode(QFileDialog::AcceptOpen);
    openDialog1_->setNameFilter(QStringLiteral("nur bitmaps (*.bmp)"));
    return openDialog1_;
}

void TForm1::FormCreate() {
    if (runtime::ExitProc() != LcdExitProc) {  // a second window must not chain the hook to itself
        SavedExitProc = runtime::ExitProc();
        runtime::ExitProc() = LcdExitProc;
    }
    LcdLinesLow();
    TextColumn = 0;
    TextLine = 0;
    LcdInitBegin();
}

void TForm1::FormCreateEnd() { LcdInitEnd(); }

void TForm1::ButtonClearDisplayClick() { LcdClearHome(); }

void TForm1::ButtonEndeClick() { QCoreApplication::quit(); }

void TForm1::Edit1KeyPress(std::uint8_t Key) {
    TextPutKey(Key);
    Edit1->setText(QString());  // not clear(): like the platform's, the emptied box has nothing to undo
}

void TForm1::Button1Click() {
    TextNewLine();
    Edit1->setFocus();
}

void TForm1::ButtonBildClick() {
    QFileDialog* dialog = OpenDialog1();
    const int answer = dialog->exec();
    // The dialog's name completion list can outlive it and would swallow the user's next click.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    if (answer != QDialog::Accepted) return;
    const QStringList chosen = dialog->selectedFiles();
    if (!chosen.isEmpty()) LoadPreview(chosen.first());
}

void TForm1::LoadPreview(const QString& fileName) {
    // Empty when the program began to end while the picture was being decoded.
    if (const auto picture = platform::LoadPreviewAnswering(fileName, ButtonEnde)) {
        Image1->SetPicture(*picture);
    }
}

void TForm1::ScrollBar1Change() { Label1->setText(QString::number(100 - ScrollBar1->value())); }

void TForm1::ButtonBWClick() {
    // The preview as it is drawn, over the window's background where it holds no picture.
    PreviewPixels preview;
    platform::PreviewPixelsOf(Image1->Picture(), palette().color(backgroundRole()), preview);
    ResultPixels result;
    ConvertToMonochrome(preview, Threshold(ScrollBar1->value()), result);
    Image2->SetPicture(preview::ImageOf(result, ResultWidth, ResultHeight));
}

void TForm1::ButtonToLcdClick() {
    ResultPixels image;
    preview::ColourValuesInto(ResultImage(), image);
    LcdSendFrame(image);
}

const QImage& TForm1::ResultImage() {
    if (Image2->Picture().isNull()) {
        const ResultPixels white = WhiteResultImage();
        Image2->SetPicture(preview::ImageOf(white, ResultWidth, ResultHeight));
    }
    return Image2->Picture();
}
