#pragma once
// The file pickers: the save-file and open-file dialogs. Tests replace them so that no file dialog
// opens.

#include <QString>
#include <functional>
#include <memory>

class QFileDialog;
class QWidget;

namespace platform {

struct FileDialogRequest {
    enum Kind { Save, Open };
    Kind kind = Save;  // which picker was asked for
    QString title;
    QString fileName;  // proposed name
    QString directory; // start folder; empty for the current one
    QString filter;    // "Name|pattern|Name|pattern..."
    int filterIndex = 1; // 1 for the first filter; 0 also means the first
};
using SaveDialogRequest = FileDialogRequest;
using FileChooser = std::function<QString(const FileDialogRequest &)>;

// The chosen file's path, or an empty text when the operator cancelled. Neither dialog adds an
// extension, and the save dialog does not ask before an existing file is replaced.
QString chooseSaveFile(const FileDialogRequest &request);
QString chooseOpenFile(const FileDialogRequest &request);

// The save dialog that chooseSaveFile shows for the request, not yet shown: the request's filters
// with its filter selected, its start folder, and the proposed name exactly as proposed. Selecting
// a filter rewrites the extension of the name in the dialog (a filter "*.*" would make "x.txt"
// into "x.*"), which is what the operator's own pick of a filter should do, not the dialog's
// opening.
std::unique_ptr<QFileDialog> makeSaveDialog(const FileDialogRequest &request, QWidget *parent = nullptr);

// Replace the dialogs (tests); an empty function restores the real one.
void setSaveFileChooser(FileChooser chooser);
void setOpenFileChooser(FileChooser chooser);
// Replaces both with one chooser; the request's kind tells which one was asked for.
void setFileChooser(const FileChooser &chooser);

// A window's file dialog that keeps its filter list; each command sets title, file name, start
// folder and filter index before it runs it.
class FileDialog {
public:
    FileDialog(FileDialogRequest::Kind kind, const QString &filter);

    QString title;
    QString fileName;   // the proposed name before execute(), the chosen path after OK
    QString initialDir;
    int filterIndex = 1;

    // True when the operator chose a file (its path is then in fileName).
    bool execute();
    // Sets title, proposed name, start folder and filter index, then runs the dialog: the chosen
    // path, or an empty text when the operator cancelled.
    QString choose(const QString &title, const QString &name, const QString &folder, int index);

private:
    FileDialogRequest::Kind m_kind;
    QString m_filter;
};

} // namespace platform
