// A driver the end-to-end test preloads into the real program. The program runs offscreen, so no
// outside tool can reach its window: this library, loaded into the same process, takes commands
// from the test over a loopback socket and carries them out as a user would, with real mouse and
// key events on the program's own widgets, found by their object names.
//
// Protocol: one command per line, its fields separated by tabs and percent-encoded; one answer
// line per command, "ok" or "fail", then a tab and a percent-encoded text. Commands:
// A <widget> is an object name, or a window's and a control's joined by "/" (FormX/Memo1).
//   click   <widget>                    a left click in the widget's middle
//   type    <widget> <text>             a click into the edit, End, then the text key by key
//   cell    <grid> <column> <row>       a click on a cell of a table view (row 0: first data row)
//   celltext <grid> <column> <row>      the cell's shown text
//   text    <widget>                    the text a line edit, label, button or combo box shows
//   menu    <item> [<item>...]          the main window's menu bar: the item, then its submenus
//   answer  <button>                    the next modal box is answered by clicking its button
//   boxes                               title and text of every modal box seen so far
//   title   <widget>                    the title of the shown window the widget lies in
// The driver starts only when KYT_WINDOW_DRIVER_PORT names the test's port on 127.0.0.1.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

namespace {

QString fieldText(const QByteArray &field)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(field));
}

struct Failure {
    QString text;
};

// The one widget with this object name; shown ones win over hidden ones. "Window/name" looks only
// within the window so named (two windows may each have a control of one name).
QWidget *widgetNamed(const QString &name, QWidget *within = nullptr)
{
    if (const qsizetype slash = name.indexOf(QLatin1Char('/')); slash > 0 && !within)
        return widgetNamed(name.mid(slash + 1), widgetNamed(name.left(slash)));
    QWidget *found = nullptr;
    const QWidgetList all = within ? within->findChildren<QWidget *>(name) : QApplication::allWidgets();
    for (QWidget *w : all) {
        if (w->objectName() != name)
            continue;
        if (!found || (w->isVisible() && !found->isVisible()))
            found = w;
    }
    if (!found)
        throw Failure{QStringLiteral("no widget named ") + name};
    return found;
}

QWidget *shownWidget(const QString &name)
{
    QWidget *w = widgetNamed(name);
    if (!w->isVisible())
        throw Failure{name + QStringLiteral(" is not shown")};
    if (!w->isEnabled())
        throw Failure{name + QStringLiteral(" is disabled")};
    return w;
}

QString shownText(QWidget *w)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        return p->toPlainText();
    throw Failure{w->objectName() + QStringLiteral(" shows no text")};
}

int number(const QByteArray &field)
{
    bool ok = false;
    const int n = field.toInt(&ok);
    if (!ok)
        throw Failure{QStringLiteral("not a number: ") + QString::fromLatin1(field)};
    return n;
}

QModelIndex cellOf(const QList<QByteArray> &fields)
{
    if (fields.size() != 4)
        throw Failure{QStringLiteral("wants a grid, a column and a row")};
    auto *grid = qobject_cast<QTableView *>(widgetNamed(fieldText(fields[1])));
    if (!grid || !grid->model())
        throw Failure{fieldText(fields[1]) + QStringLiteral(" is no table view")};
    const QModelIndex index = grid->model()->index(number(fields[3]), number(fields[2]));
    if (!index.isValid())
        throw Failure{QStringLiteral("no such cell")};
    return index;
}

QAction *menuItem(const QList<QAction *> &items, const QString &name)
{
    for (QAction *a : items)
        if (a->objectName() == name || (a->menu() && a->menu()->objectName() == name)) {
            if (!a->isVisible() || !a->isEnabled())
                throw Failure{QStringLiteral("menu item ") + name + QStringLiteral(" is hidden or disabled")};
            return a;
        }
    throw Failure{QStringLiteral("no menu item ") + name};
}

bool waitShown(QWidget *w)
{
    return QTest::qWaitFor([w] { return w->isVisible(); }, 3000);
}

// Clicks through the menu bar of the shown main window, as a user opens menus and picks an item.
void chooseFromMenuBar(const QStringList &path)
{
    QMenuBar *bar = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<QMainWindow *>(w); main && main->isVisible())
            bar = main->menuBar();
    if (!bar || path.isEmpty())
        throw Failure{QStringLiteral("no menu bar")};
    QAction *item = menuItem(bar->actions(), path.first());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(item).center());
    for (const QString &name : path.mid(1)) {
        QMenu *menu = item->menu();
        if (!menu || !waitShown(menu))
            throw Failure{QStringLiteral("the menu did not open before ") + name};
        item = menuItem(menu->actions(), name);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }
}

