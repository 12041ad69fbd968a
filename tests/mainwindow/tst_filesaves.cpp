// Every command that saves or loads a whole file, as the operator runs it. A save replacing a file:
// a read-only file stays as it was and the command reports the failure in its error box; a file of
// another owner keeps its owner, group and mode where the process may give them, and a user who may
// write another user's file replaces it as their own; a link is followed to its file; what is not an
// ordinary file is never replaced; a save that does not fit names the system's reason; the folder
// is synced after the rename, and a save whose folder cannot be synced is done all the same. A
// load refuses what is not an ordinary file without opening it, and says what it is.
// The tests run as root, which the file system would let do nearly anything, and act as another
// user where a test needs one.

#include "appfixture.h"
#include "filehelpers.h"
#include "kytdebug.h"
#include "kytmisc.h"
#include "modalanswerer.h"
#include "nuvgrid.h"
#include "formnuvora.h"
#include "filesizelimit.h"
#include "gridtext.h"
#include "otheruser.h"
#include "widgets.h"
#include "savedialog.h"
#include "testmain.h"
#include "tracememo.h"
#include "udpinterface.h"
#include "useractions.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocalServer>
#include <QTemporaryDir>

#include <QScopeGuard>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <dlfcn.h>
#include <sys/sysmacros.h>
#endif

using nuvoraapiclient::formNuvora;
using testsupport::chooseMenuItem;
using testsupport::openContextMenu;
using testsupport::readFile;

#ifdef Q_OS_LINUX
namespace {

// A folder whose syncs are watched, and what its file held at each of them.
struct FolderSyncWatch {
    dev_t device = 0;
    ino_t inode = 0;
    QString file;
    QList<QByteArray> seen;
    int failWith = 0; // the error each sync of the folder fails with, 0 for none
};
FolderSyncWatch *g_folderSyncs = nullptr;

} // namespace

// Every fsync of the process comes here first (the program's own calls bind to it at link time),
// and a sync of the watched folder notes what its file holds at that moment.
extern "C" int fsync(int fd)
{
    using Fsync = int (*)(int);
    static const Fsync next = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    struct stat st {};
    if (g_folderSyncs && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == g_folderSyncs->device
        && st.st_ino == g_folderSyncs->inode) {
        g_folderSyncs->seen << readFile(g_folderSyncs->file);
        if (g_folderSyncs->failWith != 0) {
            errno = g_folderSyncs->failWith;
            return -1;
        }
    }
    return next(fd);
}
#endif

namespace {

const char *const kSaveCommands[] = {"Nuvora spots CSV", "POTA spots CSV", "POTA log CSV", "POTA log ADIF",
                                     "API messages memo", "debug window",   "UDP window"};
const char *const kLoadCommands[] = {"Nuvora spots CSV", "POTA spots CSV", "POTA log CSV", "hunter-log import",
                                     "API messages memo"};

// The memo dump of the "API messages" tab: a fixed name, no picker.
QString memoDumpFile()
{
    return kytmisc::Dirfiles + QStringLiteral("/URLAPI Response.txt");
}

// The file a command saves to or loads from, when the file picker answers with picked.
QString commandFile(const QString &command, const QString &picked)
{
    return command == QLatin1String("API messages memo") ? memoDumpFile() : picked;
}

// One row a command.
template <std::size_t N> void addCommandRows(const char *const (&commands)[N])
{
    QTest::addColumn<QString>("command");
    for (const char *command : commands)
        QTest::newRow(command) << QString::fromLatin1(command);
}

// One row a command and a kind of what is not an ordinary file (see makeNotOrdinary).
template <std::size_t N> void addNotOrdinaryRows(const char *const (&commands)[N])
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("kind");
    for (const char *command : commands)
        for (const char *kind : {"FIFO", "socket", "link to a device node", "folder"})
            QTest::addRow("%s, %s", command, kind) << QString::fromLatin1(command) << QString::fromLatin1(kind);
}

