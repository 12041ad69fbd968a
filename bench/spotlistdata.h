/*
 * Builds compact JSON arrays of n spots in the shapes of the two services' answers, so the
 * benchmarks can feed the builders text of a chosen size. Both builders stamp spot times with
 * stamp(), at fixed offsets before kNow. The activator of each spot comes from a caller-given
 * function, and by default it cycles through ten calls with i.
 */
#pragma once
// Spot lists in the services' shapes for the benchmarks.

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

namespace benchdata {

// A fixed reference time, handed to the builders as their current time, so spot ages come out the
// same on every run.
inline const QDateTime kNow = QDateTime::fromString(QStringLiteral("2024-05-01T15:00:00Z"), Qt::ISODate);

// Activator of spot i.
using CallOf = std::function<QString(int)>;

// Offset is ((i*37)%200) minutes plus (i%60) seconds before kNow: i=0 is kNow itself, i=1 is 37
// min 1 s earlier, and no spot is older than 199 min 59 s. sep is a blank for the Nuvora shape and
// 'T' for the POTA one.
inline QString stamp(int i, QChar sep)
{
    // spots spread over the last 200 minutes, in no particular order
    const QDateTime t = kNow.addSecs(-60 * ((i * 37) % 200) - (i % 60));
    return t.toString(QStringLiteral("yyyy-MM-dd")) + sep + t.toString(QStringLiteral("HH:mm:ss"));
}

inline QString nuvoraList(int n, const CallOf &callOf = [](int i) { return QStringLiteral("VK%1ABC").arg(i % 10); })
{
    QJsonArray a;
    // The site number is i%999 padded to three digits (i=5 gives VK2/HU-005), and every third
    // spot, from i=0, is CW.
    for (int i = 0; i < n; ++i)
        a.append(QJsonObject{{"actTime", stamp(i, ' ')},
                             {"actClass", "SOTA"},
                             {"actSiteID", QStringLiteral("VK2/HU-%1").arg(i % 999, 3, 10, QLatin1Char('0'))},
                             {"actCallsign", callOf(i)},
                             {"actFreq", "14.3105"},
                             {"actMode", i % 3 ? "SSB" : "CW"},
                             {"actSpoter", "VK2SPT"},
                             {"actLocation", "Mount Somewhere"},
                             {"actComments", "calling cq on the hour"},
                             {"altClass", "WWFF"},
                             {"WWFFid", "VKFF-0001"},
                             {"actID", QString::number(100000 + i)}});
    // The compact text is decoded from UTF-8 because the Nuvora builder takes a string, not parsed
    // JSON.
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

inline QString potaList(int n, const CallOf &callOf = [](int i) { return QStringLiteral("K%1TST").arg(i % 10); })
{
    QJsonArray a;
    // Frequency alternates between two bands and mode is SSB where i%3 is 0, else FT8. parkName
    // and invalid are JSON null.
    for (int i = 0; i < n; ++i)
        a.append(QJsonObject{{"spotId", 31000000 + i},
                             {"activator", callOf(i)},
                             {"frequency", i % 2 ? "14074" : "7144.5"},
                             {"mode", i % 3 ? "FT8" : "SSB"},
                             {"reference", QStringLiteral("US-%1").arg(i % 9999, 4, 10, QLatin1Char('0'))},
                             {"parkName", QJsonValue()},
                             {"spotTime", stamp(i, 'T')},
                             {"spotter", "W1AW"},
                             {"comments", "tnx for the contact"},
                             {"source", "App"},
                             {"invalid", QJsonValue()},
                             {"name", "Blue Ridge Parkway National Park"},
                             {"locationDesc", "US-VA"},
                             {"grid4", "FM17"},
                             {"grid6", "FM17ab"},
                             {"latitude", 41.6558},
                             {"longitude", -74.5148},
                             {"count", 14},
                             {"expire", 176}});
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

} // namespace benchdata
