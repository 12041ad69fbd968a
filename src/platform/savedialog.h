#pragma once
// The save-file picker. Tests replace it so that no file dialog opens.

#include <QString>
#include <functional>

namespace platform {

struct SaveDialogRequest {
    QString title;
    QString fileName;  // proposed name
    QString directory; // start folder; empty for the current one
    QString filter;    // "Name|pattern|Name|pattern..."
    int filterIndex = 1; // 1 for the first filter
};

// The chosen file's path, or an empty text when the operator cancelled.
QString chooseSaveFile(const SaveDialogRequest &request);
void setSaveFileChooser(std::function<QString(const SaveDialogRequest &)> chooser);

} // namespace platform
