// The JSON reader of the services' answers: numbers read back exactly as written whatever their
// size, strict JSON only, and error texts that read as English.

#include "jsonreader.h"
#include "testmain.h"

using platform::JsonValue;

class TestJsonText : public QObject {
    Q_OBJECT
private slots:
    void numbersReadBackAsWritten_data()
    {
        QTest::addColumn<QByteArray>("number");
        for (const char *n : {"1e400", "-1E+400", "1e-400", "-0", "-0.0", "0", "7.1440", "18446744073709551616",
                              "-9223372036854775809", "123456789012345678901234567890.5e-3"})
            QTest::newRow(n) << QByteArray(n);
    }
    void numbersReadBackAsWritten()
    {
        QFETCH(QByteArray, number);
        const auto doc = platform::parseJson("[{\"f\":" + number + "}]");
        QVERIFY(doc);
        // A number is read back by stringAt as the exact text it was written with, so "-0" keeps
        // its sign and "7.1440" keeps its trailing zero.
        QCOMPARE((*doc)[0].stringAt("f"), QString::fromLatin1(number));
        // With no blanks in the input, dump gives back the input byte for byte, including numbers
        // too large for a double ("1e400") and integers just past the 64-bit range (2^64, and one
        // below the smallest signed value).
        QCOMPARE(QByteArray::fromStdString(doc->dump()), "[{\"f\":" + number + "}]");
    }

