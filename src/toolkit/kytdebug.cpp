/*
 * Builds the test and debugging window and formats the trace lines it shows. The constructor sets
 * up the memo and a context menu with Clear and Save to file, wires the menu actions and buttons
 * to the click handlers, then runs FormCreate to empty the memo and set the title. showdebugline
 * formats a line with debugLine and appends it only while kytmisc::flag_debug is set, then scrolls
 * to the end; Addtomemo appends any line as given. Saving refuses an empty memo with a notice box
 * and otherwise asks for a file name first.
 */
#include "kytdebug.h"

#include "application.h"
#include "kytdialog.h"
#include "kytmisc.h"
#include "textfile.h"
#include "tracememo.h"
#include "widgets.h"

#include <QMenu>
#include <QScrollBar>

namespace kytdebug {

TFormDebug *FormDebug = nullptr;

QString debugLine(const QString &source, const QString &text, const QString &time)
{
    // The cut is at the first line feed, so a carriage return before it stays in the result;
    // showdebugline removes it.
    const qsizetype lf = text.indexOf(QLatin1Char('\n'));
    // The source gets six spaces and is cut to 12 characters: "Serial" becomes exactly 12, "CAT"
    // only 9, and "LongSourceName" is cut to "LongSourceNa".
    return (source + QStringLiteral("      ")).left(12) + QStringLiteral(": ") + time + QLatin1Char(' ')
        + (lf < 0 ? text : text.left(lf));
}

TFormDebug::TFormDebug(QWidget *parent)
    : QMainWindow(parent), SaveDialog1(platform::FileDialogRequest::Save,
                                        QStringLiteral("Text files|*.txt|All files|*.*"))
{
    setupUi(this);
    move(0, 0);
    platform::boundTraceMemo(Memo11);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Clear1 = PopupMenu1->addAction(QStringLiteral("Clear"));
    Clear1->setObjectName(QStringLiteral("Clear1"));
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    Savetofile1 = PopupMenu1->addAction(QStringLiteral("Save to file"));
    Savetofile1->setObjectName(QStringLiteral("Savetofile1"));
    Memo11->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the requested position in viewport coordinates, so it is mapped to the
    // screen from the viewport, not from the memo.
    platform::connectGuarded(Memo11, &QWidget::customContextMenuRequested, this,
                             [this](const QPoint &pos) { PopupMenu1->popup(Memo11->viewport()->mapToGlobal(pos)); });

    // The menu's Hide and SpeedButton1 both close the window; Save to file and SpeedButton3 share
    // one handler too.
    platform::connectGuarded(Hide1, &QAction::triggered, this, &TFormDebug::Hide1Click);
    platform::connectGuarded(SpeedButton1, &QPushButton::clicked, this, &TFormDebug::Hide1Click);
    platform::connectGuarded(Debugsettings1, &QAction::triggered, this, &TFormDebug::Debugsettings1Click);
    platform::connectGuarded(Clear1, &QAction::triggered, this, &TFormDebug::Clear1Click);
    platform::connectGuarded(Savetofile1, &QAction::triggered, this, &TFormDebug::Savetofile1Click);
    platform::connectGuarded(SpeedButton3, &QPushButton::clicked, this, &TFormDebug::Savetofile1Click);
    // "Reset" and "Reset colours" of "Test options" have no action.

    FormCreate();
}

void TFormDebug::FormCreate()
{
    Memo11->clear();
    setWindowTitle(QStringLiteral("KYTNuv: test and debugging 0.4.4"));
}

// The focus is cleared before the base class handles the activation.
bool TFormDebug::event(QEvent *event)
{
    // No control holds the focus when the window comes to the front.
    if (event->type() == QEvent::WindowActivate)
        platform::clearFocusedControl(this);
    return QMainWindow::event(event);
}

void TFormDebug::showEvent(QShowEvent *event)
{
    // The memo's fixed-pitch font is set when the window is first shown: set at start, it would
    // load a typeface that runs which never show the window do not use.
    if (!m_memoFontSet) {
        // Set first, so every later showing leaves the font as the operator may have found it.
        m_memoFontSet = true;
        QFont font = Memo11->font(); // keeps what the trace memo set up
        font.setFamilies({QStringLiteral("Courier New")});
        font.setPointSize(9);
        Memo11->setFont(font);
    }
    QMainWindow::showEvent(event);
}

void TFormDebug::Hide1Click()
{
    close();
}

void TFormDebug::Debugsettings1Click()
{
    emit settingsRequested();
}

void TFormDebug::Clear1Click()
{
    Memo11->clear();
}

void TFormDebug::Savetofile1Click()
{
    const QStringList lines = platform::memoLines(Memo11);
    // An empty memo gives a notice and no file dialog.
    if (lines.isEmpty()) {
        kytdialog::AskQuestion(kytmisc::Errorstring, QStringLiteral("Nothing to save"), true, platform::clWindow);
        return;
    }
    // Both are set again at every save, so the dialog always opens in kytmisc::Dirfiles with a new
    // default name ending in " Debug.txt".
    SaveDialog1.initialDir = kytmisc::Dirfiles;
    SaveDialog1.fileName = kytmisc::mycallForFileName() + QLatin1Char(' ')
        + kytmisc::Msc_makedatestring(QLatin1Char('-')) + QStringLiteral(" Debug.txt");
    // A cancelled dialog writes nothing.
    if (!SaveDialog1.execute())
        return;
    platform::saveLinesToFile(SaveDialog1.fileName, lines);
}

void TFormDebug::showdebugline(const QString &source, const QString &text)
{
    // With debug off nothing is formatted or added.
    if (!kytmisc::flag_debug)
        return;
    QString line = debugLine(source, text, kytmisc::Msc_maketimestring());
    // The memo would turn a carriage return left before the cut into a second, empty line.
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    platform::appendTraceLine(Memo11, line);
    // Pinned to the bottom after each line so the newest line is in view.
    QScrollBar *bar = Memo11->verticalScrollBar();
    bar->setValue(bar->maximum());
}

void TFormDebug::Addtomemo(const QString &line2add)
{
    // Neither the debug switch nor debugLine's formatting applies here.
    platform::appendTraceLine(Memo11, line2add);
}

} // namespace kytdebug
