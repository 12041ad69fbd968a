#pragma once
// Keeping a window that was placed from stored bounds within sight.

#include <QList>
#include <QRect>

namespace platform {

// The place for a window with the outer bounds `outer` given the screens' available areas: the
// same bounds when any part of them lies on a screen, else the bounds moved (not resized) onto
// the nearest screen, as far as they fit there from its top left.
QRect ontoNearestScreen(const QRect &outer, const QList<QRect> &screens);

// The same over the screens the system has now.
QRect ontoNearestScreen(const QRect &outer);

} // namespace platform
