// Reading a whole file under a bound: every byte in order across many reads, one byte past the
// bound and no more when the file grew past it, and what came before a read that failed.

#include "textfile.h"
#include "testmain.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace {

// A file whose stated size need not be what it holds (it grows while read), that hands out at most
// `chunk` bytes a read, like a slow disk, and fails once `failAt` bytes were handed out.
class GrowingFile : public QIODevice {
public:
    GrowingFile(QByteArray bytes, qint64 statedSize, qint64 chunk, qint64 failAt)
        : m_bytes(std::move(bytes)), m_statedSize(statedSize), m_chunk(chunk), m_failAt(failAt)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 size() const override { return m_statedSize; }
    qint64 handedOut() const { return m_pos; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_pos == m_failAt) {
            setErrorString(QStringLiteral("Input/output error"));
            return -1;
        }
        const qint64 n = std::min({maxSize, m_chunk, m_bytes.size() - m_pos, m_failAt - m_pos});
        std::memcpy(data, m_bytes.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_statedSize;
    qint64 m_chunk;
    qint64 m_failAt;
    qint64 m_pos = 0;
};

QByteArray numberedBytes(qint64 n)
{
    QByteArray bytes(n, Qt::Uninitialized);
    for (qint64 i = 0; i < n; ++i)
        bytes[i] = char('a' + (i * 7 + i / 251) % 26);
    return bytes;
}

} // namespace

class TestTextFile : public QObject {
    Q_OBJECT
private slots:
    void readBoundedTakesUpToOneBytePastTheBound_data()
    {
        QTest::addColumn<qint64>("held");
        QTest::addColumn<qint64>("stated"); // the size the file gives when the read starts
        QTest::addColumn<qint64>("chunk");
        QTest::addColumn<qint64>("failAt"); // -1: no read fails
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<qint64>("expected"); // the bytes returned, the first of those held
        const qint64 k = 1024;
        QTest::newRow("empty") << qint64(0) << qint64(0) << 4 * k << qint64(-1) << 100 * k << qint64(0);
        QTest::newRow("many reads, size as stated") << 300 * k + 5 << 300 * k + 5 << 64 * k << qint64(-1) << k * k
                                                    << 300 * k + 5;
        QTest::newRow("short reads of odd sizes") << 300 * k << 300 * k << qint64(1000) << qint64(-1) << k * k
                                                  << 300 * k;
        QTest::newRow("exactly the bound") << 100 * k << 100 * k << 64 * k << qint64(-1) << 100 * k << 100 * k;
        QTest::newRow("grew, still within the bound") << 300 * k << qint64(10) << 64 * k << qint64(-1) << k * k
                                                      << 300 * k;
        QTest::newRow("grew past the bound") << 300 * k << 50 * k << 64 * k << qint64(-1) << 100 * k << 100 * k + 1;
        QTest::newRow("stated past the bound") << 300 * k << 300 * k << 64 * k << qint64(-1) << 100 * k
                                               << 100 * k + 1;
        QTest::newRow("fails part-way") << 300 * k << 300 * k << 64 * k << 150 * k + 3 << k * k << 150 * k + 3;
        QTest::newRow("fails part-way, after growing") << 300 * k << qint64(10) << 64 * k << 150 * k << k * k
                                                       << 150 * k;
        QTest::newRow("fails at once") << 300 * k << 300 * k << 64 * k << qint64(0) << k * k << qint64(0);
    }
    void readBoundedTakesUpToOneBytePastTheBound()
    {
        QFETCH(qint64, held);
        QFETCH(qint64, stated);
        QFETCH(qint64, chunk);
        QFETCH(qint64, failAt);
        QFETCH(qint64, bound);
        QFETCH(qint64, expected);
        const QByteArray bytes = numberedBytes(held);
        GrowingFile file(bytes, stated, chunk, failAt < 0 ? held + 1 : failAt);
        const QByteArray read = platform::readBounded(file, bound);
        QCOMPARE(read.size(), expected);
        QVERIFY(read == bytes.first(expected));
        QCOMPARE(file.handedOut(), expected); // nothing read past one byte over the bound
        QCOMPARE(file.errorString() == QStringLiteral("Input/output error"), failAt >= 0);
    }
};

KYT_TEST_MAIN(TestTextFile)
#include "tst_textfile.moc"
