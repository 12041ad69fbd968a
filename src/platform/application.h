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

// The default error box: a message box with the error's text. Tests may replace what it does.
void showErrorBox(const QString &text);
void setErrorBoxHandler(std::function<void(const QString &)> handler);

// Runs fn; an exception it raises goes to the default error box instead of the caller.
// Returns false when fn raised.
bool runGuarded(const std::function<void()> &fn);

} // namespace platform

namespace platform {

// Ends the program: leaves the message loop. Tests replace it to see that it was asked for.
void terminateApplication();
void setTerminateHandler(std::function<void()> handler);

} // namespace platform
