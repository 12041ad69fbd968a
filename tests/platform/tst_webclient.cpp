// The HTTP client and the JSON reader that the spot lists read the services through.

#include "http.h"
#include "jsonreader.h"
#include "loopbackhttpserver.h"
#include "testmain.h"

#include <QTcpServer>
#include <QTest>

using namespace testsupport;
using platform::JsonValue;
using Headers = QList<QPair<QByteArray, QByteArray>>;

// Each test builds its own LoopbackHttpServer and asks platform::createHttpClient for a new
// client, so replies and request lists never carry over from one test to the next; the one
// program-wide setting touched, the default request limit, is put back by the test that changes
// it.
class TestWebClient : public QObject {
    Q_OBJECT

private slots:
    // Every row sends the same text, so r.text() must undo both the charset and the
    // Content-Encoding: raw UTF-8 with no Content-Type, Latin-1 declared in the Content-Type, and
    // the UTF-8 bytes compressed four ways.
    void returnsStatusAndDecodedBody_data()
    {
        QTest::addColumn<Headers>("headers");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        // The text holds a non-ASCII letter, so its Latin-1 and UTF-8 bytes differ and a body read
        // with the wrong charset would not compare equal.
        const QString plain = QStringLiteral("Zürich [\"7.144\"]");
        QTest::newRow("utf-8 by default") << Headers{} << plain.toUtf8() << plain;
        QTest::newRow("declared latin-1") << Headers{{"Content-Type", "text/plain; charset=ISO-8859-1"}} << plain.toLatin1()
                                          << plain;
        QTest::newRow("gzip") << Headers{{"Content-Encoding", "gzip"}} << gzipBody(plain.toUtf8()) << plain;
        QTest::newRow("deflate") << Headers{{"Content-Encoding", "deflate"}} << deflateBody(plain.toUtf8()) << plain;
        QTest::newRow("br") << Headers{{"Content-Encoding", "br"}} << brotliBody(plain.toUtf8()) << plain;
        QTest::newRow("zstd") << Headers{{"Content-Encoding", "zstd"}} << zstdBody(plain.toUtf8()) << plain;
    }
    void returnsStatusAndDecodedBody()
    {
        QFETCH(Headers, headers);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        LoopbackHttpServer server;
        // The reply is stored under the percent-encoded target while the client gets the path with
        // a plain space, so it is found only if the client encodes the space as %20 and keeps the
        // query; status 418 comes back as a value, not as an exception.
        server.setReply("/a%20b?x=1", HttpReply{418, body, headers});
        const auto client = platform::createHttpClient();
        const platform::HttpResponse r = client->get(server.baseUrl() + "/a b?x=1");
        QCOMPARE(r.status, 418);
        QCOMPARE(r.text(), text);
    }

