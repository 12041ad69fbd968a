// The HTTP client and the JSON reader that the spot lists read the services through.

#include "http.h"
#include "jsonreader.h"
#include "loopbackhttpserver.h"
#include "testmain.h"

#include <QTest>

using namespace testsupport;
using platform::JsonValue;
using Headers = QList<QPair<QByteArray, QByteArray>>;

class TestWebClient : public QObject {
    Q_OBJECT

private slots:
    void returnsStatusAndDecodedBody_data()
    {
        // Each row sends the same text in a different byte form; the client must give back the
        // same string.
        QTest::addColumn<Headers>("headers");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        const QString plain = QStringLiteral("Zürich [\"7.144\"]");
        QTest::newRow("utf-8 by default") << Headers{} << plain.toUtf8() << plain;
        // The Latin-1 bytes of "ü" differ from its UTF-8 bytes, so this passes only if the
        // declared charset is used.
        QTest::newRow("declared latin-1") << Headers{{"Content-Type", "text/plain; charset=ISO-8859-1"}} << plain.toLatin1()
                                          << plain;
        QTest::newRow("gzip") << Headers{{"Content-Encoding", "gzip"}} << gzipBody(plain.toUtf8()) << plain;
        QTest::newRow("deflate") << Headers{{"Content-Encoding", "deflate"}} << deflateBody(plain.toUtf8()) << plain;
    }
    void returnsStatusAndDecodedBody()
    {
        QFETCH(Headers, headers);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        LoopbackHttpServer server;
        // The reply is set under the percent-encoded target; if the client sent the space
        // unencoded, the server would answer 404 and the status check would fail. 418 also shows
        // that a non-2xx status is returned rather than thrown.
        server.setReply("/a%20b?x=1", HttpReply{418, body, headers});
        const auto client = platform::createHttpClient();
        const platform::HttpResponse r = client->get(server.baseUrl() + "/a b?x=1");
        QCOMPARE(r.status, 418);
        QCOMPARE(r.text(), text);
    }

    void requestsWithoutResponseThrow_data()
    {
        QTest::addColumn<QString>("address");
        // A port with no listener, an empty address, one without a scheme, a file URL and an http
        // URL without a host: none yields a response.
        QTest::newRow("refused") << LoopbackHttpServer::refusingUrl() + "/x";
        QTest::newRow("empty") << QString();
        QTest::newRow("no scheme") << QStringLiteral("127.0.0.1/x");
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd");
        QTest::newRow("no host") << QStringLiteral("http:///x");
    }
    void requestsWithoutResponseThrow()
    {
        QFETCH(QString, address);
        const auto client = platform::createHttpClient();
        QVERIFY_THROWS_EXCEPTION(platform::HttpError, client->get(address));
    }

    void readsValuesAsTheServiceWroteThem()
    {
        // Numbers are written in forms a double would lose: a trailing zero, an exponent and an
        // integer beyond 64 bits.
        const auto doc = platform::parseJson(QString::fromUtf8(
            "[{\"s\":\"a\\\"b\\u00e9\",\"f\":7.1440,\"e\":1.5E3,\"i\":-42,\"big\":123456789012345678901,"
            "\"t\":true,\"n\":null,\"o\":{}}]"));
        QVERIFY(doc);
        const JsonValue &o = (*doc)[0];
        QCOMPARE(o.stringAt("s"), QStringLiteral("a\"bé"));
        // stringAt gives numbers and booleans as the literal text of the document, not as
        // re-formatted values.
        QCOMPARE(o.stringAt("f"), QStringLiteral("7.1440"));
        QCOMPARE(o.stringAt("e"), QStringLiteral("1.5E3"));
        QCOMPARE(o.stringAt("i"), QStringLiteral("-42"));
        QCOMPARE(o.stringAt("big"), QStringLiteral("123456789012345678901"));
        QCOMPARE(o.stringAt("t"), QStringLiteral("true"));
        // null reads as a null string, while jsonText still gives "null".
        QCOMPARE(o.stringAt("n"), QString());
        QCOMPARE(o.at("n").jsonText(), QStringLiteral("null"));
        // An object, a missing key and requireArray on an object each throw JsonError.
        QVERIFY_THROWS_EXCEPTION(platform::JsonError, o.stringAt("o"));
        QVERIFY_THROWS_EXCEPTION(platform::JsonError, o.stringAt("missing"));
        QVERIFY_THROWS_EXCEPTION(platform::JsonError, o.requireArray());
        QCOMPARE(QString::fromStdString(doc->dump()),
                 QString::fromUtf8("[{\"s\":\"a\\\"b\u00e9\",\"f\":7.1440,\"e\":1.5E3,\"i\":-42,"
                                   "\"big\":123456789012345678901,\"t\":true,\"n\":null,\"o\":{}}]"));
    }

    void textThatIsNotJsonGivesNothing()
    {
        // Rejected in turn: empty and blank text, a plain message, a trailing comma, two top-level
        // values, single quotes, a number beyond double range, a comment and a byte that is not
        // UTF-8.
        for (const char *text : {"", "   ", "No internet connection available", "[1,]", "[1] [2]", "{'a':1}",
                                 "[1e999]", "// c\n[]", "[\"\xff\"]"})
            QVERIFY2(!platform::parseJson(QByteArray(text)), text);
        // A leading UTF-8 byte-order mark is accepted.
        QVERIFY(platform::parseJson(QByteArray("\xEF\xBB\xBF[]")));
    }

    void absurdlyDeepNestingIsNotJsonAndDoesNotCrash()
    {
        const int depth = 200000;
        // 200000 nested arrays must be refused without the parser's recursion running out of
        // stack, while 100 levels still parse.
        QVERIFY(!platform::parseJson(QByteArray(depth, '[') + QByteArray(depth, ']')));
        QVERIFY(platform::parseJson(QByteArray(100, '[') + QByteArray(100, ']')));
    }
};

KYT_TEST_MAIN(TestWebClient)
#include "tst_webclient.moc"
