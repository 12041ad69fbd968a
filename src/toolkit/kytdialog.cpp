/*
 * Runs one shared modal question or notice box and stores what it was answered. createForm builds
 * the box once as a child of the main window and queues the pending folder reports to be shown
 * after control returns to the event loop; AskQuestion builds the box without a parent if
 * createForm has not run, refuses while the box is already showing, fills title and field, grows
 * the box for a notice's further lines, runs it and keeps the trimmed field text in
 * Answer2quesrion. The box's picture is drawn at its first showing.
 */
#include "kytdialog.h"

#include "application.h"
#include "kytmisc.h"
#include "widgets.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTimer>

namespace kytdialog {

TFormUserdialog *FormUserdialog = nullptr;
// Set after every AskQuestion run that shows the box, accepted or not.
QString Answer2quesrion;

// A mast with its radiating waves at dusk.
QPixmap decorativePicture()
{
    QPixmap pm(222, 285);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 285);
    sky.setColorAt(0.0, QColor(18, 32, 74));
    sky.setColorAt(0.7, QColor(230, 120, 60));
    sky.setColorAt(1.0, QColor(250, 200, 110));
    p.fillRect(pm.rect(), sky);
    QPainterPath hills;
    hills.moveTo(0, 285);
    hills.cubicTo(60, 215, 120, 260, 222, 220);
    hills.lineTo(222, 285);
    hills.closeSubpath();
    p.fillPath(hills, QColor(30, 50, 30));
    p.setPen(QPen(QColor(20, 20, 20), 3));
    p.drawLine(111, 245, 111, 90);
    p.drawLine(111, 110, 85, 245);
    p.drawLine(111, 110, 137, 245);
    p.setPen(QPen(QColor(255, 240, 200, 200), 2));
    // Arcs around the mast top at (111, 90), radii 20, 40, 60 and 80; Qt measures angles in
    // sixteenths of a degree, so each arc starts at 30 degrees and spans 120, up to 150.
    for (int r = 20; r <= 80; r += 20)
        p.drawArc(QRectF(111 - r, 90 - r, 2 * r, 2 * r), 30 * 16, 120 * 16);
    return pm;
}

TFormUserdialog::TFormUserdialog(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The picture fills the upper 285 of the 340 pixels; AskQuestion changes this height to fit
    // LabelReason.
    setFixedSize(222, 340);
    LabelReason = new QLabel(this);
    LabelReason->setObjectName(QStringLiteral("LabelReason"));
    LabelReason->setWordWrap(true);
    LabelReason->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Plain text, so a reason holding markup characters shows them as they are.
    LabelReason->setTextFormat(Qt::PlainText);
    LabelReason->hide();
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, platform::toQColor(platform::clBtnFace));
    setPalette(pal);
    // Only Btnok makes AskQuestion return true.
    connect(Btnok, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

void TFormUserdialog::FormCreate()
{
    // Centred on the main window as it stands now; the box keeps that place for later calls.
    if (QWidget *main = parentWidget()) {
        const QRect g = main->frameGeometry();
        // For a main window at left 100 and 800 wide, a 222-wide box goes to 100 + (800 - 222) / 2
        // = 389; the clamp keeps it off negative coordinates. A box without a parent is not moved.
        const int left = std::max(0, g.left() + (g.width() - width()) / 2);
        const int top = std::max(0, g.top() + (g.height() - height()) / 2);
        move(left, top);
    }
}

void TFormUserdialog::showEvent(QShowEvent *event)
{
    // Painted at the first showing: most runs never open the box.
    if (Image1->pixmap().isNull())
        Image1->setPixmap(decorativePicture());
    QDialog::showEvent(event);
    FormActivate();
}

void TFormUserdialog::FormActivate()
{
    // No control holds the focus when the box opens.
    platform::clearFocusedControl(this);
}

void createForm(QWidget *mainWindow)
{
    if (!FormUserdialog)
        FormUserdialog = new TFormUserdialog(mainWindow);
    // Each report gets its own notice; exec blocks, so each waits until the one before it is
    // closed.
    const QStringList reports = kytmisc::takePendingFolderReports();
    if (!reports.isEmpty()) {
        QTimer::singleShot(0, [reports] {
            for (const QString &text : reports)
                platform::runGuarded([&text] { AskQuestion(kytmisc::Errorstring, text, false, kytmisc::clError); });
        });
    }
}

bool AskQuestion(const QString &Question, const QString &prompt, bool FEnable, platform::TColor Fcolour)
{
    if (!FormUserdialog)
        createForm(nullptr);
    TFormUserdialog *box = FormUserdialog;
    // A call while the box is open, as from within another question's run, returns false without
    // asking.
    if (box->isVisible())
        return false;
    box->setWindowTitle(Question);
    // The field holds one line; a notice's further lines (the system's reason for an error) go
    // below it, and the box grows to show them.
    const qsizetype lineEnd = FEnable ? -1 : prompt.indexOf(QLatin1Char('\n'));
    box->EdUsername->setText(lineEnd < 0 ? prompt : prompt.left(lineEnd));
    if (lineEnd < 0) {
        box->LabelReason->hide();
        // Resets a box grown by an earlier notice.
        box->setFixedSize(222, 340);
    } else {
        constexpr int kMargin = 4;
        box->LabelReason->setText(prompt.mid(lineEnd + 1).left(2000));
        const int height = box->LabelReason->heightForWidth(220 - 2 * kMargin);
        box->LabelReason->setGeometry(1 + kMargin, 340 + kMargin, 220 - 2 * kMargin, height);
        box->LabelReason->show();
        // A 30-pixel reason makes the box 340 + 30 + 8 = 378 high, the label sitting 4 pixels
        // under the picture area, 212 wide.
        box->setFixedSize(222, 340 + height + 2 * kMargin);
    }
    platform::setWidgetColor(box->EdUsername, Fcolour);
    box->EdUsername->setAlignment(FEnable ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
    box->EdUsername->setEnabled(FEnable);
    // An empty notice shows the title in the field instead.
    if (!FEnable && prompt.isEmpty())
        box->EdUsername->setText(Question);
    const bool ok = box->exec() == QDialog::Accepted;
    Answer2quesrion = kytmisc::Trim(box->EdUsername->text());
    return ok;
}

} // namespace kytdialog
