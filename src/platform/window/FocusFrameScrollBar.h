#pragma once
// A scroll bar that shows the keyboard focus with a frame around it, as the buttons show theirs. Fusion,
// the style the program gets outside a desktop that sets one, marks a focused button with a thin
// rounded outline in a darker shade of the highlight colour but draws a scroll bar the same with the
// focus as without, so the user tabbing through the window could not tell where the arrow keys go.

#include <QScrollBar>

namespace platform {

class FocusFrameScrollBar final : public QScrollBar {
    Q_OBJECT

public:
    using QScrollBar::QScrollBar;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace platform
