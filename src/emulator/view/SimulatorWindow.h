#pragma once
// A small window that shows what the emulated display shows: its 84 x 48 pixels scaled up, dark pixels
// on an LCD-like background. It only reads the model and never takes the keyboard focus, so typing
// stays in the main window; closing it does not end the program.

#include <QWidget>

#include <cstdint>

namespace emulator {

class Pcd8544;

class SimulatorWindow final : public QWidget {
public:
    static constexpr int Scale = 5;
    static constexpr int Border = 12;

    explicit SimulatorWindow(const Pcd8544& display, QWidget* parent = nullptr);

    // Shows the window right of `form` where the screen has room for it, otherwise below it; always on
    // the screen.
    void ShowBeside(const QWidget& form);

    // Repaints if the display changed since the last paint.
    void Refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Pcd8544& display_;
    std::uint64_t painted_ = ~std::uint64_t{0};
};

}  // namespace emulator