#ifdef Q_OS_UNIX
// Puts something that is not an ordinary file at path: a FIFO, a socket (the server listens on
// it), a link to a device node beside it, or a folder. Empty when it stands, else why it could not
// be made.
QString makeNotOrdinary(const QString &kind, const QString &path, QLocalServer &server)
{
    if (kind == QLatin1String("folder"))
        return QDir().mkdir(path) ? QString() : QStringLiteral("no folder");
    if (kind == QLatin1String("FIFO"))
        return ::mkfifo(QFile::encodeName(path).constData(), 0666) == 0 ? QString() : QStringLiteral("no FIFO");
    if (kind == QLatin1String("socket"))
        return server.listen(path) ? QString() : server.errorString();
    const QString node = path + QStringLiteral(".node");
    if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        return QStringLiteral("this user cannot make a device node (not root)");
    return QFile::link(node, path) ? QString() : QStringLiteral("no link");
}

// How a refusal names what makeNotOrdinary made.
QString refusalOf(const QString &kind)
{
    const QString what = kind == QLatin1String("link to a device node") ? QStringLiteral("a character device")
        : kind == QLatin1String("FIFO")                                  ? QStringLiteral("a FIFO")
                                                                         : QStringLiteral("a ") + kind;
    return QStringLiteral("It is %1, not an ordinary file.").arg(what);
}

// The kind of what stands at path, links followed (0 when nothing does).
unsigned fileType(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & S_IFMT) : 0u;
}
#endif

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

#ifdef Q_OS_UNIX
// The load commands, each run as the operator runs it; the file picker (where the command has
// one) answers with the picked path set by the test.
void runLoadCommand(const QString &name)
{
    const auto fromMenu = [](QWidget *widget, const QStringList &path) {
        if (!chooseMenuItem(openContextMenu(widget), path))
            qWarning("menu item not chosen");
    };
    if (name == QLatin1String("Nuvora spots CSV"))
        fromMenu(formNuvora->SGNuv->viewport(), {"Spotlist1", "Loadfromcsvfile1"});
    else if (name == QLatin1String("POTA spots CSV"))
        fromMenu(formNuvora->SGPota->viewport(), {"Spotlist2", "Loadgrid1"});
    else if (name == QLatin1String("POTA log CSV"))
        fromMenu(formNuvora->sgPOTAlog->viewport(), {"LoadfromCSVfile2"});
    else if (name == QLatin1String("hunter-log import")) {
        formNuvora->PageControl1->setCurrentWidget(formNuvora->TabSheetPOTAlog);
        QTest::mouseClick(formNuvora->Button1, Qt::LeftButton);
    } else if (name == QLatin1String("API messages memo")) {
        formNuvora->PageControl1->setCurrentWidget(formNuvora->TabSheet3);
        fromMenu(formNuvora->Memo1->viewport(), {"Loadfromfile1"});
    }
}

// What a load command would change: its grid's cells or its memo's lines.
QStringList shownBy(const QString &name)
{
    if (name == QLatin1String("API messages memo"))
        return platform::memoLines(formNuvora->Memo1);
    const StringGrid *grid = name == QLatin1String("Nuvora spots CSV") ? formNuvora->SGNuv
        : name == QLatin1String("POTA spots CSV")                      ? formNuvora->SGPota
                                                                       : formNuvora->sgPOTAlog;
    QStringList cells;
    for (int r = 0; r < grid->rowCount(); ++r)
        cells << grid->table().row(r).join(QLatin1Char('|'));
    return cells;
}
#endif

#ifdef Q_OS_LINUX
// Lets every user pass through the test's own folders above the given one (the temporary folders
// are their creator's alone); false when a folder outside them keeps other users out.
bool letOthersReach(const QString &folder)
{
    const QString temp = QDir(QDir::tempPath()).canonicalPath();
    for (QDir d(QFileInfo(folder).absolutePath()); !d.isRoot(); d.setPath(QFileInfo(d.absolutePath()).path())) {
        const QFileInfo info(d.absolutePath());
        if (info.permissions() & QFileDevice::ExeOther)
            continue;
        if (!info.canonicalFilePath().startsWith(temp + QLatin1Char('/')))
            return false;
        if (!QFile::setPermissions(d.absolutePath(), info.permissions() | QFileDevice::ExeGroup | QFileDevice::ExeOther))
            return false;
    }
    return true;
}
#endif

} // namespace

