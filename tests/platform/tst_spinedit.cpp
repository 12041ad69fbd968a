// The number box: what typing leaves in it. It takes up to ten digits after an optional sign and
// refuses every other key.

#include "testmain.h"
#include "widgets.h"

#include <QLineEdit>

class TestSpinEdit : public QObject {
    Q_OBJECT
private slots:
    void typingKeepsASignedWholeNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("digits") << "42" << "42";
        QTest::newRow("a letter is refused") << "9a5" << "95";
        QTest::newRow("a blank is refused") << "1 2" << "12";
        QTest::newRow("a leading plus") << "+12" << "+12";
        QTest::newRow("a leading minus") << "-7" << "-7";
        QTest::newRow("a sign alone") << "-" << "-";
        QTest::newRow("a sign after a digit is refused") << "1-2" << "12";
        QTest::newRow("a second sign is refused") << "+-3" << "+3";
        // Twelve digits are typed, and the last two are refused once ten are in the box.
        QTest::newRow("ten digits at most") << "123456789012" << "1234567890";
        QTest::newRow("ten digits after a sign") << "-123456789012" << "-1234567890";
        QTest::newRow("a decimal point is refused") << "1.5" << "15";
    }
    void typingKeepsASignedWholeNumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        platform::SpinEdit box;
        // The maximum of 2000000000 has ten digits, so every row's result stays within range and
        // only the key filter decides what is kept.
        box.setMaximum(2000000000);
        box.show();
        QLineEdit *edit = box.findChild<QLineEdit *>();
        // Selecting all and erasing clears whatever the box shows at the start, so only the typed
        // keys remain.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        // Each character is sent as its own key press to the inner line edit, so refused keys
        // simply drop out of the text.
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), shown);
    }
};

KYT_TEST_MAIN(TestSpinEdit)
#include "tst_spinedit.moc"
