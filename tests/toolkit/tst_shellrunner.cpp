// Opening web pages, files and programs: what the runner asks of the desktop, built without a
// command shell, and the "External Application" box for a refused request.

#include "toolkitfixture.h"
#include "kytmisc.h"
#include "modalanswerer.h"
#include "shell.h"
#include "testmain.h"

#include <QFile>
#include <QTemporaryDir>

using namespace kytmisc;
using platform::ShellRequest;

namespace {

// Records what would have been opened and answers with a fixed shell result code.
struct FakeShell {
    // Installs a runner through platform::setShellRunner that records each target and parameter
    // pair and returns the fixed code; the lambda captures this, so the object must outlive every
    // call made through the runner.
    explicit FakeShell(int code)
    {
        platform::setShellRunner([this, code](const QString &target, const QString &params) {
            calls << QStringList{target, params};
            return code;
        });
    }
    // Passing an empty function puts the real runner back, so later calls do not reach a destroyed
    // FakeShell.
    ~FakeShell() { platform::setShellRunner({}); }
    // One entry per call, each a two-item list of target then parameters.
    QList<QStringList> calls;
};

} // namespace

class TestShellRunner : public QObject {
    Q_OBJECT
private slots:
    // Rows pair a shell result code with whether MSC_RunExternal reports success and the box text
    // for a refused code: 33 and 42 are accepted with no box, 0, 2, 3, 31 and 32 each get their
    // own text, and unlisted codes such as 1 and 21 fall back to "Unknown error".
    void refusedRequestShowsTheCodesText_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("text");
        QTest::newRow("33 is success") << 33 << true << "";
        QTest::newRow("42 is success") << 42 << true << "";
        QTest::newRow("file not found") << 2 << false << "The specified external application file was not found";
        QTest::newRow("no association") << 31 << false
                                         << "There is no application associated with the given extension.";
        QTest::newRow("out of memory") << 0 << false << "The operating system is out of memory or resources.";
        QTest::newRow("path not found") << 3 << false << "The specified path was not found.";
        QTest::newRow("32") << 32 << false << "Windows 95 only: The specified dynamic-link library was not found.";
        QTest::newRow("unlisted 1") << 1 << false << "Unknown error";
        QTest::newRow("unlisted 21") << 21 << false << "Unknown error";
    }

    void refusedRequestShowsTheCodesText()
    {
        QFETCH(int, code);
        QFETCH(bool, accepted);
        QFETCH(QString, text);
        testsupport::ToolkitFixture app;
        FakeShell shell(code);
        testsupport::ModalAnswerer answer;
        QCOMPARE(MSC_RunExternal(QStringLiteral("https://www.qrz.com/db/VK5ABC"), QString()), accepted);
        // The address and the empty parameter text reach the runner unchanged and exactly once,
        // whatever the code.
        QCOMPARE(shell.calls, (QList<QStringList>{{"https://www.qrz.com/db/VK5ABC", ""}}));
        if (accepted) {
            QCOMPARE(answer.count(), 0);
        } else {
            QCOMPARE(answer.count(), 1);
            // A refusal shows one box titled External Application in the error colour with its
            // text field disabled.
            QCOMPARE(answer.last().title, QStringLiteral("External Application"));
            QCOMPARE(answer.last().text, text);
            QCOMPARE(answer.last().fieldColor, clError);
            QVERIFY(!answer.last().fieldEnabled);
        }
    }

    void missingFilesAreRefusedWithoutStartingAnything()
    {
        // The real runner: a missing file or editor file never reaches the desktop.
        testsupport::ToolkitFixture app;
        platform::setShellRunner({}); // the fixture's recording runner is not wanted here
        testsupport::ModalAnswerer answer;
        // With the real runner, a program that does not exist, the editor with a missing file and
        // the editor with no file are each refused with the file-not-found text, one box per call.
        QVERIFY(!MSC_RunExternal(app.appDir() + QStringLiteral("/nothing-here.exe"), QString()));
        QVERIFY(!MSC_RunExternal(Notepadeditor, app.appDir() + QStringLiteral("/missing.csv")));
        QVERIFY(!MSC_RunExternal(Notepadeditor, QString()));
        QCOMPARE(answer.count(), 3);
        for (const auto &box : answer.seen())
            QCOMPARE(box.text, QStringLiteral("The specified external application file was not found"));
    }

    // Each row gives an address and the encoded form the runner must open; blanks, quotes, angle
    // brackets, bars and backquotes are percent-encoded, while semicolon, dollar, parentheses and
    // ampersand stay as written, and fragment and query are kept.
    void webAddressesAreEncodedNotInterpreted_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("opened");
        QTest::newRow("portable call") << "https://www.qrz.com/db/VK5/MYCALL/P" << "https://www.qrz.com/db/VK5/MYCALL/P";
        QTest::newRow("park fragment") << "https://pota.app/#/park/US-0001" << "https://pota.app/#/park/US-0001";
        QTest::newRow("query") << "http://nuvora.invalid/getPark.php?actPark=VKFF-0001"
                               << "http://nuvora.invalid/getPark.php?actPark=VKFF-0001";
        QTest::newRow("blank and quotes") << "https://www.qrz.com/db/A B\"C"
                                          << "https://www.qrz.com/db/A%20B%22C";
        QTest::newRow("angle brackets") << "https://www.qrz.com/db/<x>" << "https://www.qrz.com/db/%3Cx%3E";
        QTest::newRow("shell characters stay in the path")
            << "https://www.qrz.com/db/X;rm$(id)|`a`&" << "https://www.qrz.com/db/X;rm$(id)%7C%60a%60&";
    }

    void webAddressesAreEncodedNotInterpreted()
    {
        QFETCH(QString, address);
        QFETCH(QString, opened);
        // classifyShellRequest only decides what to open without starting anything, so the test
        // inspects its ShellRequest directly.
        const ShellRequest r = platform::classifyShellRequest(address, QString(), Notepadeditor);
        QCOMPARE(r.kind, ShellRequest::OpenUrl);
        QCOMPARE(QString::fromLatin1(r.url.toEncoded()), opened);
        // The host must match the one QUrl parses from the raw address, so encoding cannot move
        // characters into or out of the host.
        QCOMPARE(r.url.host(), QUrl(address).host());
    }

    void editorOpensTheFileItself()
    {
        QTemporaryDir dir;
        // A file whose name begins with "-n " and contains blanks, opened through the editor, must
        // come back as a local-file URL so the name cannot be read as an option.
        const QString path = dir.path() + QStringLiteral("/-n spots 2025.csv");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const ShellRequest r = platform::classifyShellRequest(Notepadeditor, path, Notepadeditor);
        QCOMPARE(r.kind, ShellRequest::OpenUrl);
        QVERIFY(r.url.isLocalFile());
        QCOMPARE(r.url.toLocalFile(), path); // a file URL, never an option to some program
    }

    // An existing executable file is started directly, with the whole parameter text, blanks,
    // semicolon and quotes included, passed as a single argument; empty parameter text gives no
    // arguments rather than one empty one.
    void programGetsTheParameterTextAsOneArgument()
    {
        QTemporaryDir dir;
        const QString program = dir.path() + QStringLiteral("/tool");
        QFile f(program);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // Marks the file executable for its owner; the empty file is only classified, never run.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        const QString params = QStringLiteral("a b; rm -rf \"$HOME\"");
        const ShellRequest r = platform::classifyShellRequest(program, params, Notepadeditor);
        QCOMPARE(r.kind, ShellRequest::StartProgram);
        QCOMPARE(r.program, program);
        QCOMPARE(r.arguments, QStringList{params});
        QCOMPARE(platform::classifyShellRequest(program, QString(), Notepadeditor).arguments, QStringList{});
    }
};

KYT_TEST_MAIN(TestShellRunner)
#include "tst_shellrunner.moc"
