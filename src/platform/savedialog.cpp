#include "savedialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace platform {

namespace {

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
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '))
                + QLatin1Char(')');
    return out;
}

QString startPath(const FileDialogRequest &request)
{
    return request.directory.isEmpty() ? request.fileName : QDir(request.directory).filePath(request.fileName);
}

} // namespace

QString chooseSaveFile(const FileDialogRequest &request)
{
    if (saveChooser())
        return saveChooser()(request);
    const QStringList filters = qtFilters(request.filter);
    QString selected = filters.value(request.filterIndex - 1);
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), request.title, startPath(request),
                                        filters.join(QStringLiteral(";;")), &selected,
                                        QFileDialog::DontConfirmOverwrite);
}

QString chooseOpenFile(const FileDialogRequest &request)
{
    if (openChooser())
        return openChooser()(request);
    const QStringList filters = qtFilters(request.filter);
    QString selected = filters.value(request.filterIndex - 1);
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), request.title, startPath(request),
                                        filters.join(QStringLiteral(";;")), &selected);
}

void setSaveFileChooser(FileChooser fn)
{
    saveChooser() = std::move(fn);
}

void setOpenFileChooser(FileChooser fn)
{
    openChooser() = std::move(fn);
}

} // namespace platform
