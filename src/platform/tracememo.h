#pragma once
// Trace memos: the main window's API messages, the debug window's memo and the UDP window's
// traffic. Tracing may stay on for hours and a traced answer can be megabytes long, so each memo
// keeps only its newest lines and a bounded amount of text, and shows a long traced line cut.

#include <QString>
#include <QStringList>

class QPlainTextEdit;

namespace platform {

constexpr int kTraceMemoMaxLines = 5000;
constexpr qsizetype kTraceMemoMaxChars = 4 * 1024 * 1024;
constexpr qsizetype kTraceLineMaxChars = 256 * 1024;

// A memo's lines saved to a file and loaded from one: the file holds what the memo keeps, no
// more, so that a file the memo was saved to loads back whole and a load never leaves the memo to
// drop what it read. A file of such lines (CR LF ends, at most three bytes a character in the
// system's code page) is never larger than this.
constexpr qint64 kTraceMemoFileMaxBytes = 3 * kTraceMemoMaxChars;
// Why the lines do not fit in a memo (more lines, as the memo counts them, or characters than it
// keeps); empty when they do.
QString traceMemoOverflow(const QStringList &lines);

// Keeps the memo within kTraceMemoMaxLines lines and kTraceMemoMaxChars characters whoever writes
// into it: the oldest lines go first. The memo has no undo from then on; its history would keep
// every line that ever passed through it. A font set on the memo later starts from its font().
void boundTraceMemo(QPlainTextEdit *memo);

// The line as a trace memo shows it: whole when it has at most kTraceLineMaxChars characters,
// otherwise its first ones followed by how many characters were left out.
QString traceMemoLine(const QString &line);

// Appends the line, cut as traceMemoLine does, as the memo's new last line (a line holding line
// breaks becomes several) and drops the oldest lines beyond the memo's bounds at once.
void appendTraceLine(QPlainTextEdit *memo, const QString &line);

} // namespace platform
