/*
 * Turns service spot fields into what the spot lists show and filter on: mode matching, the date
 * and time cut out of a stamp, the stamp read as UTC milliseconds, the age in whole minutes and
 * that age as text. readStamp() reads the stamp at the same cuts that stampDate() and stampTime()
 * make. Its milliseconds are of the kind ageInMinutes() takes, and ageText() formats the minutes
 * that come out.
 */
#include "spotrows.h"

#include "kytmisc.h"

#include <limits>

namespace spotrows {

bool passesModeFilter(int filter, const QString &mode)
{
    // Matching is by substring on the upper-cased mode, so "LSB" fails mfSSB while any mode text
    // containing "CW" passes mfCW.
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
    // "2024-05-01 14:23:10" gives "14:23"; a stamp of eleven characters or fewer gives an empty
    // string.
    return stamp.mid(11, 5);
}

namespace {

// Reads minCount to maxCount numbers of one to four digits from text, separated by characters
// for which isSeparator holds; false when anything else is there.
template <class Separator>
bool readNumbers(QStringView text, Separator isSeparator, int minCount, int maxCount, int *out)
{
    int count = 0;
    qsizetype i = 0;
    for (;;) {
        if (count == maxCount)
            return false;
        const qsizetype start = i;
        int v = 0;
        for (; i < text.size() && !isSeparator(text[i]); ++i) {
            const QChar c = text[i];
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            if (i - start == 4) // a fifth digit: refused before it could overflow
                return false;
            v = v * 10 + (c.unicode() - '0');
        }
        // Two separators in a row, or a separator at the start or end, leave an empty number, so
        // the read fails.
        if (i == start)
            return false;
        out[count++] = v;
        // Ending with fewer than minCount numbers fails: a time of "14" gives one number where two
        // are needed.
        if (i == text.size())
            return count >= minCount;
        ++i; // the separator
    }
}

} // namespace

std::optional<qint64> readStamp(const QString &stamp)
{
    // date, one blank, time: the time may be missing (midnight); read where stampDate() and
    // stampTime() cut them, without copying
    const QStringView all(stamp);
    const QStringView date = kytmisc::TrimView(all.first(std::min<qsizetype>(10, all.size())));
    const QStringView time =
        all.size() > 11 ? kytmisc::TrimView(all.sliced(11, std::min<qsizetype>(5, all.size() - 11))) : QStringView();
    int ymd[3] = {};
    if (!readNumbers(date, [](QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('-'); }, 3, 3, ymd))
        return std::nullopt;
    // Year 0 and negative years are refused here; QDate then rejects a day that does not exist,
    // such as 2023/02/29.
    if (ymd[0] < 1 || ymd[0] > 9999)
        return std::nullopt;
    const QDate d(ymd[0], ymd[1], ymd[2]);
    if (!d.isValid())
        return std::nullopt;
    int hms[3] = {};
    if (!time.isEmpty()) {
        // Seconds are read and range-checked but are left out of the result.
        if (!readNumbers(time, [](QChar c) { return c == QLatin1Char(':'); }, 2, 3, hms) || hms[0] > 23 || hms[1] > 59
            || hms[2] > 59)
            return std::nullopt;
    }
    constexpr qint64 unixEpochJulianDay = 2440588;
    const qint64 days = d.toJulianDay() - unixEpochJulianDay;
    // Example: 1970-01-02 00:05 is one day after Julian day 2440588, so the result is 86400000 + 5
    // × 60000 = 86700000 ms.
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
    // Half to even: 90000 ms gives q 1 and r 30000, a tie with odd q, so the age is 2 minutes;
    // 150000 ms gives q 2, also a tie, and stays 2.
    if (2 * r > minute || (2 * r == minute && (q & 1)))
        ++q;
    // The difference of two qint64 values can lie beyond int range; such an age gives nothing.
    if (q < std::numeric_limits<int>::min() || q > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(q);
}

namespace {
// At least two digits, a minus sign ahead when negative.
char *putTwoDigits(char *out, qint64 v)
{
    if (v < 0)
        *out++ = '-';
    char digits[24];
    int n = 0;
    for (quint64 u = v < 0 ? quint64(-v) : quint64(v); u || n < 2; u /= 10)
        digits[n++] = char('0' + u % 10);
    while (n)
        *out++ = digits[--n];
    return out;
}
} // namespace

QString ageText(int ageMinutes)
{
    const qint64 a = ageMinutes;
    char text[64];
    // Integer / and % truncate toward zero, so both parts carry the sign: -65 gives -1 and -5,
    // which is "-01:-05".
    char *end = putTwoDigits(text, a / 60);
    *end++ = ':';
    end = putTwoDigits(end, a % 60);
    return QString::fromLatin1(text, end - text);
}

} // namespace spotrows
