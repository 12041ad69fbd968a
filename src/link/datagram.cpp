/*
 * Turns the sibling programs' comma-separated UDP lines into fields and back. splitIncoming peels
 * off sender, target, command and arguments with beforeComma and afterComma, and the notice words
 * map to kytcommons link states. Decoding and encoding keep one byte per character, so lengths
 * match and anything above 127 becomes '?'. portNumber checks port text strictly and raises
 * std::runtime_error on bad text, so code that sends must be ready for that exception.
 */
#include "datagram.h"

#include "kytcommons.h"
#include "kytmisc.h"

#include <stdexcept>

namespace datagram {

QString beforeComma(const QString &text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    return comma < 0 ? QString() : text.left(comma);
}

QString afterComma(const QString &text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    return comma < 0 ? text : text.mid(comma + 1);
}

IncomingLine splitIncoming(const QString &line)
{
    // Example: "KYTLog, KYTNuv,SEARCH,a,b" gives sender "KYTLog", target "KYTNuv", command
    // "SEARCH" and arguments "a,b". A line without commas gives an empty sender, target and
    // command, with the whole trimmed line as arguments.
    IncomingLine in;
    in.sender = beforeComma(line);
    const QString rest = kytmisc::Trim(afterComma(line));
    in.target = beforeComma(rest);
    const QString commandAndArguments = afterComma(rest);
    in.command = beforeComma(commandAndArguments);
    in.arguments = afterComma(commandAndArguments);
    return in;
}

namespace {

QString upperAsciiLetters(QString s)
{
    for (QChar &c : s)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return s;
}

} // namespace

bool isAddressedTo(const QString &target, const QString &programWord)
{
    return upperAsciiLetters(target) == upperAsciiLetters(programWord);
}

bool isHello(const QString &stateWord)
{
    return stateWord.size() >= 5 && stateWord.startsWith(QLatin1String("HELLO"));
}

int noticeState(const QString &sender, const QString &stateWord)
{
    using namespace kytcommons;
    if (stateWord == QLatin1String("OFF"))
        return lsOff;
    if (stateWord == QLatin1String("ON"))
        return lsOn;
    // CON and DIS count only from the cluster; from any other sender they give lsUnknown.
    if (sender == QLatin1String("KYTCluster")) {
        if (stateWord == QLatin1String("CON"))
            return lsConnected;
        if (stateWord == QLatin1String("DIS"))
            return lsDisconnected;
    }
    return lsUnknown;
}

SearchAnswer parseSearchResult(const QString &arguments)
{
    const QString inLog = QStringLiteral("In log");
    const QString afterFirst = afterComma(arguments);
    const QString afterSecond = afterComma(afterFirst);
    SearchAnswer a;
    // Example: "X,In log,,In log" sets site and mode but not band, which is empty. Mode takes
    // everything after the second comma, so any further comma spoils its match.
    a.site = beforeComma(afterFirst) == inLog;
    a.band = beforeComma(afterSecond) == inLog;
    a.mode = afterComma(afterSecond) == inLog;
    return a;
}

QString decodeAscii(const QByteArray &bytes)
{
    QString s;
    s.reserve(bytes.size());
    for (char b : bytes) {
        // The cast keeps bytes above 127 from turning negative and slipping past the test.
        const auto u = static_cast<unsigned char>(b);
        s.append(u < 128 ? QChar(u) : QLatin1Char('?'));
    }
    return s;
}

QByteArray encodeAscii(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text)
        bytes.append(c.unicode() < 128 ? char(c.unicode()) : '?');
    return bytes;
}

QString stripLineBreaks(const QString &text)
{
    QString s = text;
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    return s;
}

QString outgoingLine(const QString &myWord, const QString &messageText)
{
    // Example: "KYTNuv" with "KYTLog,0,HELLO" gives "KYTNuv,KYTLog,0,HELLO\r\n".
    return myWord + QLatin1Char(',') + messageText + QStringLiteral("\r\n");
}

quint16 portNumber(const QString &portText)
{
    bool ok = false;
    // An empty text fails the conversion, "70000" fails the range test, and "0" passes.
    const qlonglong value = portText.toLongLong(&ok, 10);
    // toLongLong accepts blanks around the digits; a port text must be the number alone
    if (!ok || portText.isEmpty() || portText.front().isSpace() || portText.back().isSpace())
        throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(portText).toStdString());
    if (value < 0 || value > 65535)
        throw std::runtime_error(QStringLiteral("Port %1 is out of range 0 to 65535").arg(value).toStdString());
    return quint16(value);
}

} // namespace datagram
