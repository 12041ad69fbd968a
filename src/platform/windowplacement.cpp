#include "windowplacement.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <limits>

namespace platform {

namespace {

// Squared gap between two rectangles that do not meet (0 along an axis where they overlap).
qint64 gapSquared(const QRect &a, const QRect &b)
{
    const qint64 dx = std::max<qint64>({0, qint64(b.left()) - a.right(), qint64(a.left()) - b.right()});
    const qint64 dy = std::max<qint64>({0, qint64(b.top()) - a.bottom(), qint64(a.top()) - b.bottom()});
    return dx * dx + dy * dy;
}

// The start of a span of `length` at `start`, moved into [first, first + room) as far as it fits.
int within(int start, int length, int first, int room)
{
    return std::max(first, std::min(start, first + room - length));
}

} // namespace

QRect ontoNearestScreen(const QRect &outer, const QList<QRect> &screens)
{
    // An empty window still has its corner somewhere.
    const QRect probe(outer.topLeft(), outer.size().expandedTo(QSize(1, 1)));
    const QRect *nearest = nullptr;
    qint64 nearestGap = std::numeric_limits<qint64>::max();
    for (const QRect &screen : screens) {
        if (screen.isEmpty())
            continue;
        if (screen.intersects(probe))
            return outer;
        const qint64 gap = gapSquared(probe, screen);
        if (gap < nearestGap) {
            nearestGap = gap;
            nearest = &screen;
        }
    }
    if (!nearest)
        return outer;
    return QRect(QPoint(within(outer.left(), probe.width(), nearest->left(), nearest->width()),
                        within(outer.top(), probe.height(), nearest->top(), nearest->height())),
                 outer.size());
}

QRect ontoNearestScreen(const QRect &outer)
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return ontoNearestScreen(outer, areas);
}

} // namespace platform
