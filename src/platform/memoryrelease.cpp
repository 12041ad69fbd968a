#include "memoryrelease.h"

#include "trace.h"

#include <QCoreApplication>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void releaseFreedMemory()
{
#if defined(__GLIBC__)
    const trace::Span traced("memory-release");
    malloc_trim(0);
#endif
}

void releaseFreedMemorySoon()
{
    static bool pending = false;
    if (pending || !QCoreApplication::instance())
        return;
    pending = true;
    // Late enough for the repaint the refresh asked for to come first.
    QTimer::singleShot(250, QCoreApplication::instance(), [] {
        pending = false;
        releaseFreedMemory();
    });
}

} // namespace platform
