#pragma once
// A private-profile style ini file: "[Section]" lines, each followed by "key=value" lines.
// Section and key names are compared without regard to case or surrounding blanks. Every read and
// every write goes to the file itself (nothing is cached): opening only records the name, a
// missing file reads as empty, and a write replaces the key's line, adds a missing key at the end
// of its section or a missing section at the end of the file, and leaves every other line as it
// was. A write replaces the whole file safely (temp file, flushed and checked, then renamed), and
// the file is readable by its owner only, as it holds the operator's API key; the new file keeps
// the old one's owner and group, and a read-only file is never replaced.
//
// The file keeps its encoding (see iniencoding.h): UTF-16 (little or big endian) when it begins
// with that byte-order mark, UTF-8 when it begins with the UTF-8 mark; otherwise each line is read
// on its own, as UTF-8 when it is valid UTF-8, else as Latin-1. A file that begins with a UTF-32
// mark is not read. CR LF, LF and CR alone each end a line, as an editor shows them. Lines the
// program does not change keep their bytes and their line ends (in UTF-16 their units, a surrogate
// without its partner or a last odd byte too), and a key whose line reads as the value written
// already is not changed, so a second save of the same writes the same file. The lines a save
// writes are Latin-1 when the file's lines beyond ASCII are all Latin-1 and Latin-1 holds every
// line it writes, else UTF-8; they end the way most of the file's lines end (CR LF for a new
// file). A value never breaks its line: each CR and LF in it is written as a blank.
//
// An update (beginUpdate ... commitUpdate) gathers many writes into one replacement of the file,
// so that a save of many keys is whole or not at all; begun and cancelled, it reads the file once
// for many reads. Inside an update every read and write costs the same however large the file is,
// and the commit writes the file in one pass. The file's bytes are kept once, its lines as
// offsets into them; only the names of sections and of the keys of sections looked into are
// indexed, and only the values read are decoded.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace platform {

class IniFile {
public:
    explicit IniFile(const QString &fileName);
    ~IniFile();
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    QString fileName() const { return m_fileName; }

    // The text after "=" without surrounding blanks and without enclosing quotation marks, at most
    // 2,047 characters; the default when the section or key is missing or the file unreadable.
    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;
    // Decimal, or hexadecimal when longer than two characters and starting with 0x followed by hex
    // digits only; empty text, text that is no integer and values beyond 32 bits give the default.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    // An integer other than 0 is true; anything readInteger would not read gives the default.
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    QStringList readSection(const QString &section) const; // the key names, each once, in file order
    QStringList readSections() const; // the section names, each once, in file order

    // Each write returns false when the file could not be read or written; the file is then as it
    // was. A key's line that reads as the value written already stays as it stands, however its
    // value is written (quoted, a number with leading zeros). A file that exists but cannot be read is never replaced, nor one that the write would
    // make larger than maxFileSize (the next read would refuse it).
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);
    bool writeBool(const QString &section, const QString &key, bool value);

    // Starts gathering writes: reads the file once (false when it exists but cannot be read:
    // unreadable, larger than maxFileSize, in UTF-32, or no file at all but a folder).
    // Until commitUpdate or cancelUpdate, writes change the gathered lines only and cannot fail,
    // and reads see the gathered lines.
    bool beginUpdate();
    // Writes the gathered lines as the new file; false (old file whole) when that fails.
    bool commitUpdate();
    void cancelUpdate();

    // Why the last read or write that failed did so, for the operator ("It is not an ordinary
    // file.", the system's reason, the size bound).
    QString lastError() const { return m_lastError; }

    // A settings file is a few kilobytes; one far larger is no settings file and is not read.
    static constexpr qint64 maxFileSize = 16 * 1024 * 1024;

private:
    class Content;
    std::unique_ptr<Content> load() const;
    bool save(const Content &content);
    bool write(const QString &section, const QString &key, const QString &value, std::optional<int> number);
    std::unique_ptr<Content> current() const;

    QString m_fileName;
    std::unique_ptr<Content> m_update; // the gathered lines while an update runs
    mutable QString m_lastError;
};

// The settings file: the executable's path with its extension replaced by ".ini" (".ini" added
// when it has none). A path set with setSettingsFilePath() takes its place (tests); an empty one
// restores the executable's.
QString settingsFilePath();
void setSettingsFilePath(const QString &path);

} // namespace platform
