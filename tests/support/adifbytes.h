#pragma once
// A small ADIF reader for tests that counts as the format does: every declared length is a number
// of bytes, so a length that counts anything else shows as a cut or overlong value.

#include <QByteArray>
#include <QByteArrayList>

namespace testsupport {

// The items after the header ("<EOH>", when the bytes hold one), each as the tag in lower case,
// "=" and the value's bytes, and "<eor>" for each record's end. A value is exactly the number of
// bytes its length declares; what stands between it and the next "<" is skipped, as ADIF readers
// do. A length that is no number gives an empty value.
inline QByteArrayList readAdifBytes(const QByteArray &bytes)
{
    QByteArrayList items;
    const qsizetype eoh = bytes.toLower().indexOf("<eoh>");
    qsizetype at = eoh < 0 ? 0 : eoh + 5;
    while ((at = bytes.indexOf('<', at)) >= 0) {
        const qsizetype close = bytes.indexOf('>', at);
        if (close < 0)
            break;
        const QByteArrayList header = bytes.mid(at + 1, close - at - 1).split(':'); // tag:length[:type]
        at = close + 1;
        const QByteArray tag = header.first().toLower();
        if (header.size() < 2) {
            if (tag == "eor")
                items << "<eor>";
            continue;
        }
        const qsizetype length = qMax(qlonglong(0), header.at(1).toLongLong());
        items << tag + '=' + bytes.mid(at, length);
        at += length;
    }
    return items;
}

} // namespace testsupport
