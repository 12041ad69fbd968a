#pragma once
// A private-profile style ini file: "[Section]" lines, each followed by "key=value" lines.
// Section and key names are compared without regard to case or surrounding blanks. Every read and
// every write goes to the file itself (nothing is cached): opening only records the name, a
// missing file reads as empty, and a write replaces the key's line, adds a missing key at the end
// of its section or a missing section at the end of the file, and leaves every other line as it
// was. Lines are written with CR LF; a write replaces the whole file safely (temp file, rename).

#include <QString>
#include <QStringList>

namespace platform {

class IniFile {
public:
    explicit IniFile(const QString &fileName) : m_fileName(fileName) {}

    QString fileName() const { return m_fileName; }

    // The text after "=" without surrounding blanks and without enclosing quotation marks, at most
    // 2,047 characters; the default when the section or key is missing.
    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;
    // Decimal, or hexadecimal when longer than two characters and starting with 0x; empty text,
    // text that is no integer and values beyond 32 bits give the default.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    // An integer other than 0 is true; anything readInteger would not read gives the default.
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    QStringList readSection(const QString &section) const; // the key names, in file order

    // Each write returns false when the file could not be written (the file is then unchanged).
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);
    bool writeBool(const QString &section, const QString &key, bool value);

private:
    QStringList readLines() const;
    bool writeLines(const QStringList &lines) const;

    QString m_fileName;
};

// The settings file: the executable's path with its extension replaced by ".ini" (".ini" added
// when it has none). A path set with setSettingsFilePath() takes its place (tests); an empty one
// restores the executable's.
QString settingsFilePath();
void setSettingsFilePath(const QString &path);

} // namespace platform
