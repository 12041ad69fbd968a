#pragma once
// A FIFO in a file's place, as a mistake or a curious operator may leave one. Whoever opens it to
// read waits until someone opens it to write, which may be never. A watcher thread lets such a
// reader go after a while (it opens the FIFO to write and closes it again, so the reader reads an
// empty file), so a test that meets the wait fails, saying so, instead of hanging.

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace testsupport {

class BlockingFifo {
public:
    explicit BlockingFifo(const QString &path, std::chrono::milliseconds letGoAfter = std::chrono::seconds(5))
        : m_path(QFile::encodeName(path))
    {
#ifdef Q_OS_UNIX
        m_made = ::mkfifo(m_path.constData(), 0600) == 0;
        if (m_made)
            m_watcher = std::thread([this, letGoAfter] { watch(letGoAfter); });
#else
        Q_UNUSED(letGoAfter);
#endif
    }
    ~BlockingFifo()
    {
        m_stop = true;
        if (m_watcher.joinable())
            m_watcher.join();
#ifdef Q_OS_UNIX
        if (m_made)
            ::unlink(m_path.constData());
#endif
    }
    BlockingFifo(const BlockingFifo &) = delete;
    BlockingFifo &operator=(const BlockingFifo &) = delete;

    // False where the system makes no FIFOs.
    bool made() const { return m_made; }
    // True when a reader waited on the FIFO until the watcher let it go.
    bool readerWaited() const { return m_readerWaited; }

private:
#ifdef Q_OS_UNIX
    void watch(std::chrono::milliseconds letGoAfter)
    {
        const auto deadline = std::chrono::steady_clock::now() + letGoAfter;
        while (!m_stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (std::chrono::steady_clock::now() < deadline)
                continue;
            // Opening to write without waiting succeeds only while a reader has the FIFO open.
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_readerWaited = true;
                ::close(fd);
            }
        }
    }
#endif

    QByteArray m_path;
    bool m_made = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_readerWaited{false};
    std::thread m_watcher;
};

} // namespace testsupport
