#include "spotrows.h"

#include "kytmisc.h"

#include <limits>

namespace spotrows {

bool passesModeFilter(int filter, const QString &mode)
{
    const QString m = kytmisc::Trim(mode).toUpper();
    switch (filter) {
    case mfSSB: return m.contains(QLatin1String("SSB"));
    case mfCW: return m.contains(QLatin1String("CW"));
    case mfFT4: return m.contains(QLatin1String("FT4"));
    case mfFT8: return m.contains(QLatin1String("FT8"));
    case mfDigital: return kytmisc::MSC_IsDigitalMode(m);
    default: return true;
    }
}

QString stampDate(const QString &stamp)
{
    QString d = stamp.left(10);
    d.replace(QLatin1Char('-'), QLatin1Char('/'));
    return d;
}

QString stampTime(const QString &stamp)
{
    return stamp.mid(11, 5);
}

namespace {

// Reads up to count numbers separated by sep from text; false when anything else is there.
bool readNumbers(const QString &text, QChar sep, int minCount, int maxCount, int *out)
{
    const QStringList parts = text.split(sep);
    if (parts.size() < minCount || parts.size() > maxCount)
        return false;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &p = parts[i];
        if (p.isEmpty() || p.size() > 4)
            return false;
        int v = 0;
        for (QChar c : p) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            v = v * 10 + (c.unicode() - '0');
        }
        out[i] = v;
    }
    return true;
}

} // namespace

std::optional<qint64> readStamp(const QString &stamp)
{
    // date, one blank, time: the time may be missing (midnight)
    const QString date = kytmisc::Trim(stampDate(stamp));
    const QString time = kytmisc::Trim(stampTime(stamp));
    int ymd[3] = {};
    if (!readNumbers(date, QLatin1Char('/'), 3, 3, ymd))
        return std::nullopt;
    if (ymd[0] < 1 || ymd[0] > 9999)
        return std::nullopt;
    const QDate d(ymd[0], ymd[1], ymd[2]);
    if (!d.isValid())
        return std::nullopt;
    int hms[3] = {};
    if (!time.isEmpty()) {
        if (!readNumbers(time, QLatin1Char(':'), 2, 3, hms) || hms[0] > 23 || hms[1] > 59 || hms[2] > 59)
            return std::nullopt;
    }
    constexpr qint64 unixEpochJulianDay = 2440588;
    const qint64 days = d.toJulianDay() - unixEpochJulianDay;
    return days * 86400000LL + (hms[0] * 60LL + hms[1]) * 60000LL;
}

std::optional<int> ageInMinutes(qint64 nowMsecs, qint64 spotMsecs)
{
    constexpr qint64 minute = 60000;
    const qint64 diff = nowMsecs - spotMsecs;
    qint64 q = diff / minute;
    qint64 r = diff % minute;
    if (r < 0) { // floor division
        r += minute;
        --q;
    }
    if (2 * r > minute || (2 * r == minute && (q & 1)))
        ++q;
    if (q < std::numeric_limits<int>::min() || q > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(q);
}

namespace {
QString twoDigits(qint64 v)
{
    QString s = QString::number(v < 0 ? -v : v).rightJustified(2, QLatin1Char('0'));
    return v < 0 ? QLatin1Char('-') + s : s;
}
} // namespace

QString ageText(int ageMinutes)
{
    const qint64 a = ageMinutes;
    return twoDigits(a / 60) + QLatin1Char(':') + twoDigits(a % 60);
}

} // namespace spotrows
