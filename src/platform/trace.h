#pragma once
// A timing trace for the benchmark and soak scripts in bench/. With KYTNUV_TRACE naming a file,
// the program appends one line per event: the steady clock in nanoseconds, the event's name and
// an optional detail. Without it every call is a test of one flag.

#include <QString>

class QEvent;
class QObject;
class QWidget;

namespace platform::trace {

namespace detail {
extern bool on;
}

inline bool enabled()
{
    return detail::on;
}

// Opens the file KYTNUV_TRACE names, once at start.
void initialization();

void event(const char *name, const QString &detail = QString());

// Writes "<name> <text>" whenever the label shows a text it has not painted before, so the
// scripts see each new clock reading reach the screen.
void watchLabelPaints(QWidget *label, const char *name);

// Marks the beginning and the end of a piece of work.
class Span {
public:
    explicit Span(const char *name) : m_name(enabled() ? name : nullptr) { begin(); }
    ~Span() { end(); }
    Span(const Span &) = delete;
    Span &operator=(const Span &) = delete;

private:
    void begin();
    void end();
    const char *m_name;
};

// Called by the application object around every event it hands on: the first exposure of a
// window, each finished frame and each event the message loop spent a millisecond or more on.
class EventTimer {
public:
    EventTimer(QObject *receiver, QEvent *event);
    ~EventTimer();
    EventTimer(const EventTimer &) = delete;
    EventTimer &operator=(const EventTimer &) = delete;

private:
    long long m_start;
    bool m_frame;
    bool m_outermost;
    int m_type;
};

} // namespace platform::trace
