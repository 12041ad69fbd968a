#pragma once
// The sibling datagrams as text: splitting a received line into its fields, the state words of
// the notices, the ASCII coding and the port numbers. Plain functions, no sockets.

#include <QByteArray>
#include <QString>

namespace datagram {

// The text before the first comma; empty when the text holds none.
QString beforeComma(const QString &text);
// The text after the first comma; the whole text when it holds none.
QString afterComma(const QString &text);

struct IncomingLine {
    QString sender;
    QString target;
    QString command;
    QString arguments;
};

// Sender, target (after trimming the rest), command and the untrimmed arguments.
IncomingLine splitIncoming(const QString &line);

// The target word names the program: letters a to z compared without case, all else exactly.
bool isAddressedTo(const QString &target, const QString &programWord);

// A state word of five characters or more that starts with "HELLO".
bool isHello(const QString &stateWord);
// Link state for a notice word from that sender (kytcommons::TLanLinkState values).
int noticeState(const QString &sender, const QString &stateWord);

struct SearchAnswer {
    bool site = false;
    bool band = false;
    bool mode = false;
};
// The log program's answer: the first field is skipped, each flag is an exact "In log".
SearchAnswer parseSearchResult(const QString &arguments);

// One byte per character; bytes above 127 become "?" as the socket library's ASCII coding does.
QString decodeAscii(const QByteArray &bytes);
QByteArray encodeAscii(const QString &text);
// Removes every CR and LF wherever it stands.
QString stripLineBreaks(const QString &text);

// The whole outgoing line: sender word, comma, message text, CR LF.
QString outgoingLine(const QString &myWord, const QString &messageText);

// Decimal port text to a port number; raises on text that is not a whole number or out of range.
quint16 portNumber(const QString &portText);

} // namespace datagram
