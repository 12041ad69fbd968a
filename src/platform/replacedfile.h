#pragma once
// Replacing a file the operator owns with a new one (a QSaveFile's temporary renamed over it): a
// read-only file is left alone, the new file keeps the old one's owner and group, and a failure
// leaves the old file as it was. All of this holds also for a process that the file system would
// let do otherwise (one run by root). Every save of a whole file goes through here.

#include <QFileDevice>
#include <QString>

#include <optional>

class QByteArray;

namespace platform {

struct ReplacedFile {
    enum Failure {
        None,
        Create, // nothing was written: the file is read-only, or no replacement could be made as its owner's
        Write,  // the bytes did not all reach the disk (a full disk, a size limit); nothing was replaced
    };
    Failure failure = None;
    QString error; // the reason, for the operator

    explicit operator bool() const { return failure == None; }
};

// Replaces the file at path by the bytes (creates it when it does not exist). permissions, when
// given, are the new file's mode, set before any byte is written.
ReplacedFile replaceFile(const QString &path, const QByteArray &bytes,
                         std::optional<QFileDevice::Permissions> permissions = std::nullopt);

} // namespace platform
