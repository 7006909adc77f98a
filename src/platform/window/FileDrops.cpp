/*
 * Makes a widget take one local file by drag and drop. An event filter on the widget puts the
 * dragged data to DroppedFile on entering, on moving and again on the drop, so one rule decides
 * both what the pointer shows and what is taken.
 */
#include "platform/window/FileDrops.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace platform {
namespace {

class FileDropFilter final : public QObject {
public:
    FileDropFilter(QWidget& target, std::function<void(const QString&)> dropped)
        : QObject(&target), dropped_(std::move(dropped)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
                auto* drag = static_cast<QDragMoveEvent*>(event);
                if (DroppedFile(*drag->mimeData())) {
                    drag->acceptProposedAction();
                } else {
                    drag->ignore();
                }
                // Refused or not, the event ends here, so the widget's own drag handling cannot
                // change the answer.
                return true;
            }
            case QEvent::Drop: {
                auto* drop = static_cast<QDropEvent*>(event);
                const std::optional<QString> file = DroppedFile(*drop->mimeData());
                if (!file) {
                    drop->ignore();
                    return true;
                }
                drop->acceptProposedAction();
                // The path is copied because the mime data need not outlive the event. With `this`
                // as context the call is cancelled if the widget, and the filter it owns, is
                // destroyed first.
                QTimer::singleShot(0, this, [this, path = *file] { dropped_(path); });
                return true;
            }
            default:
                return QObject::eventFilter(watched, event);
        }
    }

private:
    std::function<void(const QString&)> dropped_;
};

}  // namespace

std::optional<QString> DroppedFile(const QMimeData& data) {
    if (!data.hasUrls()) return std::nullopt;
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1) return std::nullopt;
    QUrl url = urls.front();
    // file://host/... names a file of another machine; "localhost" and no host are this one.
    if (!url.isLocalFile() || !(url.host().isEmpty() || url.host() == QLatin1String("localhost"))) return std::nullopt;
    // With a host left in, toLocalFile would give "//localhost/tmp/a.png" instead of "/tmp/a.png".
    url.setHost(QString());
    QString path = url.toLocalFile();
    if (path.isEmpty()) return std::nullopt;
    return path;
}

void AcceptFileDrops(QWidget& target, std::function<void(const QString& path)> dropped) {
    target.setAcceptDrops(true);
    target.installEventFilter(new FileDropFilter(target, std::move(dropped)));
}

}  // namespace platform
