#pragma once
// "Bild laden" of a picture that takes long to decode (a huge photo, a hostile file) must not hold the
// program hostage. The picture is decoded on a thread of its own while the window goes on painting;
// the user's other clicks and keys wait until the picture is there (HeldInput; a file that cannot be
// loaded drops them, as the error box that follows would have), and the ways out act at
// once: "ende", the close box and a termination signal stop the decode and end the program within a
// fraction of a second. Qt's readers for the formats the system does not decode itself cannot be
// stopped; Qt's limit on one image bounds them.

#include <QImage>
#include <QString>

#include <optional>

class QWidget;

namespace platform {

// preview::LoadPreview(fileName), decoded while the window answers; input to `wayOut` (the "ende"
// button) is not held. Throws what LoadPreview throws; nothing when the program began to end during the
// decode: then the decode was stopped and there is no picture.
std::optional<QImage> LoadPreviewAnswering(const QString& fileName, const QWidget* wayOut);

}  // namespace platform
