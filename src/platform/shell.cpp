#include "shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

namespace platform {

namespace {

ShellRunner &replacement()
{
    static ShellRunner fn;
    return fn;
}

bool isWebAddress(const QString &target)
{
    return target.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || target.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

ShellRequest openFile(const QFileInfo &file)
{
    ShellRequest r;
    r.kind = ShellRequest::OpenUrl;
    r.url = QUrl::fromLocalFile(file.absoluteFilePath());
    return r;
}

} // namespace

ShellRequest classifyShellRequest(const QString &target, const QString &parameters, const QString &editorAlias)
{
    if (isWebAddress(target)) {
        ShellRequest r;
        r.kind = ShellRequest::OpenUrl;
        // Tolerant parsing percent-encodes what cannot stand in an address (blanks, quotes, angle
        // brackets...) and leaves the rest, "/" included, as it is.
        r.url = QUrl(target, QUrl::TolerantMode);
        if (!r.url.isValid())
            r.kind = ShellRequest::Missing;
        return r;
    }

    // The program's editor path names the text editor of another desktop: here the file opens in
    // this desktop's default application for it.
    if (!editorAlias.isEmpty() && target.compare(editorAlias, Qt::CaseInsensitive) == 0) {
        const QFileInfo file(parameters);
        if (parameters.isEmpty() || !file.exists())
            return {};
        return openFile(file);
    }

    const QFileInfo file(target);
    if (target.isEmpty() || !file.exists())
        return {};
    if (file.isFile() && file.isExecutable()) {
        ShellRequest r;
        r.kind = ShellRequest::StartProgram;
        r.program = file.absoluteFilePath();
        if (!parameters.isEmpty())
            r.arguments << parameters;
        return r;
    }
    return openFile(file);
}

int shellOpen(const QString &target, const QString &parameters, const QString &editorAlias)
{
    if (replacement())
        return replacement()(target, parameters);

    const ShellRequest r = classifyShellRequest(target, parameters, editorAlias);
    switch (r.kind) {
    case ShellRequest::Missing:
        return kShellFileNotFound;
    case ShellRequest::OpenUrl:
        return QDesktopServices::openUrl(r.url) ? kShellOk : kShellNoAssociation;
    case ShellRequest::StartProgram:
        // 11: the file is there but does not start as a program.
        return QProcess::startDetached(r.program, r.arguments) ? kShellOk : 11;
    }
    return kShellFileNotFound;
}

void setShellRunner(ShellRunner runner)
{
    replacement() = std::move(runner);
}

} // namespace platform
