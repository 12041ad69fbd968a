// Re-spotting the current-spot panel's activation with the two "Submit spot" buttons, against a
// loopback stand-in of both services.

#include "appfixture.h"
#include "kytmisc.h"
#include "loopbackhttpserver.h"
#include "modalanswerer.h"
#include "nuvapi.h"
#include "formnuvora.h"
#include "spotstandins.h"
#include "testmain.h"

#include <QTest>
#include <memory>
#include <nlohmann/json.hpp>

using namespace testsupport;
using nuvoraapiclient::formNuvora;
using Headers = QList<QPair<QByteArray, QByteArray>>;

namespace {

// The int value of a Service travels through the data columns and is cast back with Service(int).
enum Service { Nuvora, Pota };

// Request targets that init() gives a 200 "Success" reply; answersGiveTheirVerdict replaces those
// replies.
const QByteArray kNuvPath = "/api/SPOT";
const QByteArray kPotaPath = "/spot/";

// Split on newlines, a blank memo line becomes an empty string, which is why the expected lists
// hold QString() entries.
QStringList memoLines()
{
    return formNuvora->Memo1->toPlainText().split(QLatin1Char('\n'));
}

} // namespace

class TestSpotSubmission : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> fx;
    // Both fixtures are created anew in init() and reset in cleanup(), the services before the app
    // fixture.
    std::unique_ptr<SpotServices> svc;

    // The panel as an operator leaves it before pressing a button.
    void fillPanel()
    {
        // Every field carries blanks or a tab, yet the expected bodies have none, so each test
        // also checks that the submission trims them.
        formNuvora->Editspotcall->setText(QStringLiteral(" VK2ABC "));
        formNuvora->editspotparkid->setText(QStringLiteral("VKFF-0001\t"));
        formNuvora->Editspotfrequency->setText(QStringLiteral(" 7.144000"));
        formNuvora->ComboBoxnewMode->setEditText(QStringLiteral("SSB "));
        formNuvora->ComboBoxClass->setEditText(QStringLiteral(" WWFF"));
        // These become userID or spotter and APIKey in the expected bodies.
        kytmisc::mycall = QStringLiteral("VK3XYZ");
        nuvoraapiclient::MyApikey = QStringLiteral("secret-key-123");
    }

    void press(Service s)
    {
        // Page 0 holds the Nuvora button and page 1 the POTA one; a failed QVERIFY here returns
        // from press() only, but the test is still marked failed.
        formNuvora->selectPageQuietly(s == Nuvora ? 0 : 1);
        QPushButton *button = s == Nuvora ? formNuvora->SpeedButtonsubmitnuvspot : formNuvora->SpeedButtonsubmitpotaspot;
        QVERIFY(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QList<HttpRequest> sent() const { return svc->server.requests(); }

    nlohmann::ordered_json sentObject() const
    {
        // With nothing sent, value(0) yields an empty body, so parse() throws instead of indexing
        // out of range.
        return nlohmann::ordered_json::parse(sent().value(0).body.toStdString());
    }

    // Each service reads its own comment field, so a test must set the one for the button it
    // presses.
    static void setComment(Service s, const QString &text)
    {
        (s == Nuvora ? formNuvora->EditNuvSpotComments : formNuvora->Editpotaspotcomments)->setText(text);
    }

private slots:
    void init()
    {
        fx = std::make_unique<AppFixture>();
        svc = std::make_unique<SpotServices>();
        showMainWindow();
        formNuvora->Timer1->stop(); // no refresh runs between the test's steps
        // Drops the list fetches made at show, so sent() holds only what a button sends.
        svc->server.clearRequests();
        formNuvora->Memo1->clear();
        // Cleared so the closing errorBoxes().isEmpty() checks see only boxes raised by the test.
        errorBoxes().clear();
        fillPanel();
        svc->server.setReply(kNuvPath, HttpReply{200, "Success", {}});
        svc->server.setReply(kPotaPath, HttpReply{200, "Success", {}});
    }
    void cleanup()
    {
        svc.reset();
        fx.reset();
    }

    void eachButtonSendsItsObjectWithTheHeadersInOrder_data()
    {
        QTest::addColumn<int>("service");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body");
        // Key order is part of the check; the tag is appended with FlagKYT_Log at its start value,
        // since this test does not set it.
        QTest::newRow("Nuvora") << int(Nuvora) << kNuvPath
                                << QByteArray(R"({"actClass":"WWFF","actCallsign":"VK2ABC","actSite":"VKFF-0001","mode":"SSB",)"
                                              R"("freq":"7.144000","comments":"Grüße vom Gipfel [KYT Nuv]","userID":"VK3XYZ",)"
                                              R"("APIKey":"secret-key-123"})");
        // The POTA object has no class and no API key, and its keys are in another order than the
        // Nuvora one.
        QTest::newRow("POTA") << int(Pota) << kPotaPath
                              << QByteArray(R"({"activator":"VK2ABC","reference":"VKFF-0001","frequency":"7.144000",)"
                                            R"("mode":"SSB","spotter":"VK3XYZ","comments":"Grüße vom Gipfel [KYT Nuv]"})");
    }
    void eachButtonSendsItsObjectWithTheHeadersInOrder()
    {
        QFETCH(int, service);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        // Trimmed to "Grüße vom Gipfel" and then tagged; the ü and ß must arrive as the same bytes
        // as the UTF-8 literal.
        setComment(Service(service), QStringLiteral("  Grüße vom Gipfel \n"));
        press(Service(service));
        QCOMPARE(sent().size(), 1);
        const HttpRequest got = sent().first();
        QCOMPARE(got.method, QByteArray("POST"));
        QCOMPARE(got.target, path);
        QCOMPARE(got.body, body);
        QCOMPARE(got.headerLines.first().first, QByteArray("Host"));
        // An exact ordered list: a reordered, missing or extra header fails, and Content-Length
        // counts the body's bytes, not its characters.
        QCOMPARE(got.headerLines.mid(1),
                 Headers({{"Accept", "application/json, text/plain, */*"},
                          {"Accept-Encoding", "gzip, deflate, br, zstd"},
                          {"Content-Type", "application/json"},
                          {"Origin", "https://pota.app"},
                          {"Referer", "https://pota.app/"},
                          {"User-Agent", "[KYT Nuv]"},
                          {"Content-Length", QByteArray::number(body.size())}}));
        QVERIFY(errorBoxes().isEmpty());
    }

    void commentIsTrimmedCutAndTagged_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("tag");
        QTest::addColumn<QString>("comments");
        // 115 characters against a 110-character limit: the cut comes first and the tag after it,
        // so a tagged comment ends at 120 characters.
        const QString c115 = QString(100, QLatin1Char('a')) + QStringLiteral("bcdefghijklmnop");
        QTest::newRow("115 tagged") << c115 << true << c115.left(110) + QStringLiteral(" [KYT Nuv]");
        QTest::newRow("115 untagged") << c115 << false << c115.left(110);
        // Four blanks trim to nothing, yet the tag is still appended with its leading space.
        QTest::newRow("blanks tagged") << QStringLiteral("    ") << true << QStringLiteral(" [KYT Nuv]");
        QTest::newRow("blanks untagged") << QStringLiteral("    ") << false << QString();
        // 3 + 110 + 2 characters trim to exactly 110, so the cut removes nothing.
        QTest::newRow("trimmed before the cut") << QStringLiteral("   ") + c115.left(110) + QStringLiteral("  ") << false
                                                << c115.left(110);
        // a character outside the basic plane is never cut in half
        QTest::newRow("pair at the cut") << QString(109, QLatin1Char('x')) + QStringLiteral("\U0001F600") << false
                                         << QString(109, QLatin1Char('x'));
    }
    void commentIsTrimmedCutAndTagged()
    {
        QFETCH(QString, typed);
        QFETCH(bool, tag);
        QFETCH(QString, comments);
        // The tag option alone decides whether " [KYT Nuv]" is appended.
        kytmisc::FlagKYT_Log = tag;
        for (Service s : {Nuvora, Pota}) {
            // Cleared on each pass so that sentObject() reads this press's request, not the one
            // from the other service.
            svc->server.clearRequests();
            setComment(s, typed);
            press(s);
            QCOMPARE(QString::fromStdString(sentObject().at("comments").get<std::string>()), comments);
        }
    }

    // Each row blanks some fields; the first check that fails names its field and nothing is sent.
    void missingFieldsStopTheSubmissionInOrder_data()
    {
        QTest::addColumn<int>("service");
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<QString>("missing"); // empty: the spot goes out
        // With everything blank the callsign is named, so it is the first field checked.
        const QVariantMap allBlank{{"call", ""}, {"site", ""}, {"freq", ""}, {"mode", ""}, {"mycall", ""}, {"key", ""}};
        for (Service s : {Nuvora, Pota}) {
            const char *n = s == Nuvora ? "Nuvora " : "POTA ";
            // Prefixes the row name with the service and fills the service column; the caller adds
            // the fields and the expected name.
            auto row = [&](const char *what) -> QTestData & { return QTest::newRow((QByteArray(n) + what).constData()) << int(s); };
            row("all blank") << allBlank << QStringLiteral("Activator's callsign");
            // "MYCALL" counts as missing while "mycall" goes out unchanged, so the comparison is
            // case-sensitive.
            row("call MYCALL") << QVariantMap{{"call", "MYCALL"}} << QStringLiteral("Activator's callsign");
            row("call mycall") << QVariantMap{{"call", "mycall"}} << QString();
            // Each row blanks two fields and only the earlier one is named, which fixes the order:
            // frequency before mode, mode before the own callsign, own callsign before the key.
            row("freq blank") << QVariantMap{{"freq", ""}, {"mode", ""}} << QStringLiteral("Frequency");
            row("mode blank") << QVariantMap{{"mode", ""}, {"mycall", ""}} << QStringLiteral("Mode");
            row("mycall blank") << QVariantMap{{"mycall", ""}, {"key", ""}} << QStringLiteral("User ID (your callsign)");
        }
        // blanks alone fail the trimmed checks only
        QTest::newRow("Nuvora site of blanks") << int(Nuvora) << QVariantMap{{"site", "   "}} << QStringLiteral("Site ID");
        // POTA sends a site or mode made of blanks, trimmed to an empty string, where Nuvora stops
        // on them.
        QTest::newRow("POTA site of blanks") << int(Pota) << QVariantMap{{"site", "   "}} << QString();
        QTest::newRow("Nuvora call of blanks") << int(Nuvora) << QVariantMap{{"call", "  "}} << QStringLiteral("Activator's callsign");
        QTest::newRow("POTA mode of blanks") << int(Pota) << QVariantMap{{"mode", " "}} << QString();
        QTest::newRow("Nuvora no API key") << int(Nuvora) << QVariantMap{{"key", ""}} << QStringLiteral("API key");
        // Only Nuvora needs the API key.
        QTest::newRow("POTA no API key") << int(Pota) << QVariantMap{{"key", ""}} << QString();
    }
    void missingFieldsStopTheSubmissionInOrder()
    {
        QFETCH(int, service);
        QFETCH(QVariantMap, fields);
        QFETCH(QString, missing);
        // Each map key is applied to its panel field or global; keys not named here are ignored.
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const QString v = it.value().toString();
            if (it.key() == "call")
                formNuvora->Editspotcall->setText(v);
            else if (it.key() == "site")
                formNuvora->editspotparkid->setText(v);
            else if (it.key() == "freq")
                formNuvora->Editspotfrequency->setText(v);
            else if (it.key() == "mode")
                formNuvora->ComboBoxnewMode->setEditText(v);
            else if (it.key() == "mycall")
                kytmisc::mycall = v;
            else if (it.key() == "key")
                nuvoraapiclient::MyApikey = v;
        }
        // Records each modal box raised during the press, with its title, text and field state.
        ModalAnswerer answerer;
        press(Service(service));
        // With no field named the spot goes out without a box, and blanked fields arrive as empty
        // strings.
        if (missing.isEmpty()) {
            QCOMPARE(answerer.count(), 0);
            QCOMPARE(sent().size(), 1);
            const nlohmann::ordered_json spot = sentObject();
            const bool nuv = service == Nuvora;
            if (fields.contains("site"))
                QCOMPARE(spot.at(nuv ? "actSite" : "reference").get<std::string>(), std::string());
            if (fields.contains("mode"))
                QCOMPARE(spot.at("mode").get<std::string>(), std::string());
            if (fields.contains("call"))
                QCOMPARE(spot.at(nuv ? "actCallsign" : "activator").get<std::string>(), std::string("mycall"));
            return;
        }
        // Exactly one box: a submission stops at its first failed check and sends nothing.
        QCOMPARE(answerer.count(), 1);
        QCOMPARE(answerer.last().title, QStringLiteral("KYT Log error"));
        QCOMPARE(answerer.last().text, missing + QStringLiteral(" is missing"));
        QCOMPARE(answerer.last().fieldEnabled, false);
        QCOMPARE(answerer.last().fieldColor, kytmisc::clError);
        QVERIFY(sent().isEmpty());
    }

    // With the show-result option on (its start value) and debug off: the raw answer, then the
    // verdict. A compressed answer is read decoded.
    void answersGiveTheirVerdict_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QString>("verdict"); // empty: none
        QTest::addColumn<bool>("accepted");
        const QString failure = QStringLiteral("JSON server reported failure: ");
        // A body that contains "Success" is a success even when "Failure" comes before it, as the
        // next row shows.
        QTest::newRow("success") << 200 << QByteArray(R"({"r":"Success"})") << QByteArray() << "Success spot submitted successfully!" << true;
        QTest::newRow("both words") << 200 << QByteArray("Failure? Success") << QByteArray() << "Success spot submitted successfully!" << true;
        QTest::newRow("failure") << 200 << QByteArray("Failure: bad key") << QByteArray() << failure + "Failure: bad key" << false;
        // Both words are matched case-sensitively: neither one found gives no verdict line, yet
        // the spot counts as accepted.
        QTest::newRow("lower case") << 200 << QByteArray("failure") << QByteArray() << QString() << true;
        QTest::newRow("neither") << 200 << QByteArray("ok") << QByteArray() << QString() << true;
        // Any status other than 200, even 201 or a body saying Success, gives a two-line status
        // verdict and counts as rejected.
        QTest::newRow("201") << 201 << QByteArray("created") << QByteArray() << "JSON server returned status: 201\ncreated" << false;
        QTest::newRow("500 with Success") << 500 << QByteArray("Success") << QByteArray() << "JSON server returned status: 500\nSuccess" << false;
        for (const char *enc : {"gzip", "deflate", "br", "zstd"})
            QTest::newRow(enc) << 200 << QByteArray("Failure") << QByteArray(enc) << failure + "Failure" << false;
    }
    void answersGiveTheirVerdict()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, encoding);
        QFETCH(QString, verdict);
        QFETCH(bool, accepted);
        // The wire body is encoded to match the Content-Encoding header, while the memo must show
        // the decoded text.
        QByteArray wire = body;
        if (encoding == "gzip")
            wire = gzipBody(body);
        else if (encoding == "deflate")
            wire = deflateBody(body);
        else if (encoding == "br")
            wire = brotliBody(body);
        else if (encoding == "zstd")
            wire = zstdBody(body);
        const Headers headers = encoding.isEmpty() ? Headers{} : Headers{{"Content-Encoding", encoding}};
        svc->server.setReply(kNuvPath, HttpReply{status, wire, headers});
        svc->server.setReply(kPotaPath, HttpReply{status, wire, headers});
        for (Service s : {Nuvora, Pota}) {
            formNuvora->Memo1->clear();
            press(s);
            // Raw status, then the decoded response, then a blank line, then the verdict split
            // into lines.
            QStringList expected{QStringLiteral("Response Status: ") + QString::number(status),
                                 QStringLiteral("Response: ") + QString::fromUtf8(body), QString()};
            if (!verdict.isEmpty())
                expected += verdict.split(QLatin1Char('\n'));
            QCOMPARE(memoLines(), expected);
        }
        // Called directly, the Nuvora submission returns the accepted column: true for success or
        // no verdict, false for failure or a status other than 200.
        QCOMPARE(nuvapi::NUVAPI_SubmitSpot({{"actCallsign", "VK2ABC"}}), accepted);
        QVERIFY(errorBoxes().isEmpty());
    }

    void traceFollowsTheOptionsAndNeverShowsTheKey_data()
    {
        QTest::addColumn<bool>("debug");
        QTest::addColumn<bool>("spotsSent");
        QTest::addColumn<bool>("showResult");
        QTest::addColumn<bool>("traced");
        QTest::addColumn<bool>("raw");
        QTest::addColumn<bool>("verdict");
        // As the rows show, the trace needs debug and the spots-sent box together, the raw answer
        // needs show-result or that same pair, and the verdict needs debug or show-result.
        QTest::newRow("debug alone") << true << false << false << false << false << true;
        QTest::newRow("show result alone") << false << false << true << false << true << true;
        QTest::newRow("debug and spots sent") << true << true << false << true << true << true;
        QTest::newRow("spots sent without debug") << false << true << false << false << false << false;
        QTest::newRow("all off") << false << false << false << false << false << false;
    }
    void traceFollowsTheOptionsAndNeverShowsTheKey()
    {
        QFETCH(bool, debug);
        QFETCH(bool, spotsSent);
        QFETCH(bool, showResult);
        QFETCH(bool, traced);
        QFETCH(bool, raw);
        QFETCH(bool, verdict);
        kytmisc::flag_debug = debug;
        kytmisc::FlagShowSpotResult = showResult;
        kytmisc::FlagKYT_Log = false;
        formNuvora->CB_spots->setChecked(spotsSent);
        formNuvora->Memo1->clear();
        press(Nuvora);
        QStringList expected;
        // The traced JSON shows the key as eight asterisks, and the comment is empty because the
        // tag is off and no comment was typed.
        if (traced)
            expected << QStringLiteral("UTC:") + kytmisc::STR_system_time << QStringLiteral("JSON:")
                     << QStringLiteral(R"({"actClass":"WWFF","actCallsign":"VK2ABC","actSite":"VKFF-0001","mode":"SSB",)"
                                       R"("freq":"7.144000","comments":"","userID":"VK3XYZ","APIKey":"********"})")
                     << QString();
        if (raw)
            expected << QStringLiteral("Response Status: 200") << QStringLiteral("Response: Success") << QString();
        if (verdict)
            expected << QStringLiteral("Success spot submitted successfully!");
        QCOMPARE(formNuvora->Memo1->toPlainText(), expected.join(QLatin1Char('\n')));
        QVERIFY(!formNuvora->Memo1->toPlainText().contains(QLatin1String("secret-key-123")));
        // Only the trace is masked; the request itself carries the real key.
        QCOMPARE(QString::fromStdString(sentObject().at("APIKey").get<std::string>()), QStringLiteral("secret-key-123"));
    }

    void refusedConnectionIsOneMemoLine()
    {
        // Both services point at an address that refuses connections.
        svc->setNuvoraApi(LoopbackHttpServer::refusingUrl() + "/api/");
        svc->setPotaApi(LoopbackHttpServer::refusingUrl());
        for (Service s : {Nuvora, Pota}) {
            formNuvora->Memo1->clear();
            press(s);
            const QStringList lines = memoLines();
            // A refused connection writes only the network-error line, with no status, response or
            // verdict lines and no error box.
            QCOMPARE(lines.size(), 1);
            QVERIFY2(lines.first().startsWith(QLatin1String("JSON network error: ")), qPrintable(lines.first()));
        }
        QVERIFY(!nuvapi::NUVAPI_SubmitSpot({{"actCallsign", "VK2ABC"}}));
        QVERIFY(errorBoxes().isEmpty());
    }

    void withoutInternetNothingIsSent()
    {
        // Debug is on, yet the memo stays empty, so the internet check comes before any trace.
        fx->setInternet(false);
        kytmisc::flag_debug = true;
        for (Service s : {Nuvora, Pota}) {
            ModalAnswerer answerer;
            formNuvora->Memo1->clear();
            press(s);
            QCOMPARE(answerer.count(), 1);
            QCOMPARE(answerer.last().title, QStringLiteral("Internet error"));
            QCOMPARE(answerer.last().text, QStringLiteral("No internet connection available"));
            QCOMPARE(formNuvora->Memo1->toPlainText(), QString());
        }
        // Neither press sent a request.
        QVERIFY(sent().isEmpty());
    }
};

KYT_TEST_MAIN(TestSpotSubmission)
#include "tst_spotsubmission.moc"
