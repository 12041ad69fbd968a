// The sound player: its table of 47 sound files, and what an alert does with sounds off, with a
// missing file, with a working device and with a failing one.

#include "toolkitfixture.h"
#include "kytmisc.h"
#include "kytsounds.h"
#include "modalanswerer.h"
#include "soundoutput.h"
#include "testmain.h"

#include <QFile>
#include <stdexcept>

using namespace kytsounds;

namespace {

// Records what it was asked to play; can fail as a missing or broken device does.
class FakeOutput : public platform::SoundOutput {
public:
    // Registers itself as the output on construction and unregisters with nullptr on destruction,
    // so an instance must live for the whole test that plays through it.
    FakeOutput() { platform::setSoundOutput(this); }
    ~FakeOutput() override { platform::setSoundOutput(nullptr); }
    // With fails set it throws std::runtime_error as a broken device would and records nothing;
    // otherwise it appends the path.
    void play(const QString &path) override
    {
        if (fails)
            throw std::runtime_error("device busy");
        played << path;
    }
    bool fails = false;
    QStringList played;
};

// Writes a tiny file under the sounds folder and returns its full path; only its existence
// matters, since FakeOutput never reads it, and if the open fails the path is still returned with
// no file behind it.
QString makeSound(const QString &name)
{
    const QString path = kytmisc::DirSounds + kytmisc::PathDelim + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("ID3");
    return path;
}

} // namespace

class TestSoundPlayer : public QObject {
    Q_OBJECT
private slots:
    // Checks that TFormSound fills SoundFiles from DirSounds when constructed: entries are empty
    // before and all filled after, two entries share a file, one is a fixed absolute path outside
    // the folder, and changing DirSounds afterwards leaves the table as it was.
    void tableIsBuiltFromTheSoundsFolderAtCreation()
    {
        testsupport::ToolkitFixture app;
        // Read before any form exists, so an entry left filled by an earlier construction would
        // fail here.
        QVERIFY(SoundFiles[sound_newnuv].isEmpty());
        const QString folder = kytmisc::DirSounds;
        TFormSound form;
        QCOMPARE(SoundFiles[sound_newnuv], folder + QStringLiteral("/new park.mp3"));
        QCOMPARE(SoundFiles[Sound_Connected], folder + QStringLiteral("/connected.mp3"));
        QCOMPARE(SoundFiles[Sound_start_up], folder + QStringLiteral("/lan-link.mp3"));
        QCOMPARE(SoundFiles[Sound_alarm_Call], folder + QStringLiteral("/alarmcall.mp3"));
        QCOMPARE(SoundFiles[Sound_70cM], folder + QStringLiteral("/70cM.mp3"));
        QCOMPARE(SoundFiles[Sound_DX_Alert], SoundFiles[Sound_Alert_Call]);
        QCOMPARE(SoundFiles[Sound_contestlog], QStringLiteral("c:\\Windows\\Media\\Ding.wav"));
        for (const QString &entry : SoundFiles)
            QVERIFY(!entry.isEmpty());
        // A sounds folder read later does not change the table.
        kytmisc::DirSounds = QStringLiteral("/elsewhere");
        QCOMPARE(SoundFiles[sound_newnuv], folder + QStringLiteral("/new park.mp3"));
        // Building the table does not switch sounds on.
        QVERIFY(!Flag_sound);
    }

    // Rows combine the three playing calls with sounds on or off, the file there or not, and a
    // working or failing device, and give what is played, the box shown and Flag_sound afterwards.
    void alertOutcomes_data()
    {
        QTest::addColumn<QString>("call"); // PlaySoundFile, Playsound or TrytoPlaySoundFile
        QTest::addColumn<bool>("soundOn");
        QTest::addColumn<bool>("fileThere");
        QTest::addColumn<bool>("deviceFails");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("played");
        QTest::addColumn<bool>("soundOnAfter");

        QTest::newRow("off: silent") << "PlaySoundFile" << false << true << false << "" << "" << false << false;
        QTest::newRow("off: silent even without file")
            << "PlaySoundFile" << false << false << false << "" << "" << false << false;
        QTest::newRow("on: plays") << "PlaySoundFile" << true << true << false << "" << "" << true << true;
        // A missing file shows a box but leaves sounds on, while a failing device also turns
        // Flag_sound off.
        QTest::newRow("on: missing file") << "PlaySoundFile" << true << false << false << "Sorry"
                                          << "Sound file does not exits" << false << true;
        QTest::newRow("on: device fails") << "PlaySoundFile" << true << true << true << "Sound card problem"
                                          << "Sound card problem" << false << false;
        QTest::newRow("entry: plays") << "Playsound" << true << true << false << "" << "" << true << true;
        // Playsound names the entry by its number in the message, here 45 for sound_newnuv.
        QTest::newRow("entry: missing") << "Playsound" << true << false << false << "KYT Log error"
                                        << "Sound File 45 does not exist" << false << true;
        QTest::newRow("entry: off") << "Playsound" << false << false << false << "" << "" << false << false;
        // Unlike PlaySoundFile, TrytoPlaySoundFile shows a box when sounds are off.
        QTest::newRow("try: off") << "TrytoPlaySoundFile" << false << true << false << "Sorry"
                                  << "Sounds are Inhibited" << false << false;
        QTest::newRow("try: on") << "TrytoPlaySoundFile" << true << true << false << "" << "" << true << true;
    }

