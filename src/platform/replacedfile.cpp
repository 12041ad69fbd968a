#include "replacedfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

#ifdef Q_OS_UNIX
QByteArray nativeName(const QString &path)
{
    return QFile::encodeName(path);
}

// The path with its folder as the system reaches it: every link on the way to the folder
// followed, "." and ".." taken as the system takes them. A folder that is not there is left as
// written.
QByteArray withRealFolder(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    char real[PATH_MAX];
    if (!::realpath(folder.constData(), real))
        return path;
    QByteArray out(real);
    if (!out.endsWith('/'))
        out += '/';
    return out + path.mid(slash + 1);
}
#endif

// The file that a save at path writes: a link's target, followed link by link (a link may name
// another link); the path itself when it is no link, or when it does not exist yet. Empty for a
// loop of links. A relative target counts from the folder the link really stands in, which is
// where the system looks: the link's path as written may pass through other links, and ".." in
// the target leads out of the real folder, not out of the folder as written.
QString saveTarget(const QString &path)
{
#ifdef Q_OS_UNIX
    QByteArray at = withRealFolder(nativeName(path));
    for (int depth = 0;; ++depth) {
        struct stat st {};
        if (::lstat(at.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return QFile::decodeName(at);
        if (depth == 64)
            return QString();
        char target[PATH_MAX];
        const ssize_t n = ::readlink(at.constData(), target, sizeof target);
        if (n < 0 || n == ssize_t(sizeof target))
            return QFile::decodeName(at); // unreadable: the system's own error comes with the save
        QByteArray next(target, n);
        if (!next.startsWith('/'))
            next = at.left(at.lastIndexOf('/') + 1) + next;
        at = withRealFolder(next);
    }
#else
    QFileInfo info(path);
    for (int depth = 0; info.isSymLink(); ++depth) {
        if (depth == 64)
            return QString();
        info.setFile(info.symLinkTarget());
    }
    return info.filePath();
#endif
}

#ifdef Q_OS_UNIX
// fsync, tried again when a signal breaks into it; 0 or the system's error.
int syncToDisk(int fd)
{
    int synced;
    do
        synced = ::fsync(fd);
    while (synced != 0 && errno == EINTR);
    return synced == 0 ? 0 : errno;
}

// False when nothing stands at the target yet.
bool statTarget(const QString &target, struct stat &st)
{
    return ::stat(nativeName(target).constData(), &st) == 0;
}
#endif

// True when the file exists and its mode lets its owner not write it, for a process that acts as
// that owner or above it: root may write it all the same, so QSaveFile's own check does not stop a
// save run as root. Anyone else may write the file as its group or other bits say, which
// QSaveFile's check asks the system about.
bool isReadOnlyFile(const QString &target)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    if (!statTarget(target, st))
        return false;
    const uid_t me = ::geteuid();
    return (me == 0 || me == st.st_uid) && !(st.st_mode & S_IWUSR);
#else
    const QFileInfo info(target);
    return info.exists() && !(info.permissions() & QFileDevice::WriteOwner);
#endif
}

// Gives the open replacement the owner and group of the file it is to replace, where the process
// may: root gives any, an owner keeps their own. A user who may write another user's file replaces
// it as their own, and keeps its group when they are in it; a save they have the right to make is
// never refused for its owner.
void keepOwner(QFileDevice &replacement, const QString &target)
{
#ifdef Q_OS_UNIX
    struct stat old {};
    if (!statTarget(target, old))
        return; // a new file belongs to whoever writes it
    const int fd = replacement.handle();
    struct stat now {};
    if (fd < 0 || ::fstat(fd, &now) != 0)
        return;
    if (now.st_uid == old.st_uid && now.st_gid == old.st_gid)
        return;
    if (::fchown(fd, old.st_uid, old.st_gid) == 0)
        return;
    if (now.st_gid != old.st_gid)
        (void)::fchown(fd, uid_t(-1), old.st_gid); // a group that is not the user's is let go
#else
    Q_UNUSED(replacement);
    Q_UNUSED(target);
#endif
}

// Writes the bytes into the open replacement and on to the disk. The system's reason when some
// did not get there: a commit alone would not tell, and would put the part that got there in the
// old file's place.
std::optional<QString> writeAll(QFileDevice &replacement, const QByteArray &bytes)
{
#ifdef Q_OS_UNIX
    // Straight to the descriptor: the device's own buffered write loses the system's reason
    // ("Unknown error" on a full disk).
    const int fd = replacement.handle();
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(std::min<qsizetype>(left, 1 << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return systemReason(n < 0 ? errno : ENOSPC);
        data += n;
        left -= n;
    }
    if (const int error = syncToDisk(fd))
        return systemReason(error);
    return std::nullopt;
#else
    if (replacement.write(bytes) != bytes.size() || !replacement.flush())
        return replacement.errorString();
    return std::nullopt;
#endif
}

// Syncs the folder that holds the target, so that the rename itself is on the disk. A folder that
// cannot be synced (the process may not open it, its file system cannot sync a folder, the sync
// fails) does not fail the save: the new file is in place and reads back, only a power cut might
// bring the old one back.
void syncFolder(const QString &target)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(nativeName(QFileInfo(target).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)syncToDisk(fd);
    ::close(fd);
#else
    // NTFS writes a rename through its journal; there is no folder handle to sync.
    Q_UNUSED(target);
#endif
}

} // namespace

ReplacedFile replaceFile(const QString &path, const QByteArray &bytes,
                         std::optional<QFileDevice::Permissions> permissions)
{
    const QString target = saveTarget(path);
    if (target.isEmpty())
        return {ReplacedFile::Create, systemReason(ELOOP)};
    // A rename would put a plain file in the place of a device, FIFO, socket or folder.
    if (const QString refused = notOrdinaryFileReason(target); !refused.isEmpty())
        return {ReplacedFile::Create, refused};
    // The operator made the file read-only: it stays so, whoever runs the program. The reason
    // reads as QSaveFile's own for a user who may not write the file.
    if (isReadOnlyFile(target))
        return {ReplacedFile::Create, QSaveFile::tr("Existing file %1 is not writable").arg(target)};
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return {ReplacedFile::Create, file.errorString()};
    if (permissions)
        file.setPermissions(*permissions);
    keepOwner(file, target);
    if (const std::optional<QString> failed = writeAll(file, bytes)) {
        file.cancelWriting();
        file.commit(); // discards the temporary file
        return {ReplacedFile::Write, *failed};
    }
    if (!file.commit())
        return {ReplacedFile::Write, file.errorString()};
    // The new file is in place whether or not its folder syncs: reporting the save as failed
    // would have the operator believe the old text is still there.
    syncFolder(target);
    return {};
}

bool isFileToCreate(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::lstat(nativeName(path).constData(), &st) != 0)
        return true; // nothing there, not even a link
    if (!S_ISLNK(st.st_mode))
        return false;
    const QString target = saveTarget(path);
    if (target.isEmpty())
        return false; // a loop of links
    const QByteArray end = nativeName(target);
    if (::lstat(end.constData(), &st) == 0 || errno != ENOENT)
        return false; // something stands there, or the system would not say
    // saveTarget gives a path with its folder as the system reaches it.
    const qsizetype slash = end.lastIndexOf('/');
    const QByteArray folder = slash <= 0 ? QByteArray("/") : end.left(slash);
    return ::stat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode);
