#include "savedialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace platform {

namespace {

std::function<QString(const SaveDialogRequest &)> &chooser()
{
    static std::function<QString(const SaveDialogRequest &)> fn;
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

} // namespace

QString chooseSaveFile(const SaveDialogRequest &request)
{
    if (chooser())
        return chooser()(request);
    const QStringList filters = qtFilters(request.filter);
    QString selected = filters.value(request.filterIndex - 1);
    const QString start = request.directory.isEmpty() ? request.fileName
                                                      : QDir(request.directory).filePath(request.fileName);
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), request.title, start,
                                        filters.join(QStringLiteral(";;")), &selected,
                                        QFileDialog::DontConfirmOverwrite);
}

void setSaveFileChooser(std::function<QString(const SaveDialogRequest &)> fn)
{
    chooser() = std::move(fn);
}

} // namespace platform
