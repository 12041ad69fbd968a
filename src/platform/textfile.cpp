#include "textfile.h"

#include "replacedfile.h"

#include <QFile>
#include <QStringDecoder>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace platform {

namespace {

[[noreturn]] void fail(const QString &what, const QString &path, const QString &reason)
{
    throw std::runtime_error(fileFailure(what, path, reason).toStdString());
}

// Drops every U+FEFF from the text in place, in one pass: past the start it is a mark left by
// files joined into one, or a zero-width no-break space, and an editor shows neither.
void dropByteOrderMarks(QString &text)
{
    const QChar mark(0xFEFF);
    const qsizetype first = text.indexOf(mark);
    if (first < 0)
        return;
    QChar *const begin = text.data();
    QChar *const kept = std::remove(begin + first, begin + text.size(), mark);
    text.truncate(kept - begin);
}

} // namespace

QString fileFailure(const QString &what, const QString &path, const QString &reason)
{
    return QStringLiteral("%1 \"%2\". %3").arg(what, path, reason);
}

QString decodedText(QByteArrayView bytes)
{
    struct Mark {
        QByteArrayView bytes;
        QStringConverter::Encoding encoding;
    };
    // UTF-32 LE before UTF-16 LE, whose mark begins its own.
    static const Mark marks[] = {
        {QByteArrayView("\xFF\xFE\0\0", 4), QStringConverter::Utf32LE},
        {QByteArrayView("\0\0\xFE\xFF", 4), QStringConverter::Utf32BE},
        {QByteArrayView("\xEF\xBB\xBF", 3), QStringConverter::Utf8},
        {QByteArrayView("\xFF\xFE", 2), QStringConverter::Utf16LE},
        {QByteArrayView("\xFE\xFF", 2), QStringConverter::Utf16BE},
    };
    // One reading for the whole file, as an editor chooses it: a Latin-1 file can hold a line
    // that is valid UTF-8 on its own ("\xCE\xA0"), and it is Latin-1 there too.
    const auto unicodeText = [&bytes]() -> std::optional<QString> {
        for (const Mark &mark : marks) {
            if (bytes.startsWith(mark.bytes))
                return QStringDecoder(mark.encoding, QStringConverter::Flag::Stateless).decode(bytes.sliced(mark.bytes.size()));
        }
        if (bytes.isValidUtf8())
            return QString::fromUtf8(bytes);
        return std::nullopt;
    };
    std::optional<QString> text = unicodeText();
    if (!text)
        return QString::fromLatin1(bytes); // Latin-1 holds no U+FEFF
    dropByteOrderMarks(*text);
    return std::move(*text);
}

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
    // The path is looked at before it is opened: opening a device has effects of its own (a
    // serial line's control lines, a watchdog), and opening a FIFO wakes a writer waiting on it.
    if (const QString refused = notOrdinaryFileReason(file.fileName()); !refused.isEmpty())
        return refuse(refused);
#ifdef Q_OS_UNIX
    // Something else may stand there by the time it is opened: O_NONBLOCK so that a FIFO cannot
    // hold the open, and fstat on what was opened, so that what is checked is what is read.
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        // A socket put there since cannot be opened at all: it is named for what it is, not for
        // the system's "No such device or address".
        if (const QString refused = notOrdinaryFileReason(file.fileName()); !refused.isEmpty())
            return refuse(refused);
        return refuse(QString::fromLocal8Bit(std::strerror(err)));
    }
    struct stat st {};
    const bool looked = ::fstat(fd, &st) == 0;
    const int err = errno;
    if (!looked || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // Named for what was opened, which is what would have been read.
        return refuse(looked ? notOrdinaryFileReason(unsigned(st.st_mode)) : QString::fromLocal8Bit(std::strerror(err)));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // Unbuffered: every reader takes the whole file through readBounded, which reads into a piece
    // of its own, so a buffer of the device's own would only be filled and copied.
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(file.errorString());
    }
    return true;
#else
    if (!file.open(QIODevice::ReadOnly))
        return refuse(file.errorString());
    return true;
#endif
}

QByteArray readBounded(QIODevice &file, qint64 maxBytes)
{
    // Room for the size the file has and one byte more, which tells a file that grew meanwhile;
    // more room only as it keeps growing, up to one byte past the bound. Reserved exactly:
    // resize() alone rounds the room up to a power of two, and a block above 32 MiB is mapped
    // afresh by the C library each time, its pages faulted in again on every read.
    QByteArray data;
    const auto makeRoom = [&data](qint64 room) {
        data.reserve(room);
        data.resize(room);
    };
    qint64 size = 0;
    qint64 room = qBound<qint64>(0, file.size(), maxBytes) + 1;
    makeRoom(room);
    // Each read goes into one small piece, used again and again, and is copied on from there, so
    // that the program, not the system, first writes the data's pages: on virtual machines that
    // keep the system's and the program's views of memory apart, a page the system filled first
    // costs another fault at the program's first look at it, and the pass over a file read in
    // place took twice as long.
    char piece[64 * 1024];
    while (size <= maxBytes) {
        if (size == room) {
            room = qMin(maxBytes + 1, room + qMax<qint64>(room, 64 * 1024));
            makeRoom(room);
        }
        const qint64 got = file.read(piece, qMin<qint64>(sizeof piece, room - size));
        if (got <= 0)
            break;
        std::memcpy(data.data() + size, piece, size_t(got));
        size += got;
    }
    data.resize(size);
    return data;
}

WholeFile readWholeFile(const QString &path, qint64 maxBytes)
{
    WholeFile whole;
    QFile file(path);
    if (!openForReading(file, &whole.error)) {
        whole.failure = WholeFile::Open;
        whole.missing = isFileToCreate(path);
        return whole;
    }
    if (file.size() > maxBytes) {
        whole.failure = WholeFile::TooLarge;
        return whole;
    }
    whole.bytes = readBounded(file, maxBytes);
    if (file.error() != QFileDevice::NoError) {
        whole.failure = WholeFile::Read;
        whole.error = file.errorString();
    } else if (whole.bytes.size() > maxBytes) {
        whole.failure = WholeFile::Grew;
    }
    if (!whole)
        whole.bytes.clear(); // the part read is not the file
    return whole;
}

QStringList loadLinesFromFile(const QString &path, qint64 maxBytes)
{
    const WholeFile whole = readWholeFile(path, maxBytes);
    const QString tooLarge = QStringLiteral("The file is too large.");
    switch (whole.failure) {
    case WholeFile::None:
        break;
    case WholeFile::Open:
        fail(QStringLiteral("Cannot open file"), path, whole.error);
    case WholeFile::TooLarge:
        fail(QStringLiteral("Cannot open file"), path, tooLarge);
    case WholeFile::Read:
        fail(QStringLiteral("Cannot read file"), path, whole.error);
    case WholeFile::Grew:
        fail(QStringLiteral("Cannot read file"), path, tooLarge);
    }
    QString text = QString::fromLocal8Bit(whole.bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

} // namespace platform
