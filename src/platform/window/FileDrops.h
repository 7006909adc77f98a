#pragma once
// A control that takes a file dropped on it from a file manager, as its file dialog would have: one
// local file (text/uri-list with one file: URL). Several files, a URL of another scheme or of another
// host, and drops of anything else are refused while still being dragged, so the pointer shows that
// they cannot be dropped; so is any drop while the window waits for a picture (HeldInput).

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QMimeData;
class QWidget;

namespace platform {

// The one local file that `data` names, or nothing.
std::optional<QString> DroppedFile(const QMimeData& data);

// From now on `target` takes drops of one local file; `dropped` gets its path, from the event loop after
// the drop has ended, as a dialog's result comes after the dialog has gone: the file manager is not
// kept waiting while the picture loads.
void AcceptFileDrops(QWidget& target, std::function<void(const QString& path)> dropped);

}  // namespace platform
