#include "windowplacement.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

// An X11 window manager is asked for a window's frame where libxcb was found and Qt speaks X11.
#if defined(Q_OS_UNIX) && defined(KYT_HAVE_XCB)
#if QT_CONFIG(xcb)
#define KYT_ASK_X11_FRAME
#include <xcb/xcb.h>
#endif
#endif

namespace platform {

namespace {

// A span along one axis in 64 bits, where stored values and screens far apart cannot overflow.
struct Span {
    qint64 start;
    qint64 length;
    qint64 end() const { return start + length; }
};

// A QRect's own width() and height() are ints that overflow for a rectangle wider than INT_MAX;
// its edges are read as they are held.
Span horizontal(const QRect &r)
{
    return {r.left(), qint64(r.right()) - r.left() + 1};
}

Span vertical(const QRect &r)
{
    return {r.top(), qint64(r.bottom()) - r.top() + 1};
}

// A QRect made from its left, top, width and height sums the first two with the others in int, which
// overflows for a rectangle that ends at INT_MAX; its corners are given instead.
QRect rectOf(const Span &x, const Span &y)
{
    return QRect(QPoint(int(x.start), int(y.start)), QPoint(int(x.end() - 1), int(y.end() - 1)));
}

qint64 overlap(const Span &a, const Span &b)
{
    return std::max<qint64>(0, std::min(a.end(), b.end()) - std::max(a.start, b.start));
}

qint64 gap(const Span &a, const Span &b)
{
    return std::max<qint64>({0, b.start - a.end(), a.start - b.end()});
}

bool contains(const Span &outer, const Span &inner)
{
    return inner.start >= outer.start && inner.end() <= outer.end();
}

// How many columns of `across` the screens that hold all of the rows `down` show, each column
// counted once where screens overlap (a mirrored screen).
qint64 shownWidth(const Span &across, const Span &down, const QList<QRect> &screens)
{
    QList<Span> shown;
    for (const QRect &screen : screens) {
        if (!contains(vertical(screen), down))
            continue;
        const qint64 start = std::max(across.start, qint64(screen.left()));
        const qint64 end = std::min(across.end(), horizontal(screen).end());
        if (end > start)
            shown.append({start, end - start});
    }
    std::sort(shown.begin(), shown.end(), [](const Span &a, const Span &b) { return a.start < b.start; });
    qint64 width = 0;
    qint64 reached = std::numeric_limits<qint64>::min();
    for (const Span &s : shown) {
        width += std::max<qint64>(0, s.end() - std::max(s.start, reached));
        reached = std::max(reached, s.end());
    }
    return width;
}

// Whether the user can grab the window's title bar: every row of its top kInReach rows (all of
// them, in a lower window) shows at least kInReach columns (all, in a narrower one) on the
// screens. A title bar may run from one screen onto the next, across or down.
bool titleBarInReach(const Span &x, const Span &y, const QList<QRect> &screens)
{
    const Span bar{y.start, std::min<qint64>(y.length, kInReach)};
    const qint64 least = std::min<qint64>(x.length, kInReach);
    // The screens' top and bottom edges cut the bar into bands whose rows all show alike.
    QList<qint64> cuts{bar.start, bar.end()};
    for (const QRect &screen : screens)
        for (const qint64 edge : {qint64(screen.top()), vertical(screen).end()})
            if (edge > bar.start && edge < bar.end())
                cuts.append(edge);
    std::sort(cuts.begin(), cuts.end());
    for (qsizetype i = 0; i + 1 < cuts.size(); ++i)
        if (cuts[i + 1] > cuts[i] && shownWidth(x, {cuts[i], cuts[i + 1] - cuts[i]}, screens) < least)
            return false;
    return true;
}

} // namespace

QRect placeInReach(const StoredBounds &stored, const QList<QRect> &screens, QSize minimum)
{
    minimum = minimum.expandedTo(QSize(1, 1));
    // The frame is judged at the size the window will have: never below its smallest size.
    Span x{stored.left, std::max<qint64>(stored.width, minimum.width())};
    Span y{stored.top, std::max<qint64>(stored.height, minimum.height())};

    QList<QRect> areas;
    std::optional<Span> acrossAll, downAll;
    const auto unite = [](std::optional<Span> &all, const Span &s) {
        const qint64 start = all ? std::min(all->start, s.start) : s.start;
        const qint64 end = all ? std::max(all->end(), s.end()) : s.end();
        all = Span{start, end - start};
    };
    for (const QRect &screen : screens) {
        if (!screen.isEmpty()) {
            areas << screen;
            unite(acrossAll, horizontal(screen));
            unite(downAll, vertical(screen));
        }
    }
    // A frame whose far edge lies beyond the ints cannot be given to a window.
    const auto representable = [](const Span &s) {
        return s.end() - 1 <= std::numeric_limits<int>::max();
    };
    // A frame grown to its smallest size whose growth takes its far edge past the desktop's is
    // moved back as far as that needs and no further: until its far edge is on the desktop's, or
    // its near edge on the desktop's where it is larger than the desktop. One left partly before
    // the desktop's near edge is not moved.
    const auto back = [](Span s, const Span &desktop) {
        s.start = std::min(s.start, std::max(desktop.start, desktop.end() - s.length));
        return s;
    };
    if (!areas.isEmpty()) {
        if (stored.width < minimum.width())
            x = back(x, *acrossAll);
        if (stored.height < minimum.height())
            y = back(y, *downAll);
    }
    // The screens are one desktop: a window whose size need not be cut to fit within them all (one
    // that cannot be smaller is not cut) and whose title bar can be grabbed on any of them, stays
    // as it was left, across screens and partly off them as well; a grown one stays as it was left
    // at the size it will have.
    const auto cut = [](const Span &s, const Span &room, qint64 least) {
        return s.length > std::max(room.length, least);
    };
    if (!areas.isEmpty() && !cut(x, *acrossAll, minimum.width()) && !cut(y, *downAll, minimum.height())
        && representable(x) && representable(y) && titleBarInReach(x, y, areas))
        return rectOf(x, y);

    // Else it goes to the screen the stored frame overlaps most, or to the nearest one when it
    // overlaps none (gaps in doubles: their squares do not fit 64 bits). A frame stored below the
    // smallest size is judged where it was left: the screen it lay on, not the one its growth
    // would reach into.
    const Span storedX{stored.left, std::max<qint64>(1, stored.width)};
    const Span storedY{stored.top, std::max<qint64>(1, stored.height)};
    const QRect *chosen = nullptr;
    qint64 mostOverlap = 0;
    double leastGap = std::numeric_limits<double>::infinity();
    for (const QRect &screen : areas) {
        const qint64 shared = overlap(storedX, horizontal(screen)) * overlap(storedY, vertical(screen));
        if (shared > mostOverlap) {
            mostOverlap = shared;
            chosen = &screen;
        } else if (mostOverlap == 0) {
            const double dx = double(gap(storedX, horizontal(screen)));
            const double dy = double(gap(storedY, vertical(screen)));
            if (dx * dx + dy * dy < leastGap) {
                leastGap = dx * dx + dy * dy;
                chosen = &screen;
            }
        }
    }
    // No screen at all: the desktop's corner at the smallest size.
    const QRect area = chosen ? *chosen : QRect(QPoint(0, 0), minimum);

    // Cut to the screen (never below the smallest size) and moved the least way that puts it
    // wholly on it; across or down, where it is larger than the screen even at its smallest size,
    // its left or top edge goes on the screen's, where its menus and title bar are, unless that
    // takes its far edge past the desktop's while the screens before it have room: then it moves
    // back as far as that needs, so that its close box stays in reach. Only a screen whose far edge
    // is at the end of the ints moves such a window back as far as it must to have a far edge at
    // all.
    const auto wholly = [](Span s, Span room, Span desktop, qint64 least) {
        s.length = std::max(least, std::min(s.length, room.length));
        s.start = std::clamp(s.start, room.start, std::max(room.start, room.end() - s.length));
        if (s.length > room.length)
            s.start = std::max(desktop.start, std::min(s.start, desktop.end() - s.length));
        s.start = std::min<qint64>(s.start, qint64(std::numeric_limits<int>::max()) + 1 - s.length);
        return s;
    };
    x = wholly(x, horizontal(area), acrossAll.value_or(horizontal(area)), minimum.width());
    y = wholly(y, vertical(area), downAll.value_or(vertical(area)), minimum.height());
    return rectOf(x, y);
}

QRect placeInReach(const StoredBounds &stored, QSize minimum)
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return placeInReach(stored, areas, minimum);
}