    void alertOutcomes()
    {
        QFETCH(QString, call);
        QFETCH(bool, soundOn);
        QFETCH(bool, fileThere);
        QFETCH(bool, deviceFails);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(bool, played);
        QFETCH(bool, soundOnAfter);

        testsupport::ToolkitFixture app;
        TFormSound form;
        FakeOutput out;
        out.fails = deviceFails;
        // The path comes from the table whether or not the file is made, so with fileThere false
        // the same path is asked for but is absent.
        const QString path = SoundFiles[sound_newnuv];
        if (fileThere)
            makeSound(QStringLiteral("new park.mp3"));
        Flag_sound = soundOn;
        testsupport::ModalAnswerer answer;

        if (call == QLatin1String("PlaySoundFile"))
            form.PlaySoundFile(path);
        else if (call == QLatin1String("Playsound"))
            form.Playsound(sound_newnuv);
        else
            form.TrytoPlaySoundFile(path);

        QCOMPARE(out.played, played ? QStringList{path} : QStringList{});
        QCOMPARE(Flag_sound, soundOnAfter);
        if (title.isEmpty()) {
            QCOMPARE(answer.count(), 0);
        } else {
            QCOMPARE(answer.count(), 1);
            QCOMPARE(answer.last().title, title);
            QCOMPARE(answer.last().text, text);
            QCOMPARE(answer.last().fieldColor, kytmisc::clError);
            QVERIFY(!answer.last().fieldEnabled);
        }
    }

    // Checks that a failure reported after play has returned, through platform::reportSoundError,
    // turns sounds off with one box, that later alerts are skipped, that a repeat report adds
    // nothing, and that switching sounds on again resumes playing.
    void deviceFailureSilencesTheNextAlerts()
    {
        testsupport::ToolkitFixture app;
        TFormSound form;
        FakeOutput out;
        const QString first = makeSound(QStringLiteral("a.mp3"));
        const QString second = makeSound(QStringLiteral("b.mp3"));
        Flag_sound = true;
        testsupport::ModalAnswerer answer;

        form.PlaySoundFile(first);
        form.PlaySoundFile(second); // the output replaces the first with the second
        QCOMPARE(out.played, (QStringList{first, second}));

        // The device fails while the sound plays.
        platform::reportSoundError(QStringLiteral("Audio device lost"));
        QCOMPARE(answer.count(), 1);
        QCOMPARE(answer.last().title, QStringLiteral("Sound card problem"));
        QVERIFY(!Flag_sound);
        form.PlaySoundFile(first);
        // Sounds are off now, so nothing new reaches the output and no box is added.
        QCOMPARE(out.played.size(), 2);
        QCOMPARE(answer.count(), 1);
        // A late report of the same failure shows no second box.
        platform::reportSoundError(QStringLiteral("Audio device lost"));
        QCOMPARE(answer.count(), 1);

        Flag_sound = true; // the operator switches sounds on again
        form.PlaySoundFile(first);
        // The third play shows the output is used again as soon as Flag_sound is true.
        QCOMPARE(out.played.size(), 3);
    }

    void entryOutsideTheTableIsNotPlayed()
    {
        testsupport::ToolkitFixture app;
        TFormSound form;
        FakeOutput out;
        Flag_sound = true;
        testsupport::ModalAnswerer answer;
        // Entries -1 and kSoundCount are both ignored quietly, with nothing played and no box,
        // even though sounds are on.
        form.Playsound(-1);
        form.Playsound(kSoundCount);
        QCOMPARE(out.played.size(), 0);
        QCOMPARE(answer.count(), 0);
    }
};

KYT_TEST_MAIN(TestSoundPlayer)
#include "tst_soundplayer.moc"
