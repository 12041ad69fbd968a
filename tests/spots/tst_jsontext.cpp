// The JSON reader of the services' answers: numbers read back exactly as written whatever their
// size, strict JSON only, and error texts that read as English.

#include "jsonreader.h"
#include "testmain.h"

using platform::JsonValue;

class TestJsonText : public QObject {
    Q_OBJECT
private slots:
    // The texts lie beyond the range of a double or of 64-bit integers, or carry signs and zeros a
    // double would drop, such as "-0" and "7.1440".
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
        // The number sits inside an object inside an array, so the reader keeps it in nested
        // values too.
        const auto doc = platform::parseJson("[{\"f\":" + number + "}]");
        QVERIFY(doc);
        // stringAt gives a number back as its written text.
        QCOMPARE((*doc)[0].stringAt("f"), QString::fromLatin1(number));
        // Dumping the document gives back the same bytes, so no number was changed on the way
        // through.
        QCOMPARE(QByteArray::fromStdString(doc->dump()), "[{\"f\":" + number + "}]");
    }

    void strictJsonOnly_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("firstString");
        // A row with no string leaves firstString null, which makes the test function skip the
        // string check.
        const auto row = [](const char *name, const QByteArray &text, bool valid, const QString &s = {}) {
            QTest::newRow(name) << text << valid << s;
        };
        row("escapes", "[\"a\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\"]", true, QStringLiteral("a\"\\/\b\f\n\r\t\u00e9"));
        // The escaped pair becomes one character outside the Basic Multilingual Plane.
        row("surrogate pair", "[\"\\ud83d\\ude00\"]", true, QString::fromUtf8("\xF0\x9F\x98\x80"));
        row("raw UTF-8", "[\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"]", true, QString::fromUtf8("é€😀"));
        row("blanks everywhere", " \t\r\n{ \"a\" : [ 1 , true , null ] }\n", true);
        row("empty containers", "{\"a\":{},\"b\":[]}", true);
        // A surrogate escape with no partner is rejected, not replaced.
        row("lone high surrogate", "[\"\\ud83d\"]", false);
        row("lone low surrogate", "[\"\\ude00\"]", false);
        row("bad escape", "[\"\\x41\"]", false);
        row("short unicode escape", "[\"\\u00e\"]", false);
        // The string holds a raw tab, and control characters must be escaped.
        row("control character", "[\"a\tb\"]", false);
        // The overlong form, the encoded surrogate and the cut sequence each make the whole
        // document invalid.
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
        // Text after a complete value counts as an error.
        row("scalar then text", "1 x", false);
    }
    void strictJsonOnly()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        QFETCH(QString, firstString);
        const auto doc = platform::parseJson(text);
        QCOMPARE(bool(doc), valid);
        // A valid document with no expected string, such as the blanks row, passes on validity
        // alone.
        if (valid && !firstString.isNull())
            QCOMPARE((*doc)[0].text(), firstString);
    }

    void errorTextsNameTheKindWithItsArticle()
    {
        const auto doc = platform::parseJson(QByteArray("{\"a\":[1],\"o\":{},\"s\":\"x\"}"));
        QVERIFY(doc);
        // Returns an empty text when no JsonError is thrown, so a missing error fails the
        // comparison.
        const auto message = [](const std::function<void()> &fn) {
            try {
                fn();
            } catch (const platform::JsonError &e) {
                return QString::fromUtf8(e.what());
            }
            return QString();
        };
        // The message names the actual kind with "a" or "an" and then the kind that was required.
        QCOMPARE(message([&] { doc->requireArray(); }), QStringLiteral("JSON value is an object, not an array"));
        QCOMPARE(message([&] { doc->at("a").requireObject(); }), QStringLiteral("JSON value is an array, not an object"));
        QCOMPARE(message([&] { doc->at("s").requireArray(); }), QStringLiteral("JSON value is a string, not an array"));
        // When a key is given, the message names it.
        QCOMPARE(message([&] { doc->stringAt("o"); }), QStringLiteral("JSON value of 'o' is an object, not a string"));
        // A missing key has a message of its own, separate from a wrong kind.
        QCOMPARE(message([&] { doc->stringAt("b"); }), QStringLiteral("JSON key 'b' not found"));
    }
};

KYT_TEST_MAIN(TestJsonText)
#include "tst_jsontext.moc"
