// The contact record line the log program reads: items, order, tag case, blanks and lengths.

#include "kytadif.h"
#include "testmain.h"

#include <QMap>

using namespace kytadif;

namespace {

using Fields = QList<QPair<QString, QString>>;

// Looks the short name up in a map of addresses of the kytadif globals; an unknown name yields a
// null pointer, because QMap::value returns a default-constructed value for a missing key, and
// build() reports that name through QVERIFY2.
QString *field(const QString &name)
{
    // Built once, on the first call, as a function-local static; it holds pointers, so a write
    // through one changes the very global that ADIF_CreateADIFline reads.
    static const QMap<QString, QString *> fields{
        {"call", &ADIFCallsign},   {"grid", &ADIFGridsquare},  {"date", &ADIFDate},
        {"time", &ADIFTime},       {"mode", &ADIFMode},        {"band", &ADIFband},
        {"freq", &ADIFFrequencyString}, {"tx", &ADIFTx},       {"rx", &ADIFRx},
        {"power", &ADIFPower},     {"name", &ADIFName},        {"comment", &ADIFComments},
        {"station", &ADIFstation_callsign}, {"mygrid", &ADIFMyGrid}, {"sig", &ADIFSig},
        {"siginfo", &ADIFSigInfo}, {"operator", &ADIFOperator}, {"mysig", &ADIFMysig},
        {"mysiginfo", &ADIFMySigInfo}};
    return fields.value(name);
}

// A fresh record with the own-sig values emptied too, then the given fields.
void build(const Fields &fields, bool mySig = false)
{
    // initialization() resets the record. The reset test shows it leaves ADIFMysig and
    // ADIFMySigInfo holding values, so they are cleared next and a row that does not name them
    // gets no own-sig items.
    initialization();
    ADIFMysig.clear();
    ADIFMySigInfo.clear();
    // Values are set in the row's order, so a name listed twice keeps its later value.
    for (const auto &[name, value] : fields) {
        QString *f = field(name);
        // On an unknown name QVERIFY2 records the failure and returns from build(), so no line is
        // built for that row.
        QVERIFY2(f, qPrintable(name));
        *f = value;
    }
    // This flag alone decides whether MY_SIG and MY_SIG_INFO are written; the rows that are "not
    // asked for" set the values and still get no own-sig items.
    ADIFWriteMySig = mySig;
    // The builder leaves its result in ADIFLogLine, which every check here compares.
    ADIF_CreateADIFline();
}

} // namespace

