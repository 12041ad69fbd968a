#include "textfile.h"

#include "replacedfile.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <stdexcept>

namespace platform {

namespace {

[[noreturn]] void fail(const QString &what, const QString &path, const QString &reason)
{
    throw std::runtime_error(QStringLiteral("%1 \"%2\". %3").arg(what, path, reason).toStdString());
}

} // namespace

void saveLinesToFile(const QString &path, const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    if (const ReplacedFile saved = replaceFile(path, text.toLocal8Bit()); !saved)
        fail(QStringLiteral("Cannot create file"), path, saved.error);
}

bool openForReading(QFile &file, QString *reason)
{
    const auto refuse = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    const QString notRegular = QStringLiteral("It is not an ordinary file.");
#ifdef Q_OS_UNIX
    // O_NONBLOCK so that a FIFO in the file's place cannot hold the open; fstat on what was
    // opened, so that what is checked is what is read.
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        // A socket cannot be opened at all: it is named for what it is, not for the system's
        // "No such device or address".
        struct stat st {};
        if (::stat(QFile::encodeName(file.fileName()).constData(), &st) == 0 && !S_ISREG(st.st_mode))
            return refuse(notRegular);
        return refuse(QString::fromLocal8Bit(std::strerror(err)));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(notRegular);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(file.errorString());
    }
    return true;
#else
    if (QFileInfo(file.fileName()).exists() && !QFileInfo(file.fileName()).isFile())
        return refuse(notRegular);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(file.errorString());
    return true;
#endif
}

QByteArray readBounded(QIODevice &file, qint64 maxBytes)
{
    QByteArray data;
    data.reserve(qBound<qint64>(0, file.size(), maxBytes) + 1);
    while (data.size() <= maxBytes) {
        const QByteArray piece = file.read(qMin<qint64>(64 * 1024, maxBytes + 1 - data.size()));
        if (piece.isEmpty())
            break;
        data += piece;
    }
    return data;
}

QStringList loadLinesFromFile(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    if (QString reason; !openForReading(file, &reason))
        fail(QStringLiteral("Cannot open file"), path, reason);
    if (file.size() > maxBytes)
        fail(QStringLiteral("Cannot open file"), path, QStringLiteral("The file is too large."));
    // A read that fails part-way, or a file that grows past the bound while it is read, is an
    // error: the part read is not the file.
    const QByteArray bytes = readBounded(file, maxBytes);
    if (file.error() != QFileDevice::NoError)
        fail(QStringLiteral("Cannot read file"), path, file.errorString());
    if (bytes.size() > maxBytes)
        fail(QStringLiteral("Cannot read file"), path, QStringLiteral("The file is too large."));
    QString text = QString::fromLocal8Bit(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

} // namespace platform