class Driver : public QObject {
public:
    explicit Driver(quint16 port) : QObject(qApp)
    {
        connect(&m_socket, &QTcpSocket::readyRead, this, &Driver::readCommands);
        connect(&m_socket, &QTcpSocket::connected, this, [this] {
            m_socket.write("hello\t" + QByteArray::number(QCoreApplication::applicationPid()) + '\n');
        });
        m_socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
        m_boxes.setInterval(20);
        connect(&m_boxes, &QTimer::timeout, this, &Driver::watchBoxes);
        m_boxes.start();
    }

private:
    // Lines are only collected here: a command may open a modal box, whose own event loop must
    // still bring in the next command (the socket does not report new data while its handler runs).
    void readCommands()
    {
        while (m_socket.canReadLine()) {
            m_pending << m_socket.readLine().trimmed();
            QTimer::singleShot(0, this, &Driver::runNext);
        }
    }

    void runNext()
    {
        if (m_pending.isEmpty())
            return;
        const QByteArray line = m_pending.takeFirst();
        QByteArray answer;
        try {
            answer = "ok\t" + run(line.split('\t')).toUtf8().toPercentEncoding();
        } catch (const Failure &f) {
            answer = "fail\t" + f.text.toUtf8().toPercentEncoding();
        }
        m_socket.write(answer + '\n');
        m_socket.flush();
    }

    QString run(const QList<QByteArray> &fields)
    {
        const QByteArray command = fields.value(0);
        const QString name = fieldText(fields.value(1));
        if (command == "click") {
            QWidget *w = shownWidget(name);
            QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        } else if (command == "type") {
            QWidget *w = shownWidget(name);
            if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->lineEdit())
                w = combo->lineEdit();
            QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
            QTest::keyClick(w, Qt::Key_End);
            QTest::keyClicks(w, fieldText(fields.value(2)));
        } else if (command == "cell") {
            const QModelIndex index = cellOf(fields);
            auto *grid = static_cast<QTableView *>(shownWidget(name));
            grid->scrollTo(index);
            const QRect r = grid->visualRect(index);
            if (r.isEmpty() || !grid->viewport()->rect().contains(r.center()))
                throw Failure{QStringLiteral("the cell is not on screen")};
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
        } else if (command == "celltext") {
            return cellOf(fields).data().toString();
        } else if (command == "text") {
            return shownText(widgetNamed(name));
        } else if (command == "menu") {
            QStringList path;
            for (const QByteArray &f : fields.mid(1))
                path << fieldText(f);
            chooseFromMenuBar(path);
        } else if (command == "answer") {
            m_answerWith = name;
        } else if (command == "boxes") {
            return m_seen.join(QLatin1Char('\n'));
        } else if (command == "title") {
            QWidget *w = widgetNamed(name)->window();
            if (!w->isVisible())
                throw Failure{name + QStringLiteral("'s window is not shown")};
            return w->windowTitle();
        } else {
            throw Failure{QStringLiteral("unknown command ") + QString::fromLatin1(command)};
        }
        return {};
    }

    // Every modal box is recorded; the armed answer clicks its button, and a box nobody answers
    // is closed after a while so the program never waits for good.
    void watchBoxes()
    {
        QWidget *box = QApplication::activeModalWidget();
        if (box != m_box) {
            m_box = box;
            m_shownFor = 0;
            if (!box)
                return;
            QStringList texts{box->windowTitle()};
            for (QLineEdit *e : box->findChildren<QLineEdit *>())
                texts << e->text();
            for (QLabel *l : box->findChildren<QLabel *>()) {
                if (l->objectName() == QLatin1String("LabelReason")) {
                    // The message box's lines below its one-line field belong to its text.
                    if (l->isVisible() && texts.size() > 1)
                        texts[1] += QLatin1Char('\n') + l->text();
                    continue;
                }
                texts << l->text();
            }
            m_seen << texts.join(QLatin1Char('|'));
        }
        if (!box || !box->isVisible())
            return;
        ++m_shownFor;
        if (!m_answerWith.isEmpty()) {
            const QString button = std::exchange(m_answerWith, QString());
            try {
                QWidget *b = widgetNamed(button, box);
                QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
            } catch (const Failure &f) {
                m_seen << f.text;
            }
        } else if (m_shownFor * m_boxes.interval() > 5000) {
            m_seen << QStringLiteral("closed unanswered");
            box->close();
        }
    }

    QTcpSocket m_socket;
    QList<QByteArray> m_pending;
    QTimer m_boxes;
    QPointer<QWidget> m_box;
    int m_shownFor = 0;
    QString m_answerWith;
    QStringList m_seen;
};

void startDriver()
{
    bool ok = false;
    const quint16 port = quint16(qEnvironmentVariableIntValue("KYT_WINDOW_DRIVER_PORT", &ok));
    // Whatever the program starts itself runs without the driver.
    qunsetenv("KYT_WINDOW_DRIVER_PORT");
    qunsetenv("LD_PRELOAD");
    if (!ok || port == 0)
        return;
    // Once the application object is complete and its loop runs.
    QTimer::singleShot(0, qApp, [port] { new Driver(port); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriver)
