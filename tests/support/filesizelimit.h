#pragma once
// A limit on the size of the files this process writes, while the object lives: a write past it
// fails as on a full disk, also for root and without a disk to fill. Where the system has no
// such limit, available() is false and the test skips.

#include <QtGlobal>

#include <functional>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace testsupport {

class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes)
    {
#ifdef Q_OS_UNIX
        std::signal(SIGXFSZ, SIG_IGN); // the write fails instead of ending the process
        if (::getrlimit(RLIMIT_FSIZE, &m_before) != 0)
            return;
        rlimit limit = m_before;
        limit.rlim_cur = rlim_t(bytes);
        m_set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
#else
        Q_UNUSED(bytes);
#endif
    }
    ~FileSizeLimit()
    {
#ifdef Q_OS_UNIX
        if (m_set)
            ::setrlimit(RLIMIT_FSIZE, &m_before);
#endif
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool available() const { return m_set; }

private:
    bool m_set = false;
#ifdef Q_OS_UNIX
    rlimit m_before{};
#endif
};

// The same limit for a program the test starts, and only for it: given to
// QProcess::setChildProcessModifier, it runs in the started process before the program does. The
// signal a write past the limit raises keeps the system's default action there, whatever the test
// process does with it: the program has to deal with it itself. Where the system has no such
// limit, the program runs without one (check available() of a FileSizeLimit to skip).
inline std::function<void()> childFileSizeLimit(qint64 bytes)
{
    return [bytes] {
#ifdef Q_OS_UNIX
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        if (::getrlimit(RLIMIT_FSIZE, &limit) == 0) {
            limit.rlim_cur = rlim_t(bytes);
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
#else
        Q_UNUSED(bytes);
#endif
    };
}

} // namespace testsupport
