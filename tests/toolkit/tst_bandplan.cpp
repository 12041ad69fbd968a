// The band plan in both directions, the six-decimal frequency text, the digital-mode test and
// the base call of a portable callsign.

#include "kytmisc.h"
#include "testmain.h"

using namespace kytmisc;

class TestBandPlan : public QObject {
    Q_OBJECT
private slots:
    void bandToFrequency_data()
    {
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("frequency");
        // Each expected text is eight characters long, so the decimals shrink as the whole part
        // grows: "1.800000" has six, "10.10000" five and "144.0000" four.
        const char *plan[][2] = {{"160", "1.800000"}, {"80", "3.500000"}, {"60", "5.300000"}, {"40", "7.000000"},
                                 {"30", "10.10000"},  {"20", "14.00000"}, {"17", "18.10000"}, {"15", "21.00000"},
                                 {"12", "24.00000"},  {"10", "28.00000"}, {"8", "40.00000"},  {"6", "50.00000"},
                                 {"4", "70.00000"},   {"2", "144.0000"},  {"70c", "432.0000"}};
        // The "%s" row name is the band text itself, so a failing row reads as its band.
        for (const auto &p : plan)
            QTest::addRow("%s", p[0]) << p[0] << p[1];
        // The lookup matches the band text exactly: capitals, a unit letter, an empty text and a
        // leading blank all give an empty frequency.
        QTest::newRow("70C in capitals") << "70C" << "";
        QTest::newRow("160m") << "160m" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blank around") << " 20" << "";
    }

    void bandToFrequency()
    {
        QFETCH(QString, band);
        QFETCH(QString, frequency);
        QCOMPARE(MISC_BandtoFrequency(band), frequency);
    }

    void frequencyToBand_data()
    {
        QTest::addColumn<double>("mhz");
        QTest::addColumn<QString>("band");
        // Each band's lower edge belongs to it and its upper edge does not: 14.999 is still 20,
        // but 15.0, 2.0 and 450.0 have no band.
        QTest::newRow("14.0") << 14.0 << "20";
        QTest::newRow("14.999") << 14.999 << "20";
        QTest::newRow("15.0") << 15.0 << "";
        QTest::newRow("1.0") << 1.0 << "160";
        QTest::newRow("1.999") << 1.999 << "160";
        QTest::newRow("2.0") << 2.0 << "";
        QTest::newRow("3.5") << 3.5 << "80";
        QTest::newRow("5.3") << 5.3 << "60";
        QTest::newRow("7.144") << 7.144 << "40";
        QTest::newRow("10.1") << 10.1 << "30";
        QTest::newRow("18.0") << 18.0 << "17";
        QTest::newRow("19.9") << 19.9 << "17";
        QTest::newRow("21.3") << 21.3 << "15";
        QTest::newRow("24.9") << 24.9 << "12";
        QTest::newRow("29.99") << 29.99 << "10";
        // The forward table sends band 8 to "40.00000", yet 40.0 MHz gives no band here, so the
        // two directions do not undo each other for 8.
        QTest::newRow("40.0") << 40.0 << "";
        QTest::newRow("50.0") << 50.0 << "6";
        QTest::newRow("56.0") << 56.0 << "";
        QTest::newRow("70.0") << 70.0 << "4";
        QTest::newRow("146.5") << 146.5 << "2";
        QTest::newRow("420.0") << 420.0 << "70c";
        QTest::newRow("449.99") << 449.99 << "70c";
        QTest::newRow("450.0") << 450.0 << "";
        // Zero and negative frequencies fall below every band and give an empty band.
        QTest::newRow("0") << 0.0 << "";
        QTest::newRow("negative") << -14.0 << "";
    }

    void frequencyToBand()
    {
        QFETCH(double, mhz);
        QFETCH(QString, band);
        QCOMPARE(MSC_determineband(mhz), band);
    }

    void sixDecimalFrequency_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("formatted");
        // The text after the first point is padded with zeros or cut to six characters. A text
        // with no point gets ".000000" appended, so "14,074" keeps its comma. In "7.1." the first
        // point leaves "1." behind it, which takes four zeros.
        QTest::newRow("three decimals") << "14.074" << "14.074000";
        QTest::newRow("cut, not rounded") << "14.0745678" << "14.074567";
        QTest::newRow("no point") << "14" << "14.000000";
        QTest::newRow("two points") << "7.1." << "7.1.0000";
        QTest::newRow("decimal comma") << "14,074" << "14,074.000000";
        QTest::newRow("empty") << "" << ".000000";
        QTest::newRow("point first") << ".5" << ".500000";
        QTest::newRow("not trimmed") << " 7.1 " << " 7.1 0000";
        QTest::newRow("six already") << "144.300000" << "144.300000";
    }

    void sixDecimalFrequency()
    {
        QFETCH(QString, text);
        QFETCH(QString, formatted);
        QCOMPARE(MSC_FormatFrequency(text), formatted);
    }

    void digitalModes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("digital");
        // Only these exact upper-case names count as digital, including CONTEST, DATA and SOFT.
        for (const char *m : {"FT8", "FT4", "PSK31", "RTTY", "JS8", "JT65", "WSPR", "MFSK16", "OLIVIA", "CONTEST",
                              "FSK441", "DATA", "SOFT"})
            QTest::addRow("%s", m) << m << true;
        // The match is case-sensitive: "ft8" and "Data" are not digital. Blanks are not trimmed.
        for (const char *m : {"SSB", "CW", "FM", "AM", "ft8", "", "   ", "Data"})
            QTest::addRow("not '%s'", m) << m << false;
    }

    void digitalModes()
    {
        QFETCH(QString, mode);
        QFETCH(bool, digital);
        QCOMPARE(MSC_IsDigitalMode(mode), digital);
    }

    void baseCall_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("base");
        // Only the first slash counts. When it stands at index 0, 1 or 2, the text after it is the
        // base call. Otherwise the text before it is.
        QTest::newRow("portable suffix") << "MYCALL/P" << "MYCALL";
        QTest::newRow("one-letter prefix") << "W/MYCALL" << "MYCALL";
        QTest::newRow("two-letter prefix") << "VK/MYCALL" << "MYCALL";
        // Here the slash is at index 3, which the row name counts from one as position 4, so "VK5"
        // is kept.
        QTest::newRow("slash at position 4") << "VK5/MYCALL" << "VK5";
        QTest::newRow("plain") << "MYCALL" << "MYCALL";
        // After the first slash at index 1, the rest is "MYCALL/P", and its second slash is not
        // looked at.
        QTest::newRow("prefix and suffix") << "W/MYCALL/P" << "MYCALL/P";
        QTest::newRow("leading slash") << "/P" << "P";
        QTest::newRow("empty") << "" << "";
    }

    void baseCall()
    {
        QFETCH(QString, call);
        QFETCH(QString, base);
        QCOMPARE(MSC_getbasecall(call), base);
    }
};

KYT_TEST_MAIN(TestBandPlan)
#include "tst_bandplan.moc"
