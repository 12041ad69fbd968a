/*
 * Converts a settings file's bytes to the 8-bit text the ini reader works on, and back. textOfFile
 * picks the encoding from a byte-order mark: UTF-16 becomes UTF-8 unit by unit, lone surrogates
 * included, and the UTF-8 mark is dropped. It returns the encoding and any trailing odd byte,
 * which fileOfText needs to rebuild the file. forEachUnit reads that text back as UTF-16 units,
 * both for decoding parts of lines and for writing UTF-16 again. latin1Holds tells whether a line
 * written in Latin-1 reads back unchanged.
 */
#include "iniencoding.h"

#include <algorithm>
#include <cstring>

namespace platform::iniencoding {

namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
constexpr char kUtf16LEBom[] = "\xFF\xFE";
constexpr char kUtf16BEBom[] = "\xFE\xFF";

// UTF-16 is kept as UTF-8, each unit as UTF-8 would write it, a surrogate without its partner too,
// so that the units come back one for one however the file was made.
QByteArray utf8OfUtf16(const char *bytes, qsizetype units, bool littleEndian)
{
    // Assembles unit i from its two bytes; for example, 0x41 0x00 read little-endian gives 0x0041.
    const auto unitAt = [&](qsizetype i) {
        const uchar a = uchar(bytes[2 * i]);
        const uchar b = uchar(bytes[2 * i + 1]);
        return char16_t(littleEndian ? (b << 8 | a) : (a << 8 | b));
    };
    const auto isHigh = [](char16_t u) { return u >= 0xD800 && u < 0xDC00; };
    const auto isLow = [](char16_t u) { return u >= 0xDC00 && u < 0xE000; };
    // Measured first, so that the text takes no more room than it needs.
    qsizetype size = 0;
    // This sizing pass must count exactly what the writing pass below emits, because the buffer is
    // left uninitialized. A lone surrogate is at least 0x800, so it takes three bytes.
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t u = unitAt(i);
        if (isHigh(u) && i + 1 < units && isLow(unitAt(i + 1))) {
            size += 4;
            ++i;
        } else {
            size += u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
        }
    }
    QByteArray out(size, Qt::Uninitialized);
    char *o = out.data();
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t u = unitAt(i);
        if (isHigh(u) && i + 1 < units && isLow(unitAt(i + 1))) {
            // ++i consumes the low unit. For example, 0xD83D followed by 0xDE00 gives 0x10000 +
            // (0x3D << 10) + 0x200 = 0x1F600.
            const char32_t c = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (unitAt(++i) - 0xDC00);
            *o++ = char(0xF0 | (c >> 18));
            *o++ = char(0x80 | ((c >> 12) & 0x3F));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
            *o++ = char(0x80 | (c & 0x3F));
        } else if (u < 0x80) {
            *o++ = char(u);
        } else if (u < 0x800) {
            *o++ = char(0xC0 | (u >> 6));
            *o++ = char(0x80 | (u & 0x3F));
        } else {
            *o++ = char(0xE0 | (u >> 12));
            *o++ = char(0x80 | ((u >> 6) & 0x3F));
            *o++ = char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// The UTF-16 units of text that utf8OfUtf16() or QString::toUtf8() made, handed to take() one by one.
template <typename Take> void forEachUnit(QByteArrayView text, Take &&take)
{
    const auto *p = reinterpret_cast<const uchar *>(text.data());
    const qsizetype n = text.size();
    // A sequence cut off by the end of the text, or with a byte that is not 10xxxxxx, does not
    // follow, so its lead byte falls through to U+FFFD.
    const auto follows = [&](qsizetype i, int count) {
        if (i + count >= n)
            return false;
        for (int k = 1; k <= count; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        return true;
    };
    for (qsizetype i = 0; i < n;) {
        const uchar b = p[i];
        if (b < 0x80) {
            take(char16_t(b));
            i += 1;
        } else if ((b & 0xE0) == 0xC0 && follows(i, 1)) {
            take(char16_t((b & 0x1F) << 6 | (p[i + 1] & 0x3F)));
            i += 2;
        } else if ((b & 0xF0) == 0xE0 && follows(i, 2)) {
            take(char16_t((b & 0x0F) << 12 | (p[i + 1] & 0x3F) << 6 | (p[i + 2] & 0x3F)));
            i += 3;
        } else if ((b & 0xF8) == 0xF0 && follows(i, 3)) {
            const char32_t c = char32_t(b & 0x07) << 18 | char32_t(p[i + 1] & 0x3F) << 12
                | char32_t(p[i + 2] & 0x3F) << 6 | char32_t(p[i + 3] & 0x3F);
            // This reverses the pairing above: 0x1F600 gives 0xD83D, then 0xDE00.
            take(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            take(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
            i += 4;
        } else {
            // Only the lead byte is consumed; any following bytes are read again as leads.
            take(char16_t(0xFFFD));
            i += 1;
        }
    }
}

QString textOfUtf16Units(QByteArrayView text)
{
    QString out;
    // The reservation suffices because no text has more units than bytes.
    out.reserve(text.size());
    forEachUnit(text, [&out](char16_t u) { out.append(QChar(u)); });
    return out;
}

// The UTF-16 file of the text: its byte-order mark, its units, and the odd byte it kept.
QByteArray utf16Of(QByteArrayView text, bool littleEndian, const QByteArray &oddByte)
{
    // Counting first sizes the output exactly: two bytes of mark, two bytes for each unit, then
    // the odd byte.
    qsizetype units = 0;
    forEachUnit(text, [&units](char16_t) { ++units; });
    QByteArray out(2 * (units + 1) + oddByte.size(), Qt::Uninitialized);
    std::memcpy(out.data(), littleEndian ? kUtf16LEBom : kUtf16BEBom, 2);
    std::memcpy(out.data() + 2 * (units + 1), oddByte.constData(), std::size_t(oddByte.size()));
    char *o = out.data() + 2;
    forEachUnit(text, [&o, littleEndian](char16_t u) {
        *o++ = char(littleEndian ? u & 0xFF : u >> 8);
        *o++ = char(littleEndian ? u >> 8 : u & 0xFF);
    });
    return out;
}

} // namespace

bool startsWithUtf32Mark(const QByteArray &bytes)
{
    const QByteArrayView start = QByteArrayView(bytes).first(std::min<qsizetype>(4, bytes.size()));
    // The explicit length of 4 is needed because the marks hold zero bytes, which a C string would
    // end at. A file shorter than four bytes never matches.
    return start == QByteArrayView("\xFF\xFE\0\0", 4) || start == QByteArrayView("\0\0\xFE\xFF", 4);
}

FileText textOfFile(QByteArray bytes)
{
    FileText file;
    // Callers ask startsWithUtf32Mark first, since the UTF-32 little-endian mark begins with this
    // one.
    if (bytes.startsWith(kUtf16LEBom) || bytes.startsWith(kUtf16BEBom)) {
        file.encoding = bytes.startsWith(kUtf16LEBom) ? Encoding::Utf16LE : Encoding::Utf16BE;
        // For example, 7 bytes give 2 units from bytes 2 to 5, and byte 6 is kept in oddByte.
        const qsizetype units = (bytes.size() - 2) / 2;
        if ((bytes.size() - 2) % 2)
            file.oddByte = bytes.right(1);
        file.text = utf8OfUtf16(bytes.constData() + 2, units, file.encoding == Encoding::Utf16LE);
    } else if (bytes.startsWith(kUtf8Bom)) {
        file.encoding = Encoding::Utf8Bom;
        // Moved, then trimmed in place, without a copy.
        file.text = std::move(bytes);
        file.text.remove(0, 3);
    } else {
        file.text = std::move(bytes);
    }
    return file;
}

QByteArray fileOfText(QByteArray text, Encoding encoding, const QByteArray &oddByte)
{
    switch (encoding) {
    case Encoding::Bytes:
        break;
    case Encoding::Utf8Bom:
        return text.prepend(kUtf8Bom);
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
        return utf16Of(text, encoding == Encoding::Utf16LE, oddByte);
    }
    return text;
}

bool isAscii(QByteArrayView s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return uchar(c) < 0x80; });
}

QString decoded(QByteArrayView bytes, Encoding encoding, bool utf8Line)
{
    if (encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE)
        return textOfUtf16Units(bytes);
    // Each byte of an ASCII part, or of a line that is not valid UTF-8, becomes one character.
    if (isAscii(bytes) || !utf8Line)
        return QString::fromLatin1(bytes);
    return QString::fromUtf8(bytes);
}

bool latin1Holds(const QString &line, bool &beyondAscii)
{
    bool beyond = false;
    for (const QChar c : line) {
        if (c.unicode() >= 256)
            return false;
        // beyondAscii is only ever set, never cleared, so it gathers across every line a caller
        // checks.
        beyond |= c.unicode() >= 128;
    }
    beyondAscii |= beyond;
    // A line beyond ASCII fails if its Latin-1 bytes are valid UTF-8, because the reader would
    // take that line as UTF-8. For example, U+00C3 U+00A9 would read back as a single é.
    return !beyond || !QByteArrayView(line.toLatin1()).isValidUtf8();
}

} // namespace platform::iniencoding
