#include "modalanswerer.h"

#include "colors.h"
#include "kytdialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace testsupport {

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
    if (auto *box = qobject_cast<kytdialog::TFormUserdialog *>(modal)) {
        seen.text = box->EdUsername->text();
        seen.fieldEnabled = box->EdUsername->isEnabled();
        seen.fieldAlignment = box->EdUsername->alignment();
        seen.fieldColor = platform::widgetColor(box->EdUsername);
        if (m_type && box->EdUsername->isEnabled())
            box->EdUsername->setText(m_typed);
    } else if (auto *mb = qobject_cast<QMessageBox *>(modal)) {
        seen.text = mb->text();
    }
    m_seen << seen;
    if (m_onShown)
        m_onShown();
    auto *dialog = qobject_cast<QDialog *>(modal);
    switch (m_button) {
    case Ok:
        if (auto *box = qobject_cast<kytdialog::TFormUserdialog *>(modal))
            box->Btnok->click();
        else if (dialog)
            dialog->accept();
        break;
    case Cancel:
        if (auto *box = qobject_cast<kytdialog::TFormUserdialog *>(modal))
            box->BitBtn1->click();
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
            qWarning("Unanswered modal box closed by the watchdog: %s", qPrintable(modal->windowTitle()));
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
