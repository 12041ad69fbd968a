/*
 * Catches exceptions that escape Qt's event delivery or a runGuarded call and shows them through
 * showErrorBox. Also holds replaceable hooks for that box and for ending the program. Each hook is
 * a function-local static std::function. When a hook is empty, the real message box or
 * QCoreApplication::exit runs; tests install their own hooks through the setters.
 */
#include "application.h"

#include "trace.h"

#include <QMessageBox>
#include <QScopeGuard>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

namespace platform {

namespace {
std::function<void(const QString &)> &errorBoxHandler()
{
    static std::function<void(const QString &)> handler;
    return handler;
}
} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    trace::initialization();
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        if (trace::enabled()) {
            const trace::EventTimer timed(receiver, event);
            return QApplication::notify(receiver, event);
        }
        return QApplication::notify(receiver, event);
    } catch (...) {
        showErrorBox(errorText(std::current_exception()));
    }
    // After an escaped exception the event counts as handled, and the program runs on.
    return true;
}

QString errorText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

QString errorText(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const std::exception &ex) {
        return errorText(ex);
    } catch (...) {
        // Exceptions not derived from std::exception carry no text, so a fixed one is used.
        return QStringLiteral("Unknown error");
    }
}

void showErrorBox(const QString &text)
{
    // One box at a time: ticks go on while a box is open, so a service that stays down would
    // otherwise stack one more box on every failed refresh.
    static bool open = false;
    if (open)
        return;
    open = true;
    // The guard clears the flag however the box ends, including when a replacement handler throws.
    const QScopeGuard closed([] { open = false; });
    if (errorBoxHandler()) {
        errorBoxHandler()(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("DefaultErrorBox"));
    box.exec();
}

void setErrorBoxHandler(std::function<void(const QString &)> handler)
{
    errorBoxHandler() = std::move(handler);
}

bool runGuarded(const std::function<void()> &fn)
{
    try {
        fn();
        return true;
    } catch (...) {
        showErrorBox(errorText(std::current_exception()));
        return false;
    }
}

} // namespace platform

namespace platform {

namespace {
std::function<void()> &terminateHandler()
{
    static std::function<void()> handler;
    return handler;
}
} // namespace

void ignoreFileSizeLimitSignal()
{
#ifdef Q_OS_UNIX
    // Ignoring SIGXFSZ makes an oversized write fail with an error instead; on other platforms
    // this function does nothing.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

void terminateApplication()
{
    if (terminateHandler()) {
        terminateHandler()();
        return;
    }
    // QCoreApplication::exit(0) makes the running event loop return with code 0.
    QCoreApplication::exit(0);
}

void setTerminateHandler(std::function<void()> handler)
{
    terminateHandler() = std::move(handler);
}

} // namespace platform
