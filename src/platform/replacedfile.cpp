#include "replacedfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

// True when the file exists and its mode lets its owner not write it. Root may write it all the
// same, so QSaveFile's own check does not stop a save run as root.
bool isReadOnlyFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !(info.permissions() & QFileDevice::WriteOwner);
}

// Gives the open replacement the owner and group of the file it is to replace (nothing to do when
// that file does not exist yet). False when the owner cannot be kept: the replacement would take
// the file away from its owner. A group that cannot be kept is let go.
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

// Writes the bytes into the open replacement and on to the file system: false when some did not
// get there. A commit alone would not tell, and would put the part that got there in the old
// file's place.
bool writeAll(QFileDevice &replacement, const QByteArray &bytes)
{
    return replacement.write(bytes) == bytes.size() && replacement.flush();
}

} // namespace

ReplacedFile replaceFile(const QString &path, const QByteArray &bytes,
                         std::optional<QFileDevice::Permissions> permissions)
{
    // The operator made the file read-only: it stays so, whoever runs the program. The reason
    // reads as QSaveFile's own for a user who may not write the file.
    if (isReadOnlyFile(path))
        return {ReplacedFile::Create, QSaveFile::tr("Existing file %1 is not writable").arg(path)};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {ReplacedFile::Create, file.errorString()};
    const auto discard = [&file](ReplacedFile::Failure failure, const QString &error) {
        file.cancelWriting();
        file.commit(); // discards the temporary file
        return ReplacedFile{failure, error};
    };
    if (permissions)
        file.setPermissions(*permissions);
    if (!keepOwner(file, path))
        return discard(ReplacedFile::Create, QStringLiteral("The file's owner cannot be kept."));
    if (!writeAll(file, bytes))
        return discard(ReplacedFile::Write, file.errorString());
    if (!file.commit())
        return {ReplacedFile::Write, file.errorString()};
    return {};
}

} // namespace platform
