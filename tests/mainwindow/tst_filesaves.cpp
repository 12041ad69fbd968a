// Every command that saves a whole file, as the operator runs it, replacing a file the operator
// owns: a read-only file stays as it was and the command reports the failure in its error box; a
// file of another owner keeps its owner, group and mode. The tests run as root, which the file
// system would let do either.

#include "appfixture.h"
#include "filehelpers.h"
#include "kytdebug.h"
#include "kytmisc.h"
#include "modalanswerer.h"
#include "nuvgrid.h"
#include "formnuvora.h"
#include "widgets.h"
#include "savedialog.h"
#include "testmain.h"
#include "udpinterface.h"
#include "useractions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using nuvoraapiclient::formNuvora;
using testsupport::chooseMenuItem;
using testsupport::openContextMenu;
using testsupport::readFile;

namespace {

// The save commands, each run as the operator runs it; the file picker (where the command has
// one) answers with the given path. Each returns the path it saved to.
using SaveCommand = std::function<QString(const QString &picked)>;

SaveCommand saveCommand(const QString &name)
{
    const auto fromGridMenu = [](QWidget *grid, QStringList path) {
        return [grid, path](const QString &picked) {
            if (!chooseMenuItem(openContextMenu(grid), path))
                qWarning("menu item not chosen");
            return picked;
        };
    };
    if (name == QLatin1String("Nuvora spots CSV"))
        return fromGridMenu(formNuvora->SGNuv->viewport(), {"Spotlist1", "savelogas2"});
    if (name == QLatin1String("POTA spots CSV"))
        return fromGridMenu(formNuvora->SGPota->viewport(), {"Spotlist2", "SaveGrid1"});
    if (name == QLatin1String("POTA log CSV"))
        return fromGridMenu(formNuvora->sgPOTAlog->viewport(), {"SavePOTAlogtocsvfile1"});
    if (name == QLatin1String("POTA log ADIF"))
        return fromGridMenu(formNuvora->sgPOTAlog->viewport(), {"SaveasADIFlogfile1"});
    if (name == QLatin1String("API messages memo"))
        return [](const QString &) {
            formNuvora->PageControl1->setCurrentWidget(formNuvora->TabSheet3);
            if (!chooseMenuItem(openContextMenu(formNuvora->Memo1->viewport()), {"Savetofile1"}))
                qWarning("menu item not chosen");
            return kytmisc::Dirfiles + QStringLiteral("/URLAPI Response.txt"); // no picker: a fixed name
        };
    if (name == QLatin1String("debug window"))
        return [](const QString &picked) {
            kytdebug::FormDebug->show();
            QTest::mouseClick(kytdebug::FormDebug->SpeedButton3, Qt::LeftButton);
            return picked;
        };
    if (name == QLatin1String("UDP window"))
        return [](const QString &picked) {
            udpinterface::FormUDPInterface->show();
            const testsupport::ModalAnswerer overwrite(testsupport::ModalAnswerer::Ok); // "File  will be overwitten"
            if (!chooseMenuItem(openContextMenu(udpinterface::FormUDPInterface->Memo1->viewport()), {"Savetofile1"}))
                qWarning("menu item not chosen");
            return picked;
        };
    return {};
}

} // namespace

class TestFileSaves : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_app = std::make_unique<testsupport::AppFixture>();
        m_app->setUtc(testsupport::utc(QStringLiteral("2025-03-07T10:11:12Z")));
        testsupport::showMainWindow();
        kytmisc::mycall = QStringLiteral("WW0WWW");
        // Something to save in every memo and grid.
        platform::setMemoLines(formNuvora->Memo1, {QStringLiteral("api one"), QStringLiteral("api two")});
        kytdebug::FormDebug->Addtomemo(QStringLiteral("debug line"));
        platform::setMemoLines(udpinterface::FormUDPInterface->Memo1, {QStringLiteral("udp line")});
        formNuvora->sgPOTAlog->setCell(nuvgrid::COL_potalogSTATION, 1, QStringLiteral("WW1WWW"));
        platform::setFileChooser([this](const platform::FileDialogRequest &) { return m_picked; });
        testsupport::errorBoxes().clear();
    }
    void cleanup()
    {
        platform::setFileChooser({});
        kytdebug::FormDebug->hide();
        udpinterface::FormUDPInterface->hide();
        m_app.reset();
    }

    void savesHonourTheReplacedFilesModeAndOwner_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("readOnly"); // else: the file belongs to someone else
        for (const char *command : {"Nuvora spots CSV", "POTA spots CSV", "POTA log CSV", "POTA log ADIF",
                                    "API messages memo", "debug window", "UDP window"}) {
            QTest::addRow("%s, read-only", command) << QString::fromLatin1(command) << true;
            QTest::addRow("%s, another owner", command) << QString::fromLatin1(command) << false;
        }
    }
    void savesHonourTheReplacedFilesModeAndOwner()
    {
        QFETCH(QString, command);
        QFETCH(bool, readOnly);
        const SaveCommand save = saveCommand(command);
        QVERIFY(save);
        QTemporaryDir dir;

        // What the command writes to a new file.
        m_picked = dir.filePath(QStringLiteral("fresh"));
        const QString fresh = save(m_picked);
        const QByteArray written = readFile(fresh);
        QVERIFY(!written.isEmpty());
        QVERIFY(testsupport::errorBoxes().isEmpty());

        // The operator's file, replaced by the same command (the memo dump has a fixed name).
        const bool picked = fresh == m_picked;
        m_picked = dir.filePath(QStringLiteral("old"));
        const QString target = picked ? m_picked : fresh;
        const QByteArray before("the operator's own text\r\n");
        {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(before);
        }
        const QFileDevice::Permissions mode = readOnly
            ? QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther // 0444
            : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup; // 0640
        QVERIFY(QFile::setPermissions(target, mode));
#ifdef Q_OS_UNIX
        if (!readOnly && ::chown(QFile::encodeName(target).constData(), 12345, 12346) != 0)
            QSKIP("this user cannot give a file away (not root)");
#else
        if (!readOnly)
            QSKIP("no file owners here");
#endif
        QCOMPARE(save(m_picked), target);

        const QFileInfo after(target);
        QCOMPARE(after.permissions() & 0777, mode & 0777);
        if (readOnly) {
            QCOMPARE(readFile(target), before);
            QTRY_COMPARE(testsupport::errorBoxes().size(), 1);
            QVERIFY2(testsupport::errorBoxes().first().startsWith(QStringLiteral("Cannot create file \"%1\".").arg(target)),
                     qPrintable(testsupport::errorBoxes().first()));
        } else {
            QCOMPARE(readFile(target), written);
            QVERIFY(testsupport::errorBoxes().isEmpty());
            QCOMPARE(after.ownerId(), 12345u);
            QCOMPARE(after.groupId(), 12346u);
        }
        // No temporary file is left beside it.
        const QString name = after.fileName();
        QCOMPARE(after.dir().entryList({name + QStringLiteral("*")}, QDir::Files | QDir::Hidden), QStringList{name});
    }

private:
    std::unique_ptr<testsupport::AppFixture> m_app;
    QString m_picked;
};

KYT_TEST_MAIN(TestFileSaves)
#include "tst_filesaves.moc"