// Checks the line ADIF_CreateADIFline builds from the kytadif globals, how it counts value
// lengths, how it rewrites the frequency, and what ADIF_ClearADIFRecord keeps between contacts.
class TestAdifRecord : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the fields to set, whether own-sig items are wanted, and the whole expected
    // line; every non-empty line starts with a blank and ends with " <EOR>".
    void line_data()
    {
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<bool>("mySig");
        QTest::addColumn<QString>("line");

        // The fields are set in reverse order, so the item order in the line must come from the
        // builder. Band "20" gains an "M", and the frequency is padded to six decimals. The tags'
        // mixed case (FREQ, SIG, Operator) is matched exactly.
        QTest::newRow("every field, in the fixed order")
            << Fields{{"operator", "OP1"}, {"siginfo", "XX-0001"}, {"sig", "POTA"}, {"mygrid", "QF56"},
                      {"station", "MY1CALL"}, {"comment", "nice"}, {"name", "Ann"}, {"power", "100"},
                      {"rx", "57"}, {"tx", "59"}, {"freq", "14.074"}, {"band", "20"}, {"mode", "SSB"},
                      {"time", "0342:17"}, {"date", "20240506"}, {"grid", "AB12cd"}, {"call", "WW0WWW/P"}}
            << false
            << " <call:8>WW0WWW/P <gridsquare:6>AB12cd <qso_date:8>20240506 <time_on:4>0342:17 <mode:3>SSB"
               " <band:3>20M <FREQ:9>14.074000 <rst_sent:2>59 <rst_rcvd:2>57 <tx_pwr:3>100 <name:3>Ann"
               " <comment:4>nice <station_callsign:7>MY1CALL <my_gridsquare:4>QF56 <SIG:4>POTA"
               " <SIG_INFO:7>XX-0001 <Operator:3>OP1 <EOR>";
        // With nothing set the builder yields an empty string, not a bare " <EOR>".
        QTest::newRow("nothing set gives an empty line") << Fields{} << false << "";
        // Without ADIFWriteMySig the own-sig values produce no item, so they alone make no record.
        QTest::newRow("own-sig values alone are no record") << Fields{{"mysig", "WWFF"}} << false << "";
        // The call trims to empty and is left out, so the line begins with the gridsquare item.
        QTest::newRow("all-blank call: the line starts with the next item")
            << Fields{{"call", "   "}, {"grid", "AB12"}} << false << " <gridsquare:4>AB12 <EOR>";
        // Trimming removes tabs, CR and LF as well as spaces, and the length counts what is left:
        // 6 for the call, 8 for the date.
        QTest::newRow("call and date are trimmed, control characters too")
            << Fields{{"call", " \tWW0WWW "}, {"date", "20240506\r\n"}} << false
            << " <call:6>WW0WWW <qso_date:8>20240506 <EOR>";
        // An empty date drops only its own item; the items before and after it stay.
        QTest::newRow("empty date keeps what stands before it")
            << Fields{{"call", "WW0WWW"}, {"grid", "AB12"}, {"date", ""}, {"mode", "CW"}} << false
            << " <call:6>WW0WWW <gridsquare:4>AB12 <mode:2>CW <EOR>";
        // For each of these fields a value of exactly one blank counts as unset.
        QTest::newRow("one blank is no item for every plain field")
            << Fields{{"grid", " "}, {"mode", " "}, {"tx", " "}, {"rx", " "}, {"power", " "}, {"name", " "},
                      {"comment", " "}, {"station", " "}, {"mygrid", " "}, {"sig", " "}, {"siginfo", " "},
                      {"operator", " "}, {"call", "WW0WWW"}}
            << false << " <call:6>WW0WWW <EOR>";
        // Any other value is written as given, blanks and all: "  " declares 2 and " x " declares
        // 3, and the single blank that separates items follows each value.
        QTest::newRow("two blanks are an item of length 2, untrimmed")
            << Fields{{"name", "  "}, {"comment", " x "}} << false << " <name:2>   <comment:3> x  <EOR>";
        // Under the default length count time_on always declares 4; the UTF-8 count further down
        // declares 7 for "0342:17".
        QTest::newRow("time is declared 4 long whatever it holds")
            << Fields{{"time", " "}} << false << " <time_on:4>  <EOR>";
        // Both "0.7" and "70c" turn into "70cM", which is 4 long.
        QTest::newRow("band 0.7 is 70 cm") << Fields{{"band", "0.7"}} << false << " <band:4>70cM <EOR>";
        QTest::newRow("band 70c") << Fields{{"band", "70c"}} << false << " <band:4>70cM <EOR>";
        QTest::newRow("band of one blank") << Fields{{"band", " "}, {"mode", "CW"}} << false << " <mode:2>CW <EOR>";
        // The frequency gets six decimals: "7" becomes "7.000000", 8 long.
        QTest::newRow("whole MHz") << Fields{{"freq", "7"}} << false << " <FREQ:8>7.000000 <EOR>";
        QTest::newRow("one decimal") << Fields{{"freq", "144.3"}} << false << " <FREQ:10>144.300000 <EOR>";
        // Blanks are dropped and digits past the sixth decimal are cut: "14.0740009" gives
        // "14.074000", not "14.074001".
        QTest::newRow("cut, never rounded, blanks dropped")
            << Fields{{"freq", "  14.0740009 "}} << false << " <FREQ:9>14.074000 <EOR>";
        // A comma is not read as the decimal point, so ".000000" is appended after it:
        // "14,074.000000", 13 long.
        QTest::newRow("decimal comma keeps its comma")
            << Fields{{"freq", "14,074"}} << false << " <FREQ:13>14,074.000000 <EOR>";
        // Blanks and a tab trim to an empty frequency, and with nothing else set the line is
        // empty.
        QTest::newRow("all-blank frequency") << Fields{{"freq", " \t "}} << false << "";
        QTest::newRow("own-sig items between SIG_INFO and Operator when asked for")
            << Fields{{"siginfo", "XX-0001"}, {"operator", "OP1"}, {"mysig", "WWFF"}, {"mysiginfo", "VKFF-0001"}}
            << true << " <SIG_INFO:7>XX-0001 <MY_SIG:4>WWFF <MY_SIG_INFO:9>VKFF-0001 <Operator:3>OP1 <EOR>";
        // The own-sig items do not share the plain fields' rule: one blank is still written, with
        // length 1, while an empty value is not.
        QTest::newRow("own-sig items: one blank still written, empty not")
            << Fields{{"mysig", " "}, {"mysiginfo", ""}} << true << " <MY_SIG:1>  <EOR>";
        QTest::newRow("own-sig items not asked for")
            << Fields{{"call", "WW0WWW"}, {"mysig", "WWFF"}, {"mysiginfo", "VKFF-0001"}} << false
            << " <call:6>WW0WWW <EOR>";
    }

    // Each row is built from a reset record and then built again from the same globals; both
    // results must match, so the builder does not depend on what it produced before.
    void line()
    {
        QFETCH(Fields, fields);
        QFETCH(bool, mySig);
        QFETCH(QString, line);
        build(fields, mySig);
        QCOMPARE(ADIFLogLine, line);
        // Built again without a reset: the same line.
        ADIF_CreateADIFline();
        QCOMPARE(ADIFLogLine, line);
    }

    // Under the default count a length is the number of UTF-16 units: the call is 5, the emoji
    // name is 2 (one surrogate pair), and the time is fixed at 4.
    void lengthsCountTheBytesOfTheCodingGiven()
    {
        // The datagram's coding is one byte per UTF-16 unit, and its time is always declared 4.
        build({{"call", "K\u00D8XYZ"}, {"time", "0342:17"}, {"name", "\U0001F600"}});
        QCOMPARE(ADIFLogLine, QStringLiteral(" <call:5>K\u00D8XYZ <time_on:4>0342:17 <name:2>\U0001F600 <EOR>"));
        // A file in UTF-8 counts its bytes, the time's too.
        ADIF_CreateADIFline([](const QString &value) { return qsizetype(value.toUtf8().size()); });
        // Counting UTF-8 bytes gives 6 for the call (its non-ASCII letter takes two bytes), 7 for
        // the time and 4 for the emoji.
        QCOMPARE(ADIFLogLine, QStringLiteral(" <call:6>K\u00D8XYZ <time_on:7>0342:17 <name:4>\U0001F600 <EOR>"));
    }

    void buildLeavesTheFrequencyNormalised()
    {
        // Building also rewrites ADIFFrequencyString in place: " 7.0321 " is stored as "7.032100".
        build({{"freq", " 7.0321 "}});
        QCOMPARE(ADIFFrequencyString, QStringLiteral("7.032100"));
    }

    // ADIF_ClearADIFRecord empties the contact fields and the own-sig flag, but keeps the own-sig
    // values and the last built line.
    void resetKeepsOwnSigAndTheLastLine()
    {
        // A fresh initialization() gives the own-sig defaults that the later clear must not bring
        // back.
        initialization();
        QCOMPARE(ADIFMysig, QStringLiteral("WWFF"));
        QCOMPARE(ADIFMySigInfo, QStringLiteral("VKFF-9999"));
        build({{"call", "WW0WWW"}, {"operator", "OP1"}, {"mysig", "SOTA"}, {"mysiginfo", "XX/AA-001"}}, true);
        const QString line = ADIFLogLine;
        ADIF_ClearADIFRecord();
        QCOMPARE(ADIFLogLine, line);
        QVERIFY(ADIFCallsign.isEmpty() && ADIFOperator.isEmpty());
        QCOMPARE(ADIFMysig, QStringLiteral("SOTA"));
        QCOMPARE(ADIFMySigInfo, QStringLiteral("XX/AA-001"));
        QVERIFY(!ADIFWriteMySig);
        ADIF_CreateADIFline();
        // After the clear ADIFWriteMySig is false and the contact fields are empty, so the kept
        // own-sig values alone build an empty line.
        QCOMPARE(ADIFLogLine, QString());
    }
};

KYT_TEST_MAIN(TestAdifRecord)
#include "tst_adifrecord.moc"
