// A plain Qt table window, the yardstick bench/footprint measures the program against. It writes
// the same timing trace as the program (KYTNUV_TRACE): the first exposure and every frame.
//   barewindow [rows per table] [tables]

#include <QApplication>
#include <QMainWindow>
#include <QSplitter>
#include <QTableWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// Null unless KYTNUV_TRACE names a file that opens. While it is null, notify hands every event
// straight on and nothing is written.
std::FILE *traceFile = nullptr;

long long now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class TracedApplication : public QApplication {
public:
    TracedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (!traceFile)
            return QApplication::notify(receiver, event);
        const int type = event->type();
        // Only top-level windows count as frames: a QWindow, or a widget that is itself a window.
        // Expose and UpdateRequest events sent to child widgets are not traced.
        const bool frame = (type == QEvent::Expose || type == QEvent::UpdateRequest)
                           && (receiver->isWindowType()
                               || (receiver->isWidgetType() && static_cast<QWidget *>(receiver)->isWindow()));
        const long long start = now();
        // The exposed line is written once, at the first Expose to a QWindow that reports itself
        // exposed. Frames that come before it are not traced.
        if (!m_exposed && type == QEvent::Expose && receiver->isWindowType()
            && static_cast<QWindow *>(receiver)->isExposed()) {
            m_exposed = true;
            std::fprintf(traceFile, "%lld exposed\n", start);
        }
        // The start time is taken before dispatch, so a frame's time covers all of its handling.
        // It is printed in microseconds, e.g. 2,500,000 ns gives "frame 2500".
        const bool handled = QApplication::notify(receiver, event);
        if (frame && m_exposed) {
            const long long end = now();
            std::fprintf(traceFile, "%lld frame %lld\n", end, (end - start) / 1000);
            // Flushing after each frame puts every line in the file while the window runs, not
            // only at exit.
            std::fflush(traceFile);
        }
        return handled;
    }

private:
    bool m_exposed = false;
};

} // namespace

int main(int argc, char **argv)
{
    // The file is opened before the application exists, so the earliest events can be traced. It
    // is opened for append, so several runs add to one file.
    if (const QByteArray path = qgetenv("KYTNUV_TRACE"); !path.isEmpty())
        traceFile = std::fopen(path.constData(), "a");
    TracedApplication app(argc, argv);
    // With no rows argument, or one that is not a number, atoi yields 0 and the tables are empty.
    // The tables count is raised to at least 1.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 0;
    const int tables = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    const int columns = 13;

    QMainWindow window;
    auto *splitter = new QSplitter(Qt::Vertical, &window);
    for (int t = 0; t < tables; ++t) {
        // Each table gets rows × 13 items; e.g. 100 rows and 2 tables make 2,600 items, all owned
        // through the splitter.
        auto *table = new QTableWidget(rows, columns, splitter);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                table->setItem(r, c, new QTableWidgetItem(QStringLiteral("cell %1 of row %2").arg(c).arg(r)));
    }
    window.setCentralWidget(splitter);
    window.resize(1200, 800);
    window.show();
    return app.exec();
}
