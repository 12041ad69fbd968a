#pragma once
// What a user does with the mouse, for tests: clicking a grid row, opening a pop-up menu and
// choosing an item from it (submenus opened by clicking them, as a user does).

#include "stringgrid.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace testsupport {

// Clicks the cell (col, row) of a shown grid; row 0 is the title row.
inline bool clickGridCell(StringGrid *grid, int col, int row, Qt::MouseButton button = Qt::LeftButton)
{
    const QRect r = grid->cellRect(col, row);
    if (r.isEmpty())
        return false;
    if (row == 0) {
        QWidget *header = grid->horizontalHeader()->viewport();
        QTest::mouseClick(header, button, {}, header->mapFrom(grid, r.center()));
    } else {
        QWidget *vp = grid->viewport();
        QTest::mouseClick(vp, button, {}, vp->mapFrom(grid, r.center()));
    }
    return true;
}

inline bool doubleClickGridCell(StringGrid *grid, int col, int row)
{
    const QRect r = grid->cellRect(col, row);
    if (r.isEmpty() || row == 0)
        return false;
    QWidget *vp = grid->viewport();
    const QPoint at = vp->mapFrom(grid, r.center());
    // A double click is a press and release, then the double-click press and its release.
    QTest::mouseClick(vp, Qt::LeftButton, {}, at);
    QTest::mouseDClick(vp, Qt::LeftButton, {}, at);
    return true;
}

// Asks for the widget's context menu at a point of the widget (the centre when none is given) and
// returns the menu that opened, or nullptr.
inline QMenu *openContextMenu(QWidget *widget, QPoint at = QPoint(-1, -1))
{
    if (at.x() < 0)
        at = widget->rect().center();
    QContextMenuEvent ev(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &ev);
    QApplication::processEvents();
    QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        qWarning("no menu opened");
    return menu;
}

inline QAction *findItem(QMenu *menu, const QString &name)
{
    for (QAction *a : menu->actions())
        if (a->objectName() == name || (a->menu() && a->menu()->objectName() == name))
            return a;
    return nullptr;
}

// Clicks through the opened menu along the items' object names (submenus first); false when an
// item is missing, disabled, or its submenu did not open. Every menu is closed afterwards.
inline bool chooseMenuItem(QMenu *menu, const QStringList &path)
{
    QMenu *current = menu;
    bool ok = current && current->isVisible();
    for (const QString &name : path) {
        if (!ok)
            break;
        QAction *item = findItem(current, name);
        if (!item || !item->isEnabled() || !item->isVisible()) {
            qWarning("menu item %s is missing or disabled", qPrintable(name));
            ok = false;
            break;
        }
        QTest::mouseClick(current, Qt::LeftButton, {}, current->actionGeometry(item).center());
        QApplication::processEvents();
        if (item->menu()) {
            current = item->menu();
            ok = QTest::qWaitFor([current] { return current->isVisible(); }, 2000); // opens after a short delay
            if (!ok)
                qWarning("submenu %s did not open", qPrintable(name));
        }
    }
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<QMenu *>(w); m && m->isVisible())
            m->close();
    return ok;
}

// Clicks an item of a shown window's menu bar by its object name (for a menu, the menu's name),
// then goes on through the menu that opened as chooseMenuItem does.
inline bool chooseMenuBarItem(QMenuBar *bar, const QStringList &path)
{
    if (!bar || path.isEmpty())
        return false;
    QAction *item = nullptr;
    for (QAction *a : bar->actions())
        if (a->objectName() == path.first() || (a->menu() && a->menu()->objectName() == path.first()))
            item = a;
    if (!item || !item->isEnabled() || !item->isVisible()) {
        qWarning("menu bar item %s is missing, hidden or disabled", qPrintable(path.first()));
        return false;
    }
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(item).center());
    QApplication::processEvents();
    if (!item->menu())
        return path.size() == 1;
    QMenu *menu = item->menu();
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) {
        qWarning("menu %s did not open", qPrintable(path.first()));
        return false;
    }
    return chooseMenuItem(menu, path.mid(1));
}

} // namespace testsupport
