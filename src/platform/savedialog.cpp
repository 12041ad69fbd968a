/*
 * Turns a FileDialogRequest into a Qt file dialog, or hands it to a replacement chooser held in a
 * function-local static when one is set. chooseSaveFile and chooseOpenFile copy the request, set
 * its kind, then either call the chooser or show the real dialog. qtFilters, startPath and
 * selectedFilter convert the request's fields into Qt's filter list, start path and preselected
 * filter. FileDialog fills a request from its public fields and, after OK, writes the chosen path
 * back into fileName.
 */
#include "savedialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

#include <algorithm>

namespace platform {

namespace {

// An empty function here means the real dialog is shown.
FileChooser &saveChooser()
{
    static FileChooser fn;
    return fn;
}

FileChooser &openChooser()
{
    static FileChooser fn;
    return fn;
}

// "Name|pattern|Name|pattern" to Qt's "Name (pattern);;Name (pattern)".
QStringList qtFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Stepping by pairs drops a trailing name with no pattern; "Text|*.txt;*.log" gives "Text
    // (*.txt *.log)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '))
                + QLatin1Char(')');
    return out;
}

QString startPath(const FileDialogRequest &request)
{
    // With no directory the proposed name alone is the start path.
    return request.directory.isEmpty() ? request.fileName : QDir(request.directory).filePath(request.fileName);
}

QString selectedFilter(const FileDialogRequest &request)
{
    // Indexes 0 and 1 both pick the first filter; an index past the last filter yields an empty
    // string, so no filter is preselected.
    return qtFilters(request.filter).value(std::max(request.filterIndex, 1) - 1);
}

} // namespace

std::unique_ptr<QFileDialog> makeSaveDialog(const FileDialogRequest &request, QWidget *parent)
{
    auto dialog = std::make_unique<QFileDialog>(parent, request.title, startPath(request),
                                                qtFilters(request.filter).join(QStringLiteral(";;")));
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    if (const QString selected = selectedFilter(request); !selected.isEmpty())
        dialog->selectNameFilter(selected);
    // After the filter: selecting it has put the filter's extension in place of the proposed one.
    dialog->selectFile(startPath(request));
    return dialog;
}

QString chooseSaveFile(const FileDialogRequest &request)
{
    // A copy, so the caller's request keeps its own kind while the chooser sees Save.
    FileDialogRequest r = request;
    r.kind = FileDialogRequest::Save;
    if (saveChooser())
        return saveChooser()(r);
    const std::unique_ptr<QFileDialog> dialog = makeSaveDialog(r, QApplication::activeWindow());
    if (dialog->exec() != QDialog::Accepted)
        return QString();
    // Empty when the dialog returns no file.
    return dialog->selectedFiles().value(0);
}

QString chooseOpenFile(const FileDialogRequest &request)
{
    FileDialogRequest r = request;
    r.kind = FileDialogRequest::Open;
    if (openChooser())
        return openChooser()(r);
    // Passed by address so the open dialog starts with this filter selected.
    QString selected = selectedFilter(r);
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), r.title, startPath(r),
                                        qtFilters(r.filter).join(QStringLiteral(";;")), &selected);
}

void setSaveFileChooser(FileChooser fn)
{
    saveChooser() = std::move(fn);
}

void setOpenFileChooser(FileChooser fn)
{
    openChooser() = std::move(fn);
}

void setFileChooser(const FileChooser &fn)
{
    // The same function serves both kinds and tells them apart by the request's kind.
    saveChooser() = fn;
    openChooser() = fn;
}

FileDialog::FileDialog(FileDialogRequest::Kind kind, const QString &filter) : m_kind(kind), m_filter(filter) {}

bool FileDialog::execute()
{
    FileDialogRequest request;
    request.title = title;
    request.fileName = fileName;
    request.directory = initialDir;
    request.filter = m_filter;
    request.filterIndex = filterIndex;
    const QString chosen =
        m_kind == FileDialogRequest::Open ? chooseOpenFile(request) : chooseSaveFile(request);
    if (chosen.isEmpty())
        return false;
    // Only a chosen path replaces the proposed name; a cancel leaves it as it was.
    fileName = chosen;
    return true;
}

QString FileDialog::choose(const QString &title_, const QString &name, const QString &folder, int index)
{
    title = title_;
    fileName = name;
    initialDir = folder;
    filterIndex = index;
    return execute() ? fileName : QString();
}

} // namespace platform
