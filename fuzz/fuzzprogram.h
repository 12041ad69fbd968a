#pragma once
// Set-up shared by the fuzz targets: the application object and, for the targets that feed the main
// window, the program's windows as the tests create them. Nothing reaches the network: services are
// refused and every sibling port points at a socket of our own that nobody reads.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzzprogram {

// The application object with error boxes dropped instead of shown; created once.
void startApplication();
// startApplication() plus the units and the windows, created once.
void startProgram();

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// A scratch file for targets that read files; the same path on every call.
QString scratchFile(const QString &name);

// Writes every value of the ini file back exactly as it reads, as the program does at its end with
// settings nobody changed, and aborts unless the file then holds the same bytes: a line whose
// value reads as the value written is never rewritten, however its value was quoted or cut.
void checkWritingBackWhatWasReadKeepsTheFile(const QString &path);

} // namespace fuzzprogram
