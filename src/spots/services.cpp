/*
 * Keeps one process-wide set of service base addresses. The set starts from the defaults on first
 * use, and initialization() or setAddresses() replace it whole. addresses() returns a reference to
 * that same set. The encoding helpers turn spot values into path segments or query values using
 * Qt's percent-encoding.
 */
#include "services.h"

#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace services {

namespace {
Addresses &current()
{
    // A function-local static, built on the first call from any accessor, so the defaults are in
    // place before anything reads them.
    static Addresses a = defaults();
    return a;
}
} // namespace

Addresses defaults()
{
    return {QStringLiteral("http://nuvora.invalid/api/"), QStringLiteral("http://nuvora.invalid"),
            QStringLiteral("https://api.pota.app"),       QStringLiteral("https://pota.app"),
            QStringLiteral("https://www.qrz.com"),        QStringLiteral("https://www.sotadata.org.uk")};
}

const Addresses &addresses()
{
    return current();
}

void initialization()
{
    current() = defaults();
}

void setAddresses(const Addresses &a)
{
    current() = a;
}

QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

namespace {
bool isDotSegment(QStringView part)
{
    return part == QLatin1String(".") || part == QLatin1String("..");
}
} // namespace

bool isPathSegment(const QString &value)
{
    return !value.isEmpty() && !isDotSegment(value);
}

QString encodedPath(const QString &value)
{
    QStringList parts = value.split(QLatin1Char('/'));
    // One "." or ".." part anywhere makes the whole value a single segment: "A/../B" goes out as
    // "A%2F..%2FB", so no part can name a parent path.
    if (std::any_of(parts.cbegin(), parts.cend(), [](const QString &part) { return isDotSegment(part); }))
        return encoded(value);
    for (QString &part : parts)
        part = encoded(part);
    return parts.join(QLatin1Char('/'));
}

} // namespace services
