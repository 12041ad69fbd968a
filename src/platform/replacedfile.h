#pragma once
// Replacing a file with a new one (a QSaveFile's temporary renamed over it, then the folder synced,
// so that a power cut cannot bring the old file back): a read-only file is left alone, the new
// file keeps the old one's owner and group where the process may give them, and a failure leaves
// the old file as it was. A link is followed to the file it names, which is replaced in its place;
// what is not an ordinary file (a device, FIFO, socket or folder) is never replaced. All of this
// holds also for a process that the file system would let do otherwise (one run by root). Every
// save of a whole file goes through here.

#include <QFileDevice>
#include <QString>

#include <optional>

class QByteArray;

namespace platform {

struct ReplacedFile {
    enum Failure {
        None,
        Create, // nothing was written: the file is read-only, not an ordinary file, behind a loop of
                // links, or cannot be made
        Write,  // the bytes did not all reach the disk (a full disk, a size limit) or the rename failed
    };
    Failure failure = None;
    // Why it failed, for the operator: the system's own words where the system refused.
    QString error;

    explicit operator bool() const { return failure == None; }
};

// Replaces the file at path by the bytes (creates it when it does not exist). permissions, when
// given, are the new file's mode, set before any byte is written.
ReplacedFile replaceFile(const QString &path, const QByteArray &bytes,
                         std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// True when nothing stands at path yet and a save there would create the file: no link stands
// there either, or the links there, followed as a save follows them, lead to where nothing stands
// in a folder that is there. A link whose target's folder is not there is no file to create.
bool isFileToCreate(const QString &path);

// The refusal of what stands at path when it is there but is not an ordinary file (links
// followed), naming what it is: "It is a FIFO, not an ordinary file." Empty for an ordinary file
// and for a path where nothing stands. Loads and saves give the same words.
QString notOrdinaryFileReason(const QString &path);
#ifdef Q_OS_UNIX
// The same for a file's mode as stat gives it (an open file's, say): empty for an ordinary file.
QString notOrdinaryFileReason(unsigned mode);
#endif

} // namespace platform
