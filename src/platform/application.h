#pragma once
// The application object: Qt's QApplication with a safety net. An exception that escapes an event
// handler is shown in the default error box and the program runs on.

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

namespace platform {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    QString helpFile() const { return m_helpFile; }
    void setHelpFile(const QString &name) { m_helpFile = name; }

private:
    QString m_helpFile;
};

// Text of an exception as the error box shows it.
QString errorText(const std::exception &e);
QString errorText(std::exception_ptr e);

// The default error box: a message box with the error's text. While one is open, a further error
// is not shown in a second box. Tests may replace what it does.
void showErrorBox(const QString &text);
void setErrorBoxHandler(std::function<void(const QString &)> handler);

// Runs fn; an exception it raises goes to the default error box instead of the caller.
// Returns false when fn raised.
bool runGuarded(const std::function<void()> &fn);

// Connects a signal to a handler whose exceptions are caught in the handler's own frame and go to
// the default error box: nothing unwinds through Qt's signal and event frames. Every connection to
// the program's own handlers goes through one of these.
template <typename Sender, typename Signal, typename Receiver, typename R, typename... Args>
QMetaObject::Connection connectGuarded(Sender *sender, Signal signal, Receiver *receiver,
                                       R (Receiver::*handler)(Args...),
                                       Qt::ConnectionType type = Qt::AutoConnection)
{
    return QObject::connect(
        sender, signal, receiver,
        [receiver, handler](Args... args) { runGuarded([&] { (receiver->*handler)(args...); }); }, type);
}

namespace detail {
template <typename T> struct CallArgs : CallArgs<decltype(&T::operator())> {};
template <typename C, typename R, typename... Args> struct CallArgs<R (C::*)(Args...) const> {
    template <typename Fn> static auto wrap(Fn fn)
    {
        return [fn = std::move(fn)](Args... args) { runGuarded([&] { fn(args...); }); };
    }
};
template <typename C, typename R, typename... Args> struct CallArgs<R (C::*)(Args...)> {
    template <typename Fn> static auto wrap(Fn fn)
    {
        return [fn = std::move(fn)](Args... args) mutable { runGuarded([&] { fn(args...); }); };
    }
};
} // namespace detail

// The same for a lambda (not a generic one) run in the context of an object.
template <typename Sender, typename Signal, typename Fn>
QMetaObject::Connection connectGuarded(Sender *sender, Signal signal, const QObject *context, Fn fn,
                                       Qt::ConnectionType type = Qt::AutoConnection)
{
    return QObject::connect(sender, signal, context, detail::CallArgs<Fn>::wrap(std::move(fn)), type);
}

} // namespace platform

namespace platform {

// A write past the system's file-size limit fails with "File too large" and is reported like any
// failed write, instead of ending the program by its signal. Called once, first thing at start.
void ignoreFileSizeLimitSignal();

// Ends the program: leaves the message loop. Tests replace it to see that it was asked for.
void terminateApplication();
void setTerminateHandler(std::function<void()> handler);

} // namespace platform
