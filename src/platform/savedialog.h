#pragma once
// The file pickers: the save-file and open-file dialogs. Tests replace them so that no file dialog
// opens.

#include <QString>
#include <functional>

namespace platform {

struct FileDialogRequest {
    QString title;
    QString fileName;  // proposed name
    QString directory; // start folder; empty for the current one
    QString filter;    // "Name|pattern|Name|pattern..."
    int filterIndex = 1; // 1 for the first filter
};
using SaveDialogRequest = FileDialogRequest;
using FileChooser = std::function<QString(const FileDialogRequest &)>;

// The chosen file's path, or an empty text when the operator cancelled. Neither dialog adds an
// extension, and the save dialog does not ask before an existing file is replaced.
QString chooseSaveFile(const FileDialogRequest &request);
QString chooseOpenFile(const FileDialogRequest &request);

// Replace the dialogs (tests); an empty function restores the real one.
void setSaveFileChooser(FileChooser chooser);
void setOpenFileChooser(FileChooser chooser);

} // namespace platform
