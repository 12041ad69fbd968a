#pragma once
// Chooses menu items as the operator does: opens the menu with a click, walks into submenus and
// clicks the item in the opened menu. Fails the test when a caption is not found or a menu does
// not open.

#include <QStringList>

class QMenu;
class QMenuBar;
class QWidget;

namespace testsupport {

// Chooses the item reached by the captions from the menu bar, e.g. {"Test", "Edit", "Edit ..."};
// a single caption clicks an item of the bar itself. True when the item was found and clicked.
bool chooseFromMenuBar(QMenuBar *bar, const QStringList &captions);
// Chooses an item of a pop-up menu that is already open (or opens it at the widget's centre when
// it is not), walking into submenus by caption.
bool chooseFromMenu(QMenu *menu, const QStringList &captions);
// Right-clicks the widget at its centre (or at pos when given) and returns the pop-up menu that
// opened, or nullptr.
QMenu *openContextMenu(QWidget *w);

} // namespace testsupport
