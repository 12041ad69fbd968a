#include "windowplacement.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <limits>

namespace platform {

namespace {

// A span along one axis in 64 bits, where stored values cannot overflow.
struct Span {
    qint64 start;
    qint64 length;
    qint64 end() const { return start + length; }
};

Span horizontal(const QRect &r)
{
    return {r.left(), r.width()};
}

Span vertical(const QRect &r)
{
    return {r.top(), r.height()};
}

qint64 overlap(const Span &a, const Span &b)
{
    return std::max<qint64>(0, std::min(a.end(), b.end()) - std::max(a.start, b.start));
}

qint64 gap(const Span &a, const Span &b)
{
    return std::max<qint64>({0, b.start - a.end(), a.start - b.end()});
}

} // namespace

QRect placeInReach(const StoredBounds &stored, const QList<QRect> &screens, QSize minimum)
{
    minimum = minimum.expandedTo(QSize(1, 1));
    Span x{stored.left, std::max<qint64>(stored.width, minimum.width())};
    Span y{stored.top, std::max<qint64>(stored.height, minimum.height())};

    // The screen the window overlaps most, else the nearest one (gaps in doubles: their squares
    // do not fit 64 bits).
    const QRect *chosen = nullptr;
    qint64 mostOverlap = 0;
    double leastGap = std::numeric_limits<double>::infinity();
    for (const QRect &screen : screens) {
        if (screen.isEmpty())
            continue;
        const qint64 shared = overlap(x, horizontal(screen)) * overlap(y, vertical(screen));
        if (shared > mostOverlap) {
            mostOverlap = shared;
            chosen = &screen;
        } else if (mostOverlap == 0) {
            const double dx = double(gap(x, horizontal(screen)));
            const double dy = double(gap(y, vertical(screen)));
            if (dx * dx + dy * dy < leastGap) {
                leastGap = dx * dx + dy * dy;
                chosen = &screen;
            }
        }
    }
    // No screen at all: the desktop's corner at the smallest size.
    const QRect area = chosen ? *chosen : QRect(QPoint(0, 0), minimum);

    // Cut to the screen; a window out of reach is then moved the least way that puts it wholly
    // on the screen (or its top left corner on it, where it is larger).
    const auto cut = [](Span s, Span room, qint64 least) {
        s.length = std::max(least, std::min(s.length, room.length));
        return s;
    };
    const auto inReach = [](Span s, Span room, bool wholeStart) {
        const qint64 shown = std::min<qint64>(s.length, kInReach);
        const qint64 first = wholeStart ? room.start : room.start - (s.length - shown);
        return s.start >= first && s.start <= room.end() - shown;
    };
    const auto wholly = [](Span s, Span room) {
        s.start = std::clamp(s.start, room.start, std::max(room.start, room.end() - s.length));
        return s;
    };
    const Span across = horizontal(area);
    const Span down = vertical(area);
    x = cut(x, across, minimum.width());
    y = cut(y, down, minimum.height());
    // The title bar is the window's top: it may not lie above the screen.
    if (!inReach(x, across, false) || !inReach(y, down, true)) {
        x = wholly(x, across);
        y = wholly(y, down);
    }
    return QRect(int(x.start), int(y.start), int(x.length), int(y.length));
}

QRect placeInReach(const StoredBounds &stored, QSize minimum)
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return placeInReach(stored, areas, minimum);
}

} // namespace platform
