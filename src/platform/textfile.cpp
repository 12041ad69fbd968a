#include "textfile.h"

#include "replacedfile.h"

#include <QFile>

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
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot open file"), path, file.errorString());
    if (file.size() > maxBytes)
        fail(QStringLiteral("Cannot open file"), path, QStringLiteral("The file is too large."));
    QString text = QString::fromLocal8Bit(readBounded(file, maxBytes).left(maxBytes));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

} // namespace platform
