#pragma once
// What the two spot lists share: the mode filter, the spot time and age, the age text and the
// mark of calls heard on WSJT.

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace spotrows {

// Item index of a mode-filter radio group.
enum TModeFilter { mfAll = 0, mfSSB, mfCW, mfFT4, mfFT8, mfDigital };

// Whether a spot of this mode passes the filter (any filter other than mfAll); the mode is
// trimmed and upper-cased first.
bool passesModeFilter(int filter, const QString &mode);

// The date of a service time stamp ("2024-05-01 14:23..." or "2024-05-01T14:23..."): its first
// ten characters with "/" for "-"; and its time: characters 12 to 16.
QString stampDate(const QString &stamp);
QString stampTime(const QString &stamp);

// The time stamp read as year/month/day hours:minutes (seconds play no part), in milliseconds
// since the epoch, UTC; nothing when it cannot be read.
std::optional<qint64> readStamp(const QString &stamp);

// Whole minutes from the spot time to now, a half minute going to the even neighbour; nothing
// when the age does not fit 32 bits.
std::optional<int> ageInMinutes(qint64 nowMsecs, qint64 spotMsecs);

// Hours and minutes, each at least two digits with a minus sign when negative: 8 gives "00:08",
// -65 gives "-01:-05", 6000 gives "100:00".
QString ageText(int ageMinutes);

// True when the call is NOT among the calls heard on WSJT.
using HeardCheck = std::function<bool(const QString &call)>;
// "W" for a heard call, "-" otherwise.
inline QString dbMark(bool notHeard) { return notHeard ? QStringLiteral("-") : QStringLiteral("W"); }

} // namespace spotrows
