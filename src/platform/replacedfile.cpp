#include "replacedfile.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

bool isReadOnlyFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !(info.permissions() & QFileDevice::WriteOwner);
}

bool keepOwner(QFileDevice &replacement, const QString &replaced)
{
#ifdef Q_OS_UNIX
    struct stat old {};
    if (::stat(QFile::encodeName(replaced).constData(), &old) != 0)
        return true; // a new file belongs to whoever writes it
    const int fd = replacement.handle();
    struct stat now {};
    if (fd < 0 || ::fstat(fd, &now) != 0)
        return false;
    if (now.st_uid == old.st_uid && now.st_gid == old.st_gid)
        return true;
    if (::fchown(fd, old.st_uid, old.st_gid) == 0)
        return true;
    // Only a privileged process gives a file away; anyone may keep their own file's owner.
    return now.st_uid == old.st_uid;
#else
    Q_UNUSED(replacement);
    Q_UNUSED(replaced);
    return true;
#endif
}

bool writeAll(QFileDevice &replacement, const QByteArray &bytes)
{
    return replacement.write(bytes) == bytes.size() && replacement.flush();
}

} // namespace platform