    void strictJsonOnly_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("firstString");
        // A row with no expected string leaves firstString null, and the test then checks only
        // whether the text parses.
        const auto row = [](const char *name, const QByteArray &text, bool valid, const QString &s = {}) {
            QTest::newRow(name) << text << valid << s;
        };
        row("escapes", "[\"a\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\"]", true, QStringLiteral("a\"\\/\b\f\n\r\t\u00e9"));
        row("surrogate pair", "[\"\\ud83d\\ude00\"]", true, QString::fromUtf8("\xF0\x9F\x98\x80"));
        row("raw UTF-8", "[\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"]", true, QString::fromUtf8("é€😀"));
        row("blanks everywhere", " \t\r\n{ \"a\" : [ 1 , true , null ] }\n", true);
        row("empty containers", "{\"a\":{},\"b\":[]}", true);
        // A surrogate without its partner (a text cut inside a character) reads as U+FFFD.
        const QString bad(QChar(0xFFFD));
        row("lone high surrogate", "[\"\\ud83d\"]", true, bad);
        row("lone low surrogate", "[\"\\ude00\"]", true, bad);
        // The lone high surrogate becomes U+FFFD, and the letter after it is kept as it stands.
        row("high surrogate, then a letter", "[\"\\ud83dA\"]", true, bad + "A");
        row("high surrogate, then another escape", "[\"\\ud83d\\u0041\\n\"]", true, bad + "A\n");
        // The first high surrogate is followed by another high one rather than its partner, so it
        // alone is replaced; the second high surrogate pairs with the low one.
        row("high surrogate, then a pair", "[\"\\ud83d\\ud83d\\ude00\"]", true, bad + QString::fromUtf8("\xF0\x9F\x98\x80"));
        // A low surrogate cannot open a pair, so each of the two is replaced on its own, giving
        // two U+FFFD.
        row("pair in reverse order", "[\"\\ude00\\ud83d\"]", true, bad + bad);
        // Replacing a lone surrogate does not hide a broken escape right after it; the whole
        // document is still refused.
        row("high surrogate, then a bad escape", "[\"\\ud83d\\u00zz\"]", false);
        row("bad escape", "[\"\\x41\"]", false);
        row("short unicode escape", "[\"\\u00e\"]", false);
        // A raw tab inside a string is refused, even though the escaped \t in the "escapes" row is
        // accepted.
        row("control character", "[\"a\tb\"]", false);
        row("overlong UTF-8", "[\"\xC0\xAF\"]", false);
        row("UTF-8 surrogate", "[\"\xED\xA0\x80\"]", false);
        row("cut UTF-8", "[\"\xE2\x82\"]", false);
        row("leading zero", "[01]", false);
        row("plus sign", "[+1]", false);
        row("bare dot", "[1.]", false);
        row("empty exponent", "[1e]", false);
        row("hex", "[0x10]", false);
        row("NaN", "[NaN]", false);
        row("unclosed string", "[\"abc", false);
        row("unclosed array", "[1,2", false);
        row("mismatched close", "[1}", false);
        row("missing colon", "{\"a\" 1}", false);
        row("number key", "{1:2}", false);
        row("trailing comma in object", "{\"a\":1,}", false);
        row("leading comma", "[,1]", false);
        row("misspelt literal", "[tru]", false);
        row("scalar then text", "1 x", false);
    }
    void strictJsonOnly()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        QFETCH(QString, firstString);
        const auto doc = platform::parseJson(text);
        QCOMPARE(bool(doc), valid);
        // The null check also keeps the test from indexing [0] into rows whose top value is an
        // object.
        if (valid && !firstString.isNull())
            QCOMPARE((*doc)[0].text(), firstString);
    }

    void escapedNamesAndTextsReadBackWhereverTheyStand()
    {
        const auto doc = platform::parseJson(
            QByteArray("{\"a\\u0062\":\"x\\ny\" , \"c\":\"\\u00e9z\\/\",\"d\":[\"\\\"q\\\"\",1.50,"
                       "\"\\ud83d\\ude00!\"],\"e\":\"plain\"}"));
        QVERIFY(doc);
        QCOMPARE(doc->stringAt("ab"), QStringLiteral("x\ny"));
        QCOMPARE(doc->stringAt("c"), QString::fromUtf8("\xC3\xA9z/"));
        QCOMPARE(doc->at("d")[0].text(), QStringLiteral("\"q\""));
        QCOMPARE(doc->at("d")[1].text(), QStringLiteral("1.50"));
        QCOMPARE(doc->at("d")[2].text(), QString::fromUtf8("\xF0\x9F\x98\x80!"));
        QCOMPARE(doc->stringAt("e"), QStringLiteral("plain"));
        // dump decodes names and texts: "\/" comes out as "/", and é and the emoji come out as raw
        // UTF-8. Quotes and newlines stay escaped, blanks are dropped, and 1.50 keeps its written
        // form.
        QCOMPARE(doc->dump(), std::string("{\"ab\":\"x\\ny\",\"c\":\"\xC3\xA9z/\",\"d\":[\"\\\"q\\\"\",1.50,"
                                          "\"\xF0\x9F\x98\x80!\"],\"e\":\"plain\"}"));
    }

    void valuesCopiedOutOfADocumentOutliveIt()
    {
        static const char kSpots[] = "[{\"call\":\"K1ABC\",\"f\":[7.0,\"x\"]},2]";
        std::optional<JsonValue> doc = platform::parseJson(QByteArray(kSpots));
        QVERIFY(doc);
        const JsonValue spot = (*doc)[0];
        JsonValue whole = *doc;
        // Dropping the parsed document must not empty the copies taken from it.
        doc.reset();
        QCOMPARE(spot.stringAt("call"), QStringLiteral("K1ABC"));
        // kSpots + 1 skips the opening '['. The 30 characters that follow, from "{" through the
        // "}" after [7.0,"x"], are exactly the first element.
        QCOMPARE(spot.dump(), std::string(kSpots + 1, 30));
        QCOMPARE(whole.dump(), std::string(kSpots));
        const JsonValue number = whole[1];
        // The copied element must keep its text after the value it came from is overwritten.
        whole = JsonValue();
        QCOMPARE(number.text(), QStringLiteral("2"));
    }

    void errorTextsNameTheKindWithItsArticle()
    {
        const auto doc = platform::parseJson(QByteArray("{\"a\":[1],\"o\":{},\"s\":\"x\"}"));
        QVERIFY(doc);
        // If no JsonError is thrown, an empty string is returned, so the comparison fails. Any
        // other exception type passes through to the test.
        const auto message = [](const std::function<void()> &fn) {
            try {
                fn();
            } catch (const platform::JsonError &e) {
                return QString::fromUtf8(e.what());
            }
            return QString();
        };
        QCOMPARE(message([&] { doc->requireArray(); }), QStringLiteral("JSON value is an object, not an array"));
        QCOMPARE(message([&] { doc->at("a").requireObject(); }), QStringLiteral("JSON value is an array, not an object"));
        QCOMPARE(message([&] { doc->at("s").requireArray(); }), QStringLiteral("JSON value is a string, not an array"));
        // Errors from stringAt name the key, and the wrong-kind message uses "an" or "a" to suit
        // the kind.
        QCOMPARE(message([&] { doc->stringAt("o"); }), QStringLiteral("JSON value of 'o' is an object, not a string"));
        QCOMPARE(message([&] { doc->stringAt("b"); }), QStringLiteral("JSON key 'b' not found"));
    }
};

KYT_TEST_MAIN(TestJsonText)
#include "tst_jsontext.moc"