#else
    const QFileInfo info(path);
    if (!info.isSymLink())
        return !info.exists();
    const QString target = saveTarget(path);
    if (target.isEmpty())
        return false;
    const QFileInfo end(target);
    return !end.exists() && !end.isSymLink() && end.absoluteDir().exists();
#endif
}

namespace {
QString notOrdinaryReason(const char *what)
{
    return QStringLiteral("It is %1, not an ordinary file.").arg(QLatin1String(what));
}
} // namespace

#ifdef Q_OS_UNIX
QString notOrdinaryFileReason(unsigned mode)
{
    switch (mode & S_IFMT) {
    case S_IFREG:
        return QString();
    case S_IFDIR:
        return notOrdinaryReason("a folder");
    case S_IFIFO:
        return notOrdinaryReason("a FIFO");
    case S_IFCHR:
        return notOrdinaryReason("a character device");
    case S_IFBLK:
        return notOrdinaryReason("a block device");
    case S_IFSOCK:
        return notOrdinaryReason("a socket");
    default:
        return QStringLiteral("It is not an ordinary file.");
    }
}
#endif

QString notOrdinaryFileReason(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    return statTarget(path, st) ? notOrdinaryFileReason(unsigned(st.st_mode)) : QString();
#else
    const QFileInfo info(path);
    if (!info.exists() || info.isFile())
        return QString();
    return info.isDir() ? notOrdinaryReason("a folder") : QStringLiteral("It is not an ordinary file.");
#endif
}

} // namespace platform
