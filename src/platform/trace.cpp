/*
 * Appends timestamped trace lines to the file named by KYTNUV_TRACE, each as steady-clock
 * nanoseconds, a name and an optional detail. initialization opens the file and sets detail::on,
 * which gates event and watchLabelPaints. EventTimer wraps the handling of one event: it tracks
 * nesting depth, writes the first window exposure, and on destruction writes frame times and
 * outermost events that took at least a millisecond. LabelWatcher writes a label's text when a
 * paint shows new text.
 */
#include "trace.h"

#include <QEvent>
#include <QLabel>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdio>

namespace platform::trace {

namespace detail {
// True only once the trace file has been opened.
bool on = false;
}

namespace {

std::FILE *file = nullptr;
// Counts live EventTimers, so only the outermost one reports busy time.
int depth = 0;
// Set once, at the first exposed window; frame lines are written only after it.
bool exposed = false;

long long now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void write(long long at, const char *name, const QString &detail)
{
    if (!file)
        return;
    if (detail.isEmpty())
        std::fprintf(file, "%lld %s\n", at, name);
    else
        std::fprintf(file, "%lld %s %s\n", at, name, detail.toUtf8().constData());
    // Flushed on every line so the file holds each entry as soon as it is written.
    std::fflush(file);
}

bool isWindow(QObject *o)
{
    if (o->isWindowType())
        return true;
    return o->isWidgetType() && static_cast<QWidget *>(o)->isWindow();
}

class LabelWatcher : public QObject {
public:
    // Parented to the label, so it is deleted along with it.
    LabelWatcher(QWidget *label, const char *name) : QObject(label), m_name(name) {}

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            // Repaints showing the same text write nothing.
            if (auto *label = qobject_cast<QLabel *>(watched); label && label->text() != m_last) {
                m_last = label->text();
                write(now(), m_name, m_last);
            }
        }
        // Returns false so the label still receives the event.
        return false;
    }

private:
    const char *m_name;
    QString m_last;
};

} // namespace

void initialization()
{
    const QByteArray path = qgetenv("KYTNUV_TRACE");
    // A second call does nothing once the file is open.
    if (path.isEmpty() || file)
        return;
    file = std::fopen(path.constData(), "a");
    detail::on = file != nullptr;
}

void event(const char *name, const QString &detail)
{
    if (detail::on)
        write(now(), name, detail);
}

void watchLabelPaints(QWidget *label, const char *name)
{
    if (detail::on && label)
        label->installEventFilter(new LabelWatcher(label, name));
}

void Span::begin()
{
    if (m_name)
        write(now(), m_name, QStringLiteral("begin"));
}

void Span::end()
{
    if (m_name)
        write(now(), m_name, QStringLiteral("end"));
}

EventTimer::EventTimer(QObject *receiver, QEvent *event)
    : m_start(now()),
      m_frame((event->type() == QEvent::Expose || event->type() == QEvent::UpdateRequest) && isWindow(receiver)),
      m_outermost(depth == 0), m_type(event->type())
{
    ++depth;
    if (!exposed && m_type == QEvent::Expose && receiver->isWindowType()
        && static_cast<QWindow *>(receiver)->isExposed()) {
        exposed = true;
        write(m_start, "exposed", QString());
    }
}

EventTimer::~EventTimer()
{
    --depth;
    const long long end = now();
    if (m_frame && exposed)
        write(end, "frame", QString::number((end - m_start) / 1000));
    // 1,000,000 ns is one millisecond; the detail adds the event's type number after the
    // microseconds.
    if (m_outermost && end - m_start >= 1000000)
        write(end, "busy", QStringLiteral("%1 %2").arg((end - m_start) / 1000).arg(m_type));
}

} // namespace platform::trace
