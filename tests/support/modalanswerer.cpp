#include "modalanswerer.h"

#include "colors.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace testsupport {

namespace {

// The program's message box, known by its class and its parts by their names, as a user knows them
// by sight: the answerer needs none of the program's units, so tests of the lowest layers link small.
struct UserBox {
    QLineEdit *field = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
};

UserBox userBox(QWidget *modal)
{
    if (!modal->inherits("kytdialog::TFormUserdialog"))
        return {};
    return {modal->findChild<QLineEdit *>(QStringLiteral("EdUsername")),
            modal->findChild<QPushButton *>(QStringLiteral("Btnok")),
            modal->findChild<QPushButton *>(QStringLiteral("BitBtn1"))};
}

} // namespace

ModalAnswerer::ModalAnswerer(Button button, QObject *parent) : QObject(parent), m_button(button)
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    m_timer.start();
}

ModalAnswerer::~ModalAnswerer() = default;

void ModalAnswerer::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || modal->property("kytAnswered").toBool())
        return;
    modal->setProperty("kytAnswered", true);
    SeenBox seen;
    seen.title = modal->windowTitle();
    const UserBox box = userBox(modal);
    if (box.field) {
        seen.text = box.field->text();
        if (const auto *reason = modal->findChild<QLabel *>(QStringLiteral("LabelReason")); reason && reason->isVisible())
            seen.text += QLatin1Char('\n') + reason->text();
        seen.fieldEnabled = box.field->isEnabled();
        seen.fieldAlignment = box.field->alignment();
        seen.fieldColor = platform::widgetColor(box.field);
        if (m_type && box.field->isEnabled())
            box.field->setText(m_typed);
    } else if (auto *mb = qobject_cast<QMessageBox *>(modal)) {
        seen.text = mb->text();
    }
    m_seen << seen;
    if (m_onShown)
        m_onShown();
    auto *dialog = qobject_cast<QDialog *>(modal);
    switch (m_button) {
    case Ok:
        if (box.ok)
            box.ok->click();
        else if (dialog)
            dialog->accept();
        break;
    case Cancel:
        if (box.cancel)
            box.cancel->click();
        else if (dialog)
            dialog->reject();
        break;
    case CloseBox:
        modal->close();
        break;
    }
    modal->setProperty("kytAnswered", false);
}

void installModalWatchdog()
{
    static QTimer timer;
    static QPointer<QWidget> watched;
    static int ticks = 0;
    timer.setInterval(100);
    QObject::connect(&timer, &QTimer::timeout, [] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal != watched) {
            watched = modal;
            ticks = 0;
            return;
        }
        if (modal && modal->isVisible() && ++ticks > 30) {
            // A box nobody answered fails the test that left it open (the list of warnings that
            // fail is kept only for the running test function, so it is set here, each time).
            QTest::failOnWarning(QRegularExpression(QStringLiteral("^Unanswered modal box closed by the watchdog: ")));
            const UserBox box = userBox(modal);
            const auto *mb = qobject_cast<QMessageBox *>(modal);
            const QString text = box.field ? box.field->text() : mb ? mb->text() : QString();
            qWarning("Unanswered modal box closed by the watchdog: %s \"%s\"", qPrintable(modal->windowTitle()),
                     qPrintable(text));
            if (auto *d = qobject_cast<QDialog *>(modal))
                d->reject();
            else
                modal->close();
            ticks = 0;
        }
    });
    timer.start();
}

QStringList &errorBoxes()
{
    static QStringList boxes;
    return boxes;
}

} // namespace testsupport
