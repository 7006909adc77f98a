#include "platform/application/HeldInput.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace platform {
namespace {

bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
            return true;
        default:
            return false;
    }
}

bool IsDrop(QEvent::Type type) {
    return type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop;
}

}  // namespace

HeldInput::HeldInput(const QWidget* wayOut) : wayOut_(wayOut) { QCoreApplication::instance()->installEventFilter(this); }

HeldInput::~HeldInput() {
    QCoreApplication::instance()->removeEventFilter(this);
    // Posted, not sent: they are handled after the handler that waited has ended, as queued input is.
    for (auto& [receiver, event] : held_) {
        if (receiver) QCoreApplication::postEvent(receiver.data(), event.release());
    }
}

void HeldInput::Discard() { held_.clear(); }

bool HeldInput::eventFilter(QObject* receiver, QEvent* event) {
    if (IsDrop(event->type()) && receiver->isWidgetType()) {
        // A drop cannot wait in the queue: what it carries is gone once the drag has ended. Refused.
        event->ignore();
        return true;
    }
    // The platform hands input to a top-level window first, which passes it on to the widget under the
    // pointer or with the focus; only there is it known where it goes.
    if (!IsUserInput(event->type()) || !receiver->isWidgetType()) return false;
    const auto* widget = static_cast<const QWidget*>(receiver);
    if (wayOut_ != nullptr && (widget == wayOut_ || wayOut_->isAncestorOf(widget))) return false;
    held_.emplace_back(receiver, event->clone());
    return true;
}

}  // namespace platform
