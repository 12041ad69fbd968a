// The program's message box: title and field, edit mode, the answer text, re-entrancy.

#include "appfixture.h"
#include "kytdialog.h"
#include "kytmisc.h"
#include "modalanswerer.h"
#include "testmain.h"

using namespace kytdialog;
using testsupport::ModalAnswerer;

class TestKytdialog : public QObject {
    Q_OBJECT
private slots:
    // Each test gets a fresh fixture, so no box state carries over from the previous test.
    void init() { m_app = std::make_unique<testsupport::AppFixture>(); }
    void cleanup() { m_app.reset(); }

    void titleAloneStandsInTheDisabledCentredField()
    {
        ModalAnswerer answer(ModalAnswerer::Cancel);
        bool pictureShown = false;
        answer.setOnShown([&] { pictureShown = !FormUserdialog->Image1->pixmap().isNull(); });
        // With an empty text and no edit mode, the title also stands in the field, which is
        // disabled, centred and in the given colour. Cancel makes the call return false.
        QVERIFY(!AskQuestion(QStringLiteral("Sound card problem"), QString(), false, kytmisc::clError));
        // The picture is checked inside the on-shown hook because the box is modal and must still
        // be open when it is looked at.
        QCOMPARE(answer.count(), 1);
        QVERIFY(pictureShown);
        const auto box = answer.last();
        QCOMPARE(box.title, QStringLiteral("Sound card problem"));
        QCOMPARE(box.text, QStringLiteral("Sound card problem"));
        QVERIFY(!box.fieldEnabled);
        QVERIFY(box.fieldAlignment & Qt::AlignHCenter);
        QCOMPARE(box.fieldColor, kytmisc::clError);
    }

    void answers_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("result");
        // OK alone gives true. Cancel and closing the box both give false.
        QTest::newRow("OK (Yes)") << int(ModalAnswerer::Ok) << true;
        QTest::newRow("Cancel (No)") << int(ModalAnswerer::Cancel) << false;
        QTest::newRow("close box") << int(ModalAnswerer::CloseBox) << false;
    }
    void answers()
    {
        QFETCH(int, button);
        ModalAnswerer answer{ModalAnswerer::Button(button)};
        // QTEST compares the result against the row's "result" column.
        QTEST(AskQuestion(kytmisc::STR_Version, kytmisc::Areyousurestring, false, platform::clWindow), "result");
        QCOMPARE(answer.last().text, QStringLiteral("Are you sure ?"));
        QVERIFY(!FormUserdialog->isVisible());
    }

    void editModeTakesATrimmedAnswer()
    {
        ModalAnswerer answer(ModalAnswerer::Ok);
        // The typed blanks around the word are trimmed before the answer lands in Answer2quesrion.
        answer.setTypedText(QStringLiteral("  word  "));
        QVERIFY(AskQuestion(QStringLiteral("Question"), QStringLiteral("prompt"), true, platform::clWindow));
        QVERIFY(answer.last().fieldEnabled);
        QVERIFY(answer.last().fieldAlignment & Qt::AlignLeft);
        QCOMPARE(answer.last().text, QStringLiteral("prompt"));
        QCOMPARE(Answer2quesrion, QStringLiteral("word"));
    }

    void secondCallWhileShowingReturnsFalseAndLeavesTheBoxAlone()
    {
        ModalAnswerer answer(ModalAnswerer::Ok);
        Answer2quesrion = QStringLiteral("before");
        bool nested = true;
        QString titleDuringNested;
        answer.setOnShown([&] {
            // A call made while a box is showing returns false at once, and it changes neither the
            // title nor the count of boxes.
            nested = AskQuestion(QStringLiteral("Second"), QStringLiteral("other"), false, kytmisc::clError);
            titleDuringNested = FormUserdialog->windowTitle();
        });
        QVERIFY(AskQuestion(QStringLiteral("First"), QStringLiteral("text"), false, platform::clWindow));
        QVERIFY(!nested);
        QCOMPARE(titleDuringNested, QStringLiteral("First"));
        QCOMPARE(answer.count(), 1);
    }

    // An error's reason, on the line after the error's own text, shows below the one-line field,
    // whole, and the box grows to hold it; the next one-line notice has the box as it was.
    void reasonOnTheLineBelowShowsUnderTheField()
    {
        ModalAnswerer answer(ModalAnswerer::Ok);
        QString field;
        QRect reason;
        QString reasonText;
        answer.setOnShown([&] {
            field = FormUserdialog->EdUsername->text();
            reasonText = FormUserdialog->LabelReason->text();
            if (FormUserdialog->LabelReason->isVisible())
                reason = FormUserdialog->LabelReason->geometry();
        });
        // The text is split at its first line break: the first line goes into the one-line field
        // and the rest into LabelReason, while the box reports the whole text.
        AskQuestion(kytmisc::Errorstring, QStringLiteral("Saving ini file\nNo space left on device"), false,
                    kytmisc::clError);
        QCOMPARE(field, QStringLiteral("Saving ini file"));
        QCOMPARE(reasonText, QStringLiteral("No space left on device"));
        QCOMPARE(answer.last().text, QStringLiteral("Saving ini file\nNo space left on device"));
        // The reason must sit below Panel1, have some height and fit inside the grown dialog.
        QVERIFY(reason.top() >= FormUserdialog->Panel1->geometry().bottom());
        QVERIFY(reason.height() > 0);
        QVERIFY(FormUserdialog->rect().contains(reason));

        reason = QRect();
        // A notice with no reason leaves the label hidden, and the dialog goes back to 222 by 340.
        AskQuestion(kytmisc::STR_Version, kytmisc::Areyousurestring, false, platform::clWindow);
        QVERIFY(reason.isNull());
        QCOMPARE(FormUserdialog->size(), QSize(222, 340));
    }

private:
    // This is created in init and dropped in cleanup for each test.
    std::unique_ptr<testsupport::AppFixture> m_app;
};

KYT_TEST_MAIN(TestKytdialog)
#include "tst_kytdialog.moc"
