/*
 * Clicks through menus as a user does. chooseFromMenuBar clicks a bar item and, when it owns a
 * menu, hands the remaining captions to chooseFromMenu, which clicks one caption per menu level
 * and recurses into submenus. Items match by their visible text. A caption that is not found logs
 * a warning and makes the call return false. openContextMenu sends a context-menu event and waits
 * for the pop-up that opens.
 */
#include "menuclicks.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace testsupport {

namespace {

// Hidden items and separators never match, so a caption shared with a hidden item still finds the
// visible one.
QAction *findAction(const QList<QAction *> &actions, const QString &caption)
{
    for (QAction *a : actions)
        if (a->isVisible() && !a->isSeparator() && a->text() == caption)
            return a;
    qWarning("Menu item not found: %s", qPrintable(caption));
    return nullptr;
}

bool waitVisible(QWidget *w)
{
    // Lets events run while polling, up to 3 s, because a menu opened by a click shows only after
    // the event loop runs.
    return QTest::qWaitFor([w] { return w->isVisible(); }, 3000);
}

} // namespace

bool chooseFromMenu(QMenu *menu, const QStringList &captions)
{
    if (!menu || captions.isEmpty() || !waitVisible(menu))
        return false;
    QAction *a = findAction(menu->actions(), captions.first());
    // A disabled item counts as not chosen.
    if (!a || !a->isEnabled())
        return false;
    const QPoint at = menu->actionGeometry(a).center();
    // A submenu item is hovered and clicked so its submenu opens. When its caption is the last
    // one, the recursion gets an empty list and returns false, so the path must end on a plain
    // item.
    if (a->menu()) {
        QTest::mouseMove(menu, at);
        QTest::mouseClick(menu, Qt::LeftButton, {}, at);
        return chooseFromMenu(a->menu(), captions.mid(1));
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, at);
    return true;
}

bool chooseFromMenuBar(QMenuBar *bar, const QStringList &captions)
{
    if (!bar || captions.isEmpty())
        return false;
    QAction *a = findAction(bar->actions(), captions.first());
    if (!a)
        return false;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(a).center());
    // An item without a menu counts as chosen, and any further captions are ignored.
    if (!a->menu())
        return true;
    return chooseFromMenu(a->menu(), captions.mid(1));
}

QMenu *openContextMenu(QWidget *w)
{
    const QPoint pos = w->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, w->mapToGlobal(pos));
    QApplication::sendEvent(w, &event);
    QMenu *menu = nullptr;
    (void)QTest::qWaitFor([&menu] {
        menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        return menu != nullptr;
    }, 3000);
    return menu;
}

} // namespace testsupport
