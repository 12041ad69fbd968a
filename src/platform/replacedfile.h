#pragma once
// Rules for replacing a file the operator owns with a new one (a QSaveFile's temporary renamed
// over it): a read-only file is left alone, and the new file keeps the old one's owner and group.
// Both hold also for a process that the file system would let do otherwise (one run by root).

#include <QString>

class QByteArray;
class QFileDevice;

namespace platform {

// True when the file exists and its mode lets its owner not write it.
bool isReadOnlyFile(const QString &path);

// Gives the open replacement the owner and group of the file it is to replace (nothing to do when
// that file does not exist yet). False when the owner cannot be kept: the replacement would take
// the file away from its owner. A group that cannot be kept is let go.
bool keepOwner(QFileDevice &replacement, const QString &replaced);

// Writes the bytes into the open replacement and on to the file system: false when some did not
// get there (a full disk, a size limit). A commit alone would not tell, and would put the part
// that got there in the old file's place.
bool writeAll(QFileDevice &replacement, const QByteArray &bytes);

} // namespace platform