class TestFileSaves : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_app = std::make_unique<testsupport::AppFixture>();
        m_app->setUtc(testsupport::utc(QStringLiteral("2025-03-07T10:11:12Z")));
        // No spot fetch fails into an error box while a slow test runs.
        kytmisc::flagNuvoraSpots = kytmisc::Flagpotaspots = false;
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
        for (const char *command : kSaveCommands) {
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

    // A user who may write a file that another user owns (a shared file in a group folder)
    // replaces it as their own, keeping its group when they are in it; one who may not write it,
    // or may not replace it (a folder with the sticky bit keeps other users' files), is refused
    // with the reason and the file stays as it was.
    void aSaveOverAnotherUsersFileFollowsTheUsersRight_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("right"); // how the user may write the file
        for (const char *command : kSaveCommands)
            for (const char *right : {"in the file's group", "as anyone", "as anyone, in a sticky folder", "not at all"})
                QTest::addRow("%s, %s", command, right) << QString::fromLatin1(command) << QString::fromLatin1(right);
    }
    void aSaveOverAnotherUsersFileFollowsTheUsersRight()
    {
#ifndef Q_OS_LINUX
        QSKIP("acting as another user needs Linux");
#else
        QFETCH(QString, command);
        QFETCH(QString, right);
        const unsigned owner = 12345, ownersGroup = 12346, user = 65534, usersGroup = 65534;
        const SaveCommand save = saveCommand(command);
        QTemporaryDir dir;
        m_picked = dir.filePath(QStringLiteral("fresh"));
        const QByteArray written = readFile(save(m_picked));
        QVERIFY(!written.isEmpty());
        m_picked = dir.filePath(QStringLiteral("shared"));
        const QString target = commandFile(command, m_picked);

        const QByteArray before("the other user's text\r\n");
        testsupport::writeFile(target, before);
        const bool inGroup = right == QLatin1String("in the file's group");
        const bool sticky = right.endsWith(QLatin1String("sticky folder"));
        const QFileDevice::Permissions mode = inGroup ? QFileDevice::Permissions(0x6664) // 0664
            : right.startsWith(QLatin1String("as anyone")) ? QFileDevice::Permissions(0x6666) // 0666
                                                           : QFileDevice::Permissions(0x6644); // 0644
        QVERIFY(QFile::setPermissions(target, mode));
        // The folder lets the user make files in it: as its group, or as anyone.
        const QString folder = QFileInfo(target).absolutePath();
        if (::chown(QFile::encodeName(target).constData(), owner, ownersGroup) != 0
            || ::chown(QFile::encodeName(folder).constData(), 0, ownersGroup) != 0)
            QSKIP("this user cannot give a file away (not root)");
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), inGroup ? 0775 : sticky ? 01777 : 0777) == 0);
        if (!letOthersReach(folder))
            QSKIP("the temporary folder is out of other users' reach");

        {
            const testsupport::AsOtherUser as(user, usersGroup,
                                              inGroup ? std::vector<unsigned>{ownersGroup} : std::vector<unsigned>{});
            if (!as.available())
                QSKIP("acting as another user needs root");
            QCOMPARE(save(m_picked), target);
        }

        const QFileInfo after(target);
        if (right == QLatin1String("not at all")) {
            QCOMPARE(readFile(target), before);
            QCOMPARE(after.ownerId(), owner);
            QTRY_COMPARE(testsupport::errorBoxes().size(), 1);
            QVERIFY2(testsupport::errorBoxes().first().startsWith(QStringLiteral("Cannot create file \"%1\".").arg(target)),
                     qPrintable(testsupport::errorBoxes().first()));
        } else if (sticky) {
            QCOMPARE(readFile(target), before);
            QCOMPARE(after.ownerId(), owner);
            QTRY_COMPARE(testsupport::errorBoxes().size(), 1);
            // The rename is what the system refuses, and the box says so in its words.
            QVERIFY2(testsupport::errorBoxes().first().endsWith(QString::fromLocal8Bit(std::strerror(EPERM))),
                     qPrintable(testsupport::errorBoxes().first()));
        } else {
            QVERIFY2(testsupport::errorBoxes().isEmpty(), qPrintable(testsupport::errorBoxes().join('\n')));
            QCOMPARE(readFile(target), written);
            QCOMPARE(after.ownerId(), user);
            QCOMPARE(after.groupId(), inGroup ? ownersGroup : usersGroup);
            const QFileDevice::Permissions ownerGroupOther(0x7077);
            QCOMPARE(after.permissions() & ownerGroupOther, mode & ownerGroupOther);
        }
        const QString name = after.fileName();
        QCOMPARE(after.dir().entryList({name + QStringLiteral("*")}, QDir::Files | QDir::Hidden), QStringList{name});
