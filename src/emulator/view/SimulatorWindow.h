#pragma once
// A small window that shows what the emulated display shows: its 84 x 48 pixels scaled up, dark pixels
// on an LCD-like background, and under the glass a status line with the controller's state. It only
// reads the model and never takes the keyboard focus, so typing stays in the main window; closing it
// does not end the program, and the next change of the picture brings it back, as does the key F12 in
// the main window at any time. Its context menu saves the picture as PNG.

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>

#include "emulator/glass/GlassPainter.h"

namespace emulator {

class SimulatorWindow final : public QWidget {
public:
    static constexpr int Scale = 5;
    static constexpr int Border = 12;
    static constexpr int GlassWidth = GlassSizeOf(Scale, Border).width;
    static constexpr int GlassHeight = GlassSizeOf(Scale, Border).height;

    // Brings the window back from the main window. A function key: it types nothing into the main
    // window's input box, which hands every key that makes a character (Ctrl+letters too) to the display.
    static constexpr Qt::Key ShowKey = Qt::Key_F12;

    explicit SimulatorWindow(const Pcd8544& display, QWidget* parent = nullptr);

    // Shows the window beside `form` without covering it (see Placement.h); placed again until the
    // window manager has decorated both windows and put this one where asked, since only then are the
    // frames known. From then on ShowKey in `form` brings it back.
    void ShowBeside(QWidget& form);

    // Shows the window again where it was, closed or hidden behind others, and raises it, without
    // taking the focus from the main window.
    void BringBack();

    // Repaints if the display or its state changed since the last paint; shows the window again, without
    // activating it, if it was closed and the picture changed since.
    void Refresh();

    // The picture as 84 x 48 pixels, one per display pixel, or as the window shows its glass.
    QImage Picture(bool asShown) const;
    // The name "Bild speichern" writes to for the name chosen in its dialog: one without an extension
    // (no dot in its last part) gets ".png", which "Bild laden" needs to know the format; any other
    // stays as chosen.
    static QString SaveName(const QString& chosen);
    // Writes Picture(asShown) as PNG to `path`; an existing file stays as it was unless the whole new
    // one is written. Returns an empty string or the German message of what went wrong.
    QString SavePicture(const QString& path, bool asShown) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void AskAndSave(bool asShown);
    void Place();

    const Pcd8544& display_;
    QPointer<QWidget> form_;
    int statusHeight_ = 0;
    bool placed_ = false;
    // Looks again while the frames are not known: a window manager need not tell the program when it has
    // decorated a window (no move may follow).
    QTimer placing_;
    int placingTries_ = 0;
    bool closed_ = false;
    std::uint64_t closedAt_ = 0;
    std::uint64_t painted_ = ~std::uint64_t{0};
    std::uint64_t paintedBytes_ = ~std::uint64_t{0};
};

}  // namespace emulator