#ifdef KYT_ASK_X11_FRAME

namespace {

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

// The 32-bit values of a window's property, at most `count`.
QList<quint32> property(xcb_connection_t *c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type, quint32 count)
{
    QList<quint32> values;
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, count), nullptr);
    if (reply && reply->format == 32) {
        const auto *data = static_cast<const quint32 *>(xcb_get_property_value(reply));
        const int n = std::min<int>(xcb_get_property_value_length(reply) / 4, int(count));
        for (int i = 0; i < n; ++i)
            values << data[i];
    }
    std::free(reply);
    return values;
}

// The frame an X11 window manager says it will give the window; none without an answer.
QMargins requestedFrame(QWindow *window)
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return {};
    const auto win = xcb_window_t(window->winId());
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    if (!screen || request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE)
        return {};
    // Only a window manager that offers the request answers it: without one, nothing is waited for.
    constexpr quint32 kMostSupported = 4096;
    if (!property(c, screen->root, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, kMostSupported).contains(request))
        return {};
    xcb_client_message_event_t ask;
    std::memset(&ask, 0, sizeof ask);
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = win;
    ask.type = request;
    xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&ask));
    xcb_flush(c);
    // The window manager answers at once; one too busy to answer within the wait leaves the
    // stored size to be corrected once the window is framed.
    constexpr int kAnswerWaitMs = 1000;
    QDeadlineTimer deadline(kAnswerWaitMs);
    do {
        const QList<quint32> e = property(c, win, extents, XCB_ATOM_CARDINAL, 4);
        if (e.size() == 4) { // left, right, top, bottom
            // No frame is wider than this; a larger answer would only make the window vanish.
            const auto side = [](quint32 v) { return int(std::min<quint32>(v, 1000)); };
            return QMargins(side(e[0]), side(e[2]), side(e[1]), side(e[3]));
        }
        QThread::msleep(2);
    } while (!deadline.hasExpired());
    return {};
}

} // namespace

#endif

QMargins newWindowFrame()
{
    static std::optional<QMargins> known;
    if (!known) {
        QWindow probe;
        probe.create();
        known = probe.frameMargins();
#ifdef KYT_ASK_X11_FRAME
        if (known->isNull())
            known = requestedFrame(&probe);
#endif
    }
    return *known;
}

} // namespace platform
