#pragma once
// Text files as lists of lines: written in the system's 8-bit code page with CR LF after every
// line, read back line by line. A failure raises an error with the file's name and the reason.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

class QFile;
class QIODevice;

namespace platform {

// Writes the lines, replacing the file safely (temp file, then rename).
void saveLinesToFile(const QString &path, const QStringList &lines);
// The file's lines (CR LF, LF or CR ends); at most maxBytes are read, a larger file raises, and
// so does a read that fails part-way.
QStringList loadLinesFromFile(const QString &path, qint64 maxBytes = 64 * 1024 * 1024);

// The words of a file's failure for the operator: what failed, the file's name in quotes, and the
// reason ("Cannot open file "<path>". It is a FIFO, not an ordinary file.").
QString fileFailure(const QString &what, const QString &path, const QString &reason);

// The text of a text file's bytes as an editor shows it. A byte-order mark at the start names the
// encoding (UTF-8, UTF-16 or UTF-32, little or big endian) and is not part of the text. Without
// one, the whole file is UTF-8 when the whole file is valid UTF-8 and Latin-1 otherwise, whatever
// the system's code page: one reading for every line, never a choice line by line. A U+FEFF
// further on (the mark of a second file joined on, a zero-width no-break space) is shown as
// nothing and is not part of the text either. Linear in the size; the text takes at most one
// UTF-16 unit per byte.
QString decodedText(QByteArrayView bytes);

// Opens the file at the QFile's name for reading, only when it is an ordinary file (a link to one
// counts as one). A FIFO, device, socket or folder is refused, named for what it is, without being
// opened: opening a FIFO with no writer would block for good, and opening a device may act on it.
// False with the reason, for the operator, otherwise.
bool openForReading(QFile &file, QString *reason = nullptr);

// Up to maxBytes + 1 bytes of the open file (one more than the bound shows a file that grew past
// it), read in pieces: a single read of the bound would set the whole bound aside however small
// the file is. When a read fails, what came before it is returned and the file's error tells.
QByteArray readBounded(QIODevice &file, qint64 maxBytes);

// The whole of an ordinary file of at most maxBytes, or why not.
struct WholeFile {
    enum Failure {
        None,
        Open,     // not there, not an ordinary file, not readable: error holds the reason
        TooLarge, // larger than the bound when opened
        Read,     // a read failed part-way: error holds the reason
        Grew,     // it grew past the bound while it was read
    };
    Failure failure = None;
    QString error;
    QByteArray bytes;
    // With Open: nothing stands there yet, and a save would create the file (see isFileToCreate).
    bool missing = false;

    explicit operator bool() const { return failure == None; }
};
// Opens the file with openForReading and reads it with readBounded.
WholeFile readWholeFile(const QString &path, qint64 maxBytes);

} // namespace platform
