#pragma once
// Placing a window from stored bounds so that the operator can reach it.

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

namespace platform {

// A window's outer bounds as a file stores them: any values, including ones whose sum does not fit
// an int (a QRect cannot hold those).
struct StoredBounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The outer bounds for a window stored as `stored`, given the screens' available areas and the
// window's smallest outer size. The screens together are one desktop: a window stays as it was
// left while its size need not be cut to fit within the screens together (a window that cannot be
// smaller is not cut) and its title bar can be grabbed on them (its top edge on a screen, and at
// least kInReach pixels of the width of its top kInReach rows on screens), across screens and
// partly off them as well. A stored size below the smallest one is raised to it and the window
// judged at that size, as one stored at it; only where that growth takes its far edge past the
// desktop's is it first moved back, as far as that needs: its far edge onto the desktop's, or its
// near edge onto the desktop's where it is larger than the desktop. Otherwise it goes to the
// screen the stored frame overlaps most, or to the nearest one when it overlaps none, is cut to
// that screen (never below `minimum`) and moved the least way that puts it wholly on it; across or
// down, where it cannot be that small, its left or top edge goes on the screen's, or back as far as
// keeps its far edge on the desktop where the screens before it have room.
QRect placeInReach(const StoredBounds &stored, const QList<QRect> &screens, QSize minimum);

// The same over the screens the system has now.
QRect placeInReach(const StoredBounds &stored, QSize minimum);

// How much of a window's title bar, across and down, must be on the screens for it to be grabbed.
constexpr int kInReach = 100;

// The frame the system gives a new window, asked once: a window that is never shown is created
// for it. Most systems know a window's frame as soon as the window exists; an X11 window manager
// frames a window only when it is shown, so it is asked what frame it would give
// (_NET_REQUEST_FRAME_EXTENTS) and its answer waited for a short while. No frame where neither
// tells.
QMargins newWindowFrame();

} // namespace platform
