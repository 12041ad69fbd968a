#pragma once
// Driving the real program from outside: waiting while events run, the test's end of the window
// driver that a test preloads into the program, and reading the settings file it leaves behind.

#include <QAbstractSocket>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QMap>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUdpSocket>

#include <functional>

namespace testsupport {

// A loopback UDP port that is free now.
inline quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.localPort();
}

// Waits, letting events run, until the condition holds or the time is up.
inline bool waitUntil(const std::function<bool()> &condition, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

// The test's end of the driver library's socket: one command, one answer.
class WindowDriver {
public:
    struct Answer {
        bool ok = false;
        QString text;
    };

    // The library to preload, or empty where the platform cannot preload one or it was not built.
    static QString library()
    {
#ifdef Q_OS_LINUX
        const QString path = qEnvironmentVariable("KYT_WINDOW_DRIVER");
        if (QFile::exists(path))
            return path;
#endif
        return {};
    }

    WindowDriver() { m_server.listen(QHostAddress(QHostAddress::LocalHost), 0); }
    quint16 port() const { return m_server.serverPort(); }

    bool waitConnected(int ms)
    {
        return waitUntil(
            [&] {
                if (!m_socket && m_server.hasPendingConnections())
                    m_socket = m_server.nextPendingConnection();
                return m_socket && m_socket->canReadLine() && m_socket->readLine().startsWith("hello\t");
            },
            ms);
    }
    bool connected() const { return m_socket && m_socket->state() == QAbstractSocket::ConnectedState; }

    void send(const QStringList &fields)
    {
        QByteArrayList encoded;
        for (const QString &f : fields)
            encoded << f.toUtf8().toPercentEncoding();
        m_socket->write(encoded.join('\t') + '\n');
        m_socket->flush();
    }

    Answer call(const QStringList &fields, int ms = 15000)
    {
        if (!connected())
            return {false, QStringLiteral("the driver is not connected")};
        send(fields);
        if (!waitUntil([&] { return m_socket->canReadLine(); }, ms))
            return {false, QStringLiteral("no answer to ") + fields.join(QLatin1Char(' '))};
        const QList<QByteArray> parts = m_socket->readLine().trimmed().split('\t');
        return {parts.value(0) == "ok", QString::fromUtf8(QByteArray::fromPercentEncoding(parts.value(1)))};
    }

private:
    QTcpServer m_server;
    QTcpSocket *m_socket = nullptr;
};

// An ini file as sections of keys and values.
inline QMap<QString, QMap<QString, QString>> readIni(const QString &path)
{
    QFile file(path);
    QMap<QString, QMap<QString, QString>> sections;
    if (!file.open(QIODevice::ReadOnly))
        return sections;
    QString section;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
            section = line.mid(1, line.size() - 2);
        else if (const qsizetype eq = line.indexOf(QLatin1Char('=')); eq > 0)
            sections[section][line.left(eq)] = line.mid(eq + 1);
    }
    return sections;
}

} // namespace testsupport