    // The JSON reader gets the same bytes whichever way the text reaches it.
    void utf8IsTheTextInUtf8_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        const QString plain = QStringLiteral("[\"Zürich\", 7.144]");
        QTest::newRow("utf-8, no charset") << QByteArray("application/json") << plain.toUtf8();
        QTest::newRow("declared latin-1") << QByteArray("application/json; charset=ISO-8859-1") << plain.toLatin1();
        // Bytes that are not valid UTF-8 with no Content-Type: whatever text() makes of them,
        // utf8() must give that text's UTF-8 form, not the raw body.
        QTest::newRow("invalid utf-8") << QByteArray() << QByteArray("[\"Z\xfcrich\xc3\"]");
        QTest::newRow("byte-order mark") << QByteArray() << QByteArray("\xef\xbb\xbf[1]");
    }
    void utf8IsTheTextInUtf8()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        // Built by hand, with no server, so only the conversion from body and contentType is under
        // test.
        platform::HttpResponse r;
        r.status = 200;
        r.body = body;
        r.contentType = contentType;
        QCOMPARE(r.utf8(), r.text().toUtf8());
    }

    // Each address must end in HttpError rather than a response: a refused port, an empty address,
    // one with no scheme, a file: URL and an http URL with no host.
    void requestsWithoutResponseThrow_data()
    {
        QTest::addColumn<QString>("address");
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

    void postSendsHeadersInOrderAndTheBodyAsItStands()
    {
        LoopbackHttpServer server;
        server.setReply("/post", HttpReply{200, "ok", {}});
        // Fourteen bytes with CR LF, two non-ASCII bytes and a NUL; the explicit length keeps the
        // byte after the NUL, and the server must receive all of them unchanged.
        const QByteArray body("{\"a\":\"\xc3\xa9\"}\r\n\0z", 14);
        const auto client = platform::createHttpClient();
        const platform::HttpResponse r = client->post(
            server.baseUrl() + "/post", {{"Accept", "*/*"}, {"Accept-Encoding", "gzip"}, {"Content-Type", "a/b"}, {"User-Agent", "ua"}},
            body);
        QCOMPARE(r.status, 200);
        QCOMPARE(server.requests().size(), 1);
        const HttpRequest got = server.requests().first();
        QCOMPARE(got.method, QByteArray("POST"));
        QCOMPARE(got.body, body);
        // The names show that the client puts Host first and Content-Length last around the
        // caller's headers and adds no others; the caller's four, at positions 1 to 4, are checked
        // with their values in the given order.
        QList<QByteArray> names;
        for (const auto &h : got.headerLines)
            names << h.first;
        QCOMPARE(got.headerLines.mid(1, 4), Headers({{"Accept", "*/*"}, {"Accept-Encoding", "gzip"}, {"Content-Type", "a/b"},
                                                    {"User-Agent", "ua"}}));
        QCOMPARE(names, QList<QByteArray>({"Host", "Accept", "Accept-Encoding", "Content-Type", "User-Agent", "Content-Length"}));
    }

    // A small compressed answer that would fill memory once decoded stops at the cap.
    void decodedAnswerIsCappedAt32MiB_data()
    {
        // The rows straddle the cap: exactly kMaxAnswerBytes is returned whole, while one byte
        // more and eight times as much are refused.
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("exactly the cap") << platform::kMaxAnswerBytes << true;
        QTest::newRow("one byte more") << platform::kMaxAnswerBytes + 1 << false;
        QTest::newRow("far beyond") << platform::kMaxAnswerBytes * 8 << false;
    }
    void decodedAnswerIsCappedAt32MiB()
    {
        QFETCH(qsizetype, size);
        QFETCH(bool, accepted);
        LoopbackHttpServer server;
        // A run of '0' bytes gzips to a small body, so the client must count the decoded size, not
        // the bytes received.
        server.setReply("/bomb", HttpReply{200, gzipBody(QByteArray(size, '0')), {{"Content-Encoding", "gzip"}}});
        const auto client = platform::createHttpClient();
        // Either branch fails the test when the outcome does not match `accepted`; a refusal must
        // be an HttpError whose message ends with the fixed cap phrase.
        try {
            const platform::HttpResponse r = client->get(server.baseUrl() + "/bomb");
            QVERIFY(accepted);
            QCOMPARE(r.body.size(), size);
        } catch (const platform::HttpError &e) {
            QVERIFY2(!accepted, e.what());
            QVERIFY2(QByteArray(e.what()).endsWith("answer larger than 32 MiB"), e.what());
        }
    }

    // A time-out is told apart from a refused connection, so a caller can wait longer before it
    // asks a silent service again.
    void wholeRequestEndsAtItsLimit()
    {
        using namespace std::chrono_literals;
        LoopbackHttpServer server;
        server.setReply("/slow", HttpReply{200, QByteArray(1000, 'x'), {}, 50}); // 50 s to the last byte
        // Port 0 lets the system pick a free port; nothing reads or answers the connections it
        // takes, so only the limit can end a request to it.
        QTcpServer silent; // takes connections and never answers
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        const auto client = platform::createHttpClient();
        QCOMPARE(client->requestLimit(), 20000ms);
        // A new client starts at 20000 ms; 400 ms is far below the 50 s the slow reply takes, so
        // both the slow body and the silent listener must end in HttpTimeout.
        client->setRequestLimit(400ms);
        QVERIFY_THROWS_EXCEPTION(platform::HttpTimeout, client->get(server.baseUrl() + "/slow"));
        QVERIFY_THROWS_EXCEPTION(platform::HttpTimeout, client->get(QStringLiteral("http://127.0.0.1:%1/x").arg(silent.serverPort())));
        // HttpTimeout is caught first, so a refused connection reported as a time-out fails the
        // test; any other HttpError passes.
        try {
            client->get(LoopbackHttpServer::refusingUrl() + "/x");
            QFAIL("a refused connection answered");
        } catch (const platform::HttpTimeout &e) {
            QFAIL(e.what());
        } catch (const platform::HttpError &) {
        }
        // Clients made later start with a limit set for the whole program.
        platform::setDefaultRequestLimit(400ms);
        QCOMPARE(platform::createHttpClient()->requestLimit(), 400ms);
        // A default of 0 ms brings new clients back to 20000 ms, which also leaves later tests
        // with the usual limit.
        platform::setDefaultRequestLimit(0ms);
        QCOMPARE(platform::createHttpClient()->requestLimit(), 20000ms);
    }

    void followsAtMostFiveRedirects_data()
    {
        QTest::addColumn<int>("hops");
        QTest::newRow("five") << 5;
        QTest::newRow("six") << 6;
    }
    void followsAtMostFiveRedirects()
    {
        QFETCH(int, hops);
        LoopbackHttpServer server;
        // The chain runs from /r0 to /r{hops}, alternating 307 for even i and 302 for odd i, and
        // ends in a 200 with "end".
        for (int i = 0; i < hops; ++i)
            server.setReply("/r" + QByteArray::number(i),
                            HttpReply{i % 2 ? 302 : 307, {}, {{"Location", "/r" + QByteArray::number(i + 1)}}});
        server.setReply("/r" + QByteArray::number(hops), HttpReply{200, "end", {}});
        const auto client = platform::createHttpClient();
        if (hops <= 5) {
            QCOMPARE(client->get(server.baseUrl() + "/r0").body, QByteArray("end"));
        } else {
            // With six hops the client requests /r0 to /r5, six requests in all, and throws at the
            // sixth Location instead of asking for /r6.
            QVERIFY_THROWS_EXCEPTION(platform::HttpError, client->get(server.baseUrl() + "/r0"));
            QCOMPARE(server.requests().size(), 6);
        }
    }

    void redirectNeverLeadsFromHttpsToPlainHttp()
    {
        LoopbackHttpServer tls(LoopbackHttpServer::Https);
        LoopbackHttpServer plain;
        plain.setReply("/x", HttpReply{200, "plain", {}});
        tls.setReply("/x", HttpReply{200, "secure", {}});
        tls.setReply("/up", HttpReply{302, {}, {{"Location", (plain.baseUrl() + "/hop").toUtf8()}}});
        plain.setReply("/hop", HttpReply{302, {}, {{"Location", (tls.baseUrl() + "/x").toUtf8()}}});
        tls.setReply("/down", HttpReply{302, {}, {{"Location", (plain.baseUrl() + "/x").toUtf8()}}});
        const auto client = platform::createHttpClient();
        client->setTrustedCertificates(LoopbackHttpServer::certificateFile());
        // Plain http may redirect up to https: /hop leads to the secure /x.
        QCOMPARE(client->get(plain.baseUrl() + "/hop").body, QByteArray("secure"));
        try {
            client->get(tls.baseUrl() + "/down");
            QFAIL("a downgrade was followed");
        } catch (const platform::HttpError &e) {
            QVERIFY2(QByteArray(e.what()).contains("redirect from https to plain http refused"), e.what());
        }
        // /up goes from https to the plain /hop and is refused, so the plain server's only target
        // stays the /hop requested directly above; neither downgrade reached it.
        QVERIFY_THROWS_EXCEPTION(platform::HttpError, client->get(tls.baseUrl() + "/up"));
        QCOMPARE(plain.targets(), QList<QByteArray>({"/hop"}));
    }

    void readsValuesAsTheServiceWroteThem()
    {
        // Numbers keep the form they were written in (a trailing zero, an exponent, an integer
        // beyond 64 bits), true reads as "true", null as a null QString while its jsonText is
        // "null", and an object or a missing key throws JsonError.
        const auto doc = platform::parseJson(QString::fromUtf8(
            "[{\"s\":\"a\\\"b\\u00e9\",\"f\":7.1440,\"e\":1.5E3,\"i\":-42,\"big\":123456789012345678901,"
            "\"t\":true,\"n\":null,\"o\":{}}]"));
        QVERIFY(doc);
        const JsonValue &o = (*doc)[0];
        QCOMPARE(o.stringAt("s"), QStringLiteral("a\"bé"));
        QCOMPARE(o.stringAt("f"), QStringLiteral("7.1440"));
        QCOMPARE(o.stringAt("e"), QStringLiteral("1.5E3"));
        QCOMPARE(o.stringAt("i"), QStringLiteral("-42"));
        QCOMPARE(o.stringAt("big"), QStringLiteral("123456789012345678901"));
        QCOMPARE(o.stringAt("t"), QStringLiteral("true"));
        QCOMPARE(o.stringAt("n"), QString());
        QCOMPARE(o.at("n").jsonText(), QStringLiteral("null"));
        QVERIFY_THROWS_EXCEPTION(platform::JsonError, o.stringAt("o"));
        QVERIFY_THROWS_EXCEPTION(platform::JsonError, o.stringAt("missing"));
        QVERIFY_THROWS_EXCEPTION(platform::JsonError, o.requireArray());
        QCOMPARE(QString::fromStdString(doc->dump()),
                 QString::fromUtf8("[{\"s\":\"a\\\"b\u00e9\",\"f\":7.1440,\"e\":1.5E3,\"i\":-42,"
                                   "\"big\":123456789012345678901,\"t\":true,\"n\":null,\"o\":{}}]"));
    }

    void textThatIsNotJsonGivesNothing()
    {
        // A trailing comma, two top-level values, single quotes and a comment each give no value,
        // as do empty, blank and prose text.
        for (const char *text : {"", "   ", "No internet connection available", "[1,]", "[1] [2]", "{'a':1}",
                                 "// c\n[]", "[\"\xff\"]"})
            QVERIFY2(!platform::parseJson(QByteArray(text)), text);
        QVERIFY(platform::parseJson(QByteArray("\xEF\xBB\xBF[]")));
    }

    void absurdlyDeepNestingIsNotJsonAndDoesNotCrash()
    {
        // 200000 levels must give no value rather than overflow the stack, while 100 levels still
        // parse, so any depth bound lies between the two.
        const int depth = 200000;
        QVERIFY(!platform::parseJson(QByteArray(depth, '[') + QByteArray(depth, ']')));
        QVERIFY(platform::parseJson(QByteArray(100, '[') + QByteArray(100, ']')));
    }
};

KYT_TEST_MAIN(TestWebClient)
#include "tst_webclient.moc"
