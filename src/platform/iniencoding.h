#pragma once
// The encodings of a settings file, apart from its lines. The ini file works on 8-bit text: an
// 8-bit file's own bytes (each line read on its own, as UTF-8 when it is valid UTF-8, else as
// Latin-1), a file with the UTF-8 mark as UTF-8 without it, and a UTF-16 file (little or big
// endian, by its mark) as UTF-8 that keeps every unit, a surrogate without its partner too, so
// that the units come back one for one. A line end or a blank is the same byte in all of them.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform::iniencoding {

enum class Encoding { Bytes, Utf8Bom, Utf16LE, Utf16BE };

// A file's text and what its bytes need besides the text to be made again.
struct FileText {
    QByteArray text;
    Encoding encoding = Encoding::Bytes;
    QByteArray oddByte; // a UTF-16 file's last byte when their number is odd: no unit, kept
};

// Whether the bytes begin with a UTF-32 mark (which begins like UTF-16's, so it is asked first).
bool startsWithUtf32Mark(const QByteArray &bytes);

FileText textOfFile(QByteArray bytes);
// The file's bytes for its text: with the mark it had, or in UTF-16 again.
QByteArray fileOfText(QByteArray text, Encoding encoding, const QByteArray &oddByte);

bool isAscii(QByteArrayView s);

// The characters of a part of a line. utf8Line: the line is valid UTF-8 (always so for a file
// with a mark).
QString decoded(QByteArrayView bytes, Encoding encoding, bool utf8Line);

// Whether Latin-1 holds a line so that it reads back as written: every character below 256, and
// the bytes not valid UTF-8 unless they are ASCII. beyondAscii is set when a character is.
bool latin1Holds(const QString &line, bool &beyondAscii);

} // namespace platform::iniencoding
