#include "tracememo.h"

#include "application.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <memory>

namespace platform {

namespace {

// Drops the oldest lines, never the last one, until the memo has room for the given lines and
// characters besides what it keeps. It is done in one edit: inside an edit the cursor lays out no
// line (a traced answer is one long line), while Qt's own line limit drops one line per append
// and lays out the next.
void makeRoom(QPlainTextEdit *memo, qsizetype lines, qsizetype chars)
{
    QTextDocument *doc = memo->document();
    if (doc->isEmpty())
        return;
    qsizetype linesOver = doc->blockCount() + lines - kTraceMemoMaxLines;
    qsizetype charsOver = doc->characterCount() + chars - kTraceMemoMaxChars;
    if (linesOver <= 0 && charsOver <= 0)
        return;
    int end = 0;
    const QTextBlock last = doc->lastBlock();
    for (QTextBlock block = doc->firstBlock(); (linesOver > 0 || charsOver > 0) && block != last;
         block = block.next()) {
        end = block.position() + block.length(); // the line and its break
        --linesOver;
        charsOver -= block.length();
    }
    if (end == 0)
        return;
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
}

// Lines the text makes in a memo: the memo starts a new line at LF, CR, CR LF, the paragraph
// separator and the two characters its documents mark frames with.
qsizetype linesIn(QStringView text)
{
    qsizetype n = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        switch (text[i].unicode()) {
        case u'\r':
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            ++n;
            break;
        case u'\n':
        case QChar::ParagraphSeparator:
        case 0xFDD0: // a frame's beginning
        case 0xFDD1: // a frame's end
            ++n;
            break;
        default:
            break;
        }
    }
    return n;
}

} // namespace

QString traceMemoOverflow(const QStringList &lines)
{
    // As the memo counts them: a line of the file may hold a character at which the memo starts
    // another.
    qsizetype count = 0;
    for (const QString &line : lines)
        count += linesIn(line);
    if (count > kTraceMemoMaxLines)
        return QStringLiteral("It holds more than %1 lines.").arg(kTraceMemoMaxLines);
    // As the memo counts them: every line and its break.
    qsizetype chars = 0;
    for (const QString &line : lines)
        chars += line.size() + 1;
    if (chars > kTraceMemoMaxChars)
        return QStringLiteral("It holds more than %1 characters.").arg(kTraceMemoMaxChars);
    return QString();
}

void boundTraceMemo(QPlainTextEdit *memo)
{
    memo->setMaximumBlockCount(kTraceMemoMaxLines); // also switches the undo history off
    memo->setUndoRedoEnabled(false);
    // A traced answer is a line of a quarter of a million characters, and the view shapes a line
    // anew for each paint of it. Trace text is read, not typeset: without kerning and ligatures its
    // characters map to glyphs directly, several times faster. Scripts that need shaping keep it.
    QFont font = memo->font();
    font.setStyleStrategy(QFont::PreferNoShaping);
    memo->setFont(font);
    // Text that reached the memo some other way (a file loaded into it, a paste) is brought within
    // the bound once the change is over, not inside the document's own signal.
    QTextDocument *doc = memo->document();
    auto pending = std::make_shared<bool>(false);
    connectGuarded(doc, &QTextDocument::contentsChanged, memo, [memo, doc, pending] {
        if (*pending || doc->characterCount() <= kTraceMemoMaxChars)
            return;
        *pending = true;
        QMetaObject::invokeMethod(
            memo,
            [memo, pending] {
                *pending = false;
                makeRoom(memo, 0, 0);
            },
            Qt::QueuedConnection);
    });
}

QString traceMemoLine(const QString &line)
{
    if (line.size() <= kTraceLineMaxChars)
        return line;
    qsizetype kept = kTraceLineMaxChars;
    if (line.at(kept - 1).isHighSurrogate())
        --kept; // a character is kept whole or not at all
    return line.left(kept) + QStringLiteral(" ... [%1 characters left out]").arg(line.size() - kept);
}

void appendTraceLine(QPlainTextEdit *memo, const QString &line)
{
    const QString shown = traceMemoLine(line);
    makeRoom(memo, linesIn(shown), shown.size() + 1);
    QTextDocument *doc = memo->document();
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    QScrollBar *bar = memo->verticalScrollBar();
    const bool following = bar->value() == bar->maximum();
    {
        // Written through a cursor of our own in one edit, and unannounced to the view as a changed
        // line: either would lay the line out at once, also in a memo that is not shown, and a
        // traced answer is a quarter of a million characters to lay out. The view lays out what
        // it paints.
        const QSignalBlocker unannounced(layout);
        QTextCursor end(doc);
        end.beginEditBlock();
        end.setPosition(doc->characterCount() - 1);
        if (!doc->isEmpty())
            end.insertBlock();
        end.insertText(shown);
        end.endEditBlock();
    }
    emit layout->documentSizeChanged(layout->documentSize()); // the scroll bars follow
    if (following)
        bar->setValue(bar->maximum());
    memo->viewport()->update();
}

} // namespace platform
