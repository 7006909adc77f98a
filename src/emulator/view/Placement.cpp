#include "emulator/view/Placement.h"

#include <algorithm>
#include <array>

namespace emulator {
namespace {

// Moves `at` as little as needed to bring a window of `size` onto `room`; the top-left corner wins
// where the window is larger than the room.
QPoint Clamped(QPoint at, const QSize& size, const QRect& room) {
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.left() + room.width() - size.width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.top() + room.height() - size.height())));
    return at;
}

}  // namespace

QPoint PlaceBeside(const QRect& room, const QRect& main, const QSize& size, const QPoint& controls,
                   int gap) {
    const std::array<QPoint, 4> sides{
        QPoint(main.left() + main.width() + gap, main.top()),  // right
        QPoint(main.left(), main.top() + main.height() + gap),  // below
        QPoint(main.left() - gap - size.width(), main.top()),  // left
        QPoint(main.left(), main.top() - gap - size.height()),  // above
    };
    for (const QPoint& side : sides) {
        // Sliding along the main window's edge is fine; crossing it is not.
        const QPoint at = Clamped(side, size, room);
        const QRect placed(at, size);
        if (room.contains(placed) && !placed.intersects(main)) return at;
    }
    const std::array<QPoint, 4> corners{
        room.topLeft(),
        QPoint(room.left() + room.width() - size.width(), room.top()),
        QPoint(room.left(), room.top() + room.height() - size.height()),
        QPoint(room.left() + room.width() - size.width(), room.top() + room.height() - size.height()),
    };
    const auto distance = [&](const QPoint& corner) {
        const QPoint centre = QRect(corner, size).center() - controls;
        return centre.x() * centre.x() + centre.y() * centre.y();
    };
    return Clamped(*std::max_element(corners.begin(), corners.end(),
                                     [&](const QPoint& a, const QPoint& b) { return distance(a) < distance(b); }),
                   size, room);
}

}  // namespace emulator
