// The sound output's module: the program plays its first sound through the module it loads then,
// and a module that cannot be loaded fails the sound as a broken device does, with the reason.

#include "toolkitfixture.h"
#include "kytmisc.h"
#include "kytsounds.h"
#include "modalanswerer.h"
#include "soundoutput.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <stdexcept>

using namespace kytsounds;

namespace {

// A tenth of a second of silence: 8 kHz, 8 bits, mono.
QString makeWav(const QString &name)
{
    const QString path = kytmisc::DirSounds + kytmisc::PathDelim + name;
    const quint32 samples = 800;
    QByteArray wav;
    auto u32 = [&wav](quint32 v) { v = qToLittleEndian(v); wav.append(reinterpret_cast<const char *>(&v), 4); };
    auto u16 = [&wav](quint16 v) { v = qToLittleEndian(v); wav.append(reinterpret_cast<const char *>(&v), 2); };
    wav.append("RIFF");
    u32(36 + samples);
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);    // PCM
    u16(1);    // mono
    u32(8000); // samples a second
    u32(8000); // bytes a second
    u16(1);    // block size
    u16(8);    // bits a sample
    wav.append("data");
    u32(samples);
    wav.append(QByteArray(samples, char(0x80)));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(wav);
    return path;
}

} // namespace

class TestSoundModule : public QObject {
    Q_OBJECT
private slots:
    // Runs first: once loaded, the module stays for the rest of the process.
    void missingModuleFailsTheSoundWithTheReason()
    {
        testsupport::ToolkitFixture app;
        TFormSound form;
        const QString sound = makeWav(QStringLiteral("a.wav"));
        QTemporaryDir empty;
        platform::setSoundModuleFolders({empty.path()});
        Flag_sound = true;
        testsupport::ModalAnswerer answer;

        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^The sound module could not be loaded: .*KYTNuvSound")));
        form.PlaySoundFile(sound);
        QCOMPARE(answer.count(), 1);
        QCOMPARE(answer.last().title, QStringLiteral("Sound card problem"));
        QVERIFY(!Flag_sound);
        QVERIFY(!platform::soundModuleLoaded());

        // The reason also reaches a caller of the output itself.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^The sound module")));
        try {
            platform::soundOutput().play(sound);
            QFAIL("a missing module played");
        } catch (const std::runtime_error &e) {
            QVERIFY(QString::fromUtf8(e.what()).contains(empty.path()));
        }
        platform::setSoundModuleFolders({});
    }

    // This test program stands in the build folder's tests, not beside the module: like a copied
    // program, it must not reach into the folder the module was built in.
    void moduleIsLookedForOnlyBesideTheProgram()
    {
        testsupport::ToolkitFixture app;
        const QString sound = makeWav(QStringLiteral("c.wav"));
        QVERIFY(QCoreApplication::applicationDirPath() != testsupport::builtSoundModuleFolder());
        QVERIFY(!QDir(testsupport::builtSoundModuleFolder()).entryList({QStringLiteral("KYTNuvSound*")}).isEmpty());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^The sound module")));
        try {
            platform::soundOutput().play(sound);
            QFAIL("the module was loaded from where it was built");
        } catch (const std::runtime_error &e) {
            const QString reason = QString::fromUtf8(e.what());
            QVERIFY2(reason.contains(QCoreApplication::applicationDirPath()), e.what());
            QVERIFY2(!reason.contains(testsupport::builtSoundModuleFolder() + QStringLiteral("/")), e.what());
        }
        QVERIFY(!platform::soundModuleLoaded());
    }

    void firstSoundLoadsTheModule()
    {
        testsupport::ToolkitFixture app;
        TFormSound form;
        const QString sound = makeWav(QStringLiteral("b.wav"));
        platform::setSoundModuleFolders({testsupport::builtSoundModuleFolder()});
        Flag_sound = true;
        testsupport::ModalAnswerer answer;

        QVERIFY(!platform::soundModuleLoaded());
        form.PlaySoundFile(sound);
        QVERIFY(platform::soundModuleLoaded());
        // A machine without an audio device gets the device's box; one with a device plays.
        if (answer.count() > 0) {
            QCOMPARE(answer.count(), 1);
            QCOMPARE(answer.last().title, QStringLiteral("Sound card problem"));
            QVERIFY(!Flag_sound);
        } else {
            QVERIFY(Flag_sound);
        }
        platform::setSoundModuleFolders({});
    }
};

KYT_TEST_MAIN(TestSoundModule)
#include "tst_soundmodule.moc"
