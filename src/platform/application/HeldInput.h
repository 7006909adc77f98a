#pragma once
// While the window waits for work of its own (a picture being decoded), the user's clicks and keys are
// held back, as a busy Windows program's stay in its queue: once the work is done they are delivered in
// the order they came, so a click on "Bild > S/W" right after choosing a file converts the new picture.
// A file dragged onto the window meanwhile cannot be dropped: a drop cannot wait.
// Only the window's way out answers at once: input to it (the "ende" button) passes. Painting, the close
// box and everything else that is not input go on as usual.

#include <QObject>
#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

class QEvent;
class QWidget;

namespace platform {

class HeldInput final : public QObject {
public:
    // Holds input from now on, for every widget but `wayOut` (may be null) and its children.
    explicit HeldInput(const QWidget* wayOut);
    // Delivers what was held, unless Discard() was called.
    ~HeldInput() override;
    HeldInput(const HeldInput&) = delete;
    HeldInput& operator=(const HeldInput&) = delete;

    // Drops what was held: the program is ending, and a held click must not act on the display first.
    void Discard();

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    const QWidget* wayOut_;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_;
};

}  // namespace platform