#endif
    }

    // A device, FIFO or socket in the file's place (or at the end of a link) is never replaced by a
    // plain file: the save is refused with the reason in its error box.
    void savesNeverReplaceWhatIsNotAnOrdinaryFile_data()
    {
        addNotOrdinaryRows(kSaveCommands);
    }
    void savesNeverReplaceWhatIsNotAnOrdinaryFile()
    {
#ifndef Q_OS_UNIX
        QSKIP("needs FIFOs, sockets and device nodes");
#else
        QFETCH(QString, command);
        QFETCH(QString, kind);
        QTemporaryDir dir;
        m_picked = dir.filePath(QStringLiteral("special"));
        const QString path = commandFile(command, m_picked);
        QLocalServer server;
        if (const QString why = makeNotOrdinary(kind, path, server); !why.isEmpty())
            QSKIP(qPrintable(why));
        const unsigned type = fileType(path);
        const QStringList beside = QFileInfo(path).dir().entryList(QDir::AllEntries | QDir::System | QDir::Hidden);

        QCOMPARE(saveCommand(command)(m_picked), path);
        QTRY_COMPARE(testsupport::errorBoxes().size(), 1);
        const QString box = testsupport::errorBoxes().first();
        QVERIFY2(box == QStringLiteral("Cannot create file \"%1\". %2").arg(path, refusalOf(kind)), qPrintable(box));
        QCOMPARE(fileType(path), type);
        QCOMPARE(QFileInfo(path).isSymLink(), kind == QLatin1String("link to a device node"));
        QCOMPARE(QFileInfo(path).dir().entryList(QDir::AllEntries | QDir::System | QDir::Hidden), beside);
#endif
    }

    // A link to an ordinary file stays a link; the file it names gets the new text.
    void aSaveThroughALinkWritesTheFileItNames_data()
    {
        addCommandRows(kSaveCommands);
    }
    void aSaveThroughALinkWritesTheFileItNames()
    {
        QFETCH(QString, command);
        const SaveCommand save = saveCommand(command);
        QTemporaryDir dir;
        m_picked = dir.filePath(QStringLiteral("fresh"));
        const QString fresh = save(m_picked);
        const QByteArray written = readFile(fresh);
        QVERIFY(!written.isEmpty());
        QVERIFY(QFile::remove(fresh));

        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("kept")));
        const QString real = dir.filePath(QStringLiteral("kept/real.txt"));
        testsupport::writeFile(real, "the operator's own text\r\n");
        m_picked = dir.filePath(QStringLiteral("link"));
        const QString link = commandFile(command, m_picked);
        if (!QFile::link(real, link))
            QSKIP("no links here");

        QCOMPARE(save(m_picked), link);
        QVERIFY2(testsupport::errorBoxes().isEmpty(), qPrintable(testsupport::errorBoxes().join('\n')));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo(link).symLinkTarget(), real);
        QCOMPARE(readFile(real), written);
        QCOMPARE(QDir(dir.filePath(QStringLiteral("kept"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("real.txt")});
    }

    // A save that does not fit on the disk says why in its error box, in the system's words, and
    // leaves no part of itself.
    void aSaveThatDoesNotFitNamesTheSystemsReason_data()
    {
        addCommandRows(kSaveCommands);
    }
    void aSaveThatDoesNotFitNamesTheSystemsReason()
    {
        QFETCH(QString, command);
        QTemporaryDir dir;
        m_picked = dir.filePath(QStringLiteral("big"));
        const QString path = commandFile(command, m_picked);
        QString saved;
        {
            const testsupport::FileSizeLimit limit(4); // every command writes more
            if (!limit.available())
                QSKIP("no file size limit to make the write fail");
            saved = saveCommand(command)(m_picked);
        }
        QCOMPARE(saved, path);
        QTRY_COMPARE(testsupport::errorBoxes().size(), 1);
        const QString box = testsupport::errorBoxes().first();
        QVERIFY2(box.endsWith(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(box));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(QFileInfo(path).dir().entryList({QFileInfo(path).fileName() + QStringLiteral("*")},
                                                 QDir::Files | QDir::Hidden),
                 QStringList());
    }

    // After the rename the folder is synced, so that a power cut just after a save cannot bring
    // the former file back: at the folder's sync the file already holds the new text. A folder
    // that cannot be synced does not fail the save: its new file is in place, and no box says
    // otherwise.
    void aSaveSyncsItsFolderAfterTheRename_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("syncError");
        for (const char *command : kSaveCommands) {
            QTest::addRow("%s", command) << QString::fromLatin1(command) << 0;
            QTest::addRow("%s, folder sync fails", command) << QString::fromLatin1(command) << int(EIO);
        }
    }
    void aSaveSyncsItsFolderAfterTheRename()
    {
#ifndef Q_OS_LINUX
        QSKIP("watches the system's fsync calls");
#else
        QFETCH(QString, command);
        QFETCH(int, syncError);
        QTemporaryDir dir;
        m_picked = dir.filePath(QStringLiteral("durable"));
        const QString path = commandFile(command, m_picked);
        testsupport::writeFile(path, "the former text\r\n");
        struct stat folder {};
        QCOMPARE(::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder), 0);
        FolderSyncWatch watch{folder.st_dev, folder.st_ino, path, {}, syncError};
        g_folderSyncs = &watch;
        saveCommand(command)(m_picked);
        g_folderSyncs = nullptr;
        QTest::qWait(50); // an error box opens after the command
        QVERIFY2(testsupport::errorBoxes().isEmpty(), qPrintable(testsupport::errorBoxes().join('\n')));
        const QByteArray now = readFile(path);
        QVERIFY(!now.isEmpty() && now != "the former text\r\n");
        QVERIFY2(watch.seen.contains(now), qPrintable(QString::number(watch.seen.size()) + " folder syncs"));
#endif
    }

    // A FIFO, socket or device in the place of a file to load is refused at once, like a file that
    // cannot be read (a FIFO with no writer would hold the program for good), and nothing changes.
    void loadsRefuseWhatIsNotAnOrdinaryFile_data()
    {
        addNotOrdinaryRows(kLoadCommands);
    }
    void loadsRefuseWhatIsNotAnOrdinaryFile()
    {
#ifndef Q_OS_UNIX
        QSKIP("needs FIFOs, sockets and device nodes");
#else
        QFETCH(QString, command);
        QFETCH(QString, kind);
        QTemporaryDir dir;
        m_picked = dir.filePath(QStringLiteral("special"));
        const QString path = commandFile(command, m_picked);
        QLocalServer server;
        if (const QString why = makeNotOrdinary(kind, path, server); !why.isEmpty())
            QSKIP(qPrintable(why));
        const QStringList before = shownBy(command);
        // A writer waiting on the FIFO: opening it to read, even without waiting, would let the
        // writer go.
        std::atomic<bool> writerLetGo = false;
        std::thread writer;
        if (kind == QLatin1String("FIFO")) {
            writer = std::thread([&] {
                const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
                writerLetGo = true;
                if (fd >= 0)
                    ::close(fd);
            });
            QTest::qWait(100); // the writer waits in its open by now
        }
        const auto letTheWriterGo = qScopeGuard([&] {
            if (!writer.joinable())
                return;
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            writer.join();
            if (fd >= 0)
                ::close(fd);
        });

        runLoadCommand(command);
        QTRY_COMPARE(testsupport::errorBoxes().size(), 1);
        const QString box = testsupport::errorBoxes().first();
        QVERIFY2(box == QStringLiteral("Cannot open file \"%1\". %2").arg(path, refusalOf(kind)), qPrintable(box));
        QCOMPARE(shownBy(command), before);
        QTest::qWait(kind == QLatin1String("FIFO") ? 100 : 0);
        QVERIFY2(!writerLetGo, "the load opened the FIFO");
#endif
    }

    // A link in a folder that is itself reached through a link: its relative target counts from
    // the folder the system really follows, so the save writes the file that a load reads, and
    // no file appears where the link's path as written would lead.
    void aSaveThroughALinkInALinkedFolderWritesTheFileALoadReads_data()
    {
        addCommandRows(kSaveCommands);
    }
    void aSaveThroughALinkInALinkedFolderWritesTheFileALoadReads()
    {
#ifndef Q_OS_UNIX
        QSKIP("needs relative links");
#else
        QFETCH(QString, command);
        QTemporaryDir dir;
        const QDir top(dir.path());
        QVERIFY(top.mkpath(QStringLiteral("x/other")) && top.mkpath(QStringLiteral("real/sub"))
                && top.mkpath(QStringLiteral("real/other")));
        QCOMPARE(::symlink("../real/sub", QFile::encodeName(top.filePath(QStringLiteral("x/a"))).constData()), 0);
        kytmisc::Dirfiles = top.filePath(QStringLiteral("x/a")); // where the memo dump goes
        m_picked = top.filePath(QStringLiteral("x/a/K.txt"));
        const QString path = commandFile(command, m_picked);
        const QString name = QFileInfo(path).fileName();
        const QString real = top.filePath(QStringLiteral("real/other/") + name);
        testsupport::writeFile(real, "the former text\r\n");
        QCOMPARE(::symlink(QFile::encodeName(QStringLiteral("../other/") + name).constData(),
                           QFile::encodeName(top.filePath(QStringLiteral("real/sub/") + name)).constData()),
                 0);

        QCOMPARE(saveCommand(command)(m_picked), path);
        QTest::qWait(50); // an error box opens after the command
        QVERIFY2(testsupport::errorBoxes().isEmpty(), qPrintable(testsupport::errorBoxes().join('\n')));
        const QByteArray loaded = readFile(path);
        QVERIFY(!loaded.isEmpty() && loaded != "the former text\r\n");
        QCOMPARE(readFile(real), loaded);
        QVERIFY(QFileInfo(top.filePath(QStringLiteral("real/sub/") + name)).isSymLink());
        QCOMPARE(QDir(top.filePath(QStringLiteral("x/other"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                 QStringList());
#endif
    }

    // The real save dialog, as each command opens it, holds the name the command proposes, and
    // accepted as it stands saves to that name: the filter the command selects does not put its
    // own extension in place of the proposed one.
    void theSaveDialogKeepsTheProposedName_data()
    {
        QTest::addColumn<QString>("command");
        for (const char *command : kSaveCommands)
            if (QLatin1String(command) != QLatin1String("API messages memo")) // no picker
                QTest::newRow(command) << QString::fromLatin1(command);
    }
    void theSaveDialogKeepsTheProposedName()
    {
        QFETCH(QString, command);
        // What the command proposes.
        QList<platform::FileDialogRequest> asked;
        platform::setFileChooser([&](const platform::FileDialogRequest &r) {
            asked << r;
            return QString(); // cancelled
        });
        saveCommand(command)(QString());
        QCOMPARE(asked.size(), 1);
        const platform::FileDialogRequest request = asked.first();
        QVERIFY(request.fileName.contains(QLatin1Char('.')));

        // The command again with the real dialog, whose "Save" the operator presses as it opens. A
        // command that proposes no folder saves in the current one: a folder of the test's own.
        platform::setFileChooser({});
        QTemporaryDir current;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(current.path()));
        const auto back = qScopeGuard([&before] { QDir::setCurrent(before); });
        const QDir folder = request.directory.isEmpty() ? QDir::current() : QDir(request.directory);
        const QStringList filesBefore = folder.entryList(QDir::Files);
        QVERIFY(!filesBefore.contains(request.fileName));
        {
            const testsupport::ModalAnswerer save(testsupport::ModalAnswerer::Ok);
            saveCommand(command)(QString());
        }
        QVERIFY2(testsupport::errorBoxes().isEmpty(), qPrintable(testsupport::errorBoxes().join('\n')));
        QStringList saved = folder.entryList(QDir::Files);
        for (const QString &f : filesBefore)
            saved.removeOne(f);
        QCOMPARE(saved, QStringList{request.fileName});
        QVERIFY(QFileInfo(folder.filePath(request.fileName)).size() > 0);
    }

    // The API messages memo's file holds what the memo keeps: a file the memo was saved to loads
    // back whole, and a file with more than the memo keeps is refused before the memo changes
    // (the memo would drop its first lines unasked).
    void theMemoFileHoldsWhatTheMemoKeeps_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("refusal"); // empty: it loads whole
        const qsizetype lineChars = platform::kTraceMemoMaxChars / platform::kTraceMemoMaxLines - 1; // and its break
        QByteArray atBound;
        for (int i = 0; i < platform::kTraceMemoMaxLines; ++i)
            atBound += QByteArray("\xE2\x82\xAC").repeated(lineChars) + '\n'; // three bytes a character
        QTest::newRow("at the bound, three bytes a character, LF ends") << atBound << QString();
        const QString tooManyLines = QStringLiteral("It holds more than %1 lines.").arg(platform::kTraceMemoMaxLines);
        QTest::newRow("a line more") << QByteArray("x\n").repeated(platform::kTraceMemoMaxLines + 1) << tooManyLines;
        // The memo starts a line at a paragraph separator and at its frame marks, not only at a
        // line end.
        const QByteArray lines = QByteArray("x\n").repeated(platform::kTraceMemoMaxLines - 1);
        QTest::newRow("5,000 lines, one holding U+2029") << lines + "a\xE2\x80\xA9" "b\n" << tooManyLines;
        QTest::newRow("5,000 lines, one holding U+FDD0") << lines + "a\xEF\xB7\x90" "b\n" << tooManyLines;
        QTest::newRow("5,000 lines, one holding U+FDD1") << lines + "a\xEF\xB7\x91" "b\n" << tooManyLines;
        const QString tooManyChars = QStringLiteral("It holds more than %1 characters.").arg(platform::kTraceMemoMaxChars);
        QTest::newRow("a character more") << QByteArray(platform::kTraceMemoMaxChars, 'x') << tooManyChars;
        QTest::newRow("8 MiB in one line") << QByteArray(8 * 1024 * 1024, 'x') << tooManyChars;
        QTest::newRow("larger than a save writes") << QByteArray(platform::kTraceMemoFileMaxBytes + 1, '\n')
                                                   << QStringLiteral("The file is too large.");
    }
    void theMemoFileHoldsWhatTheMemoKeeps()
    {
#ifndef Q_OS_UNIX
        QSKIP("the load commands are driven on Unix");
#else
        QFETCH(QByteArray, file);
        QFETCH(QString, refusal);
        const QString memo = QStringLiteral("API messages memo");
        const QString path = memoDumpFile();
        testsupport::writeFile(path, file);
        const QStringList before = shownBy(memo);

        runLoadCommand(memo);
        if (!refusal.isEmpty()) {
            QTRY_COMPARE(testsupport::errorBoxes(), QStringList{QStringLiteral("Cannot open file \"%1\". %2").arg(path, refusal)});
            QCOMPARE(shownBy(memo), before);
            return;
        }
        QTest::qWait(50); // a memo past its bound drops lines once the change is over
        QVERIFY2(testsupport::errorBoxes().isEmpty(), qPrintable(testsupport::errorBoxes().join('\n')));
        QStringList lines = QString::fromUtf8(file).split(QLatin1Char('\n'));
        lines.removeLast(); // after the last line's break
        QCOMPARE(shownBy(memo), lines);

        saveCommand(memo)(QString());
        platform::setMemoLines(formNuvora->Memo1, {});
        runLoadCommand(memo);
        QTest::qWait(50);
        QVERIFY2(testsupport::errorBoxes().isEmpty(), qPrintable(testsupport::errorBoxes().join('\n')));
        QCOMPARE(shownBy(memo), lines);
#endif
    }

    // A memo holding more than its file may (a pasted line longer than the memo keeps) is not
    // saved: the file could not be loaded back. The former file stays as it was.
    void aMemoPastItsFilesBoundIsNotSaved()
    {
        const QString path = memoDumpFile();
        testsupport::writeFile(path, "the former text\r\n");
        // Run from the memo's menu this would lay out the line for the view first, for seconds.
        formNuvora->PageControl1->setCurrentIndex(0);
        platform::setMemoLines(formNuvora->Memo1, {QString(platform::kTraceMemoMaxChars, QLatin1Char('x'))});
        try {
            formNuvora->Savetofile1Click();
            QFAIL("the memo was saved");
        } catch (const std::runtime_error &e) {
            QCOMPARE(QString::fromStdString(e.what()),
                     QStringLiteral("Cannot create file \"%1\". It holds more than %2 characters.")
                         .arg(path)
                         .arg(platform::kTraceMemoMaxChars));
        }
        QCOMPARE(readFile(path), QByteArray("the former text\r\n"));
    }

private:
    std::unique_ptr<testsupport::AppFixture> m_app;
    QString m_picked;
};

KYT_TEST_MAIN(TestFileSaves)
#include "tst_filesaves.moc"
