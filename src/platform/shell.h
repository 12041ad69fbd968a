#pragma once
// The shell runner: opens a web address in the desktop's default browser, a file in the desktop's
// default application for it (its text editor for text files), or starts a program. It answers with
// the result codes of the classic desktop shell: above 32 is success, 2 means the file was not
// found, 31 that no application is associated with it. Tests replace the runner, so no browser or
// editor ever starts during a test.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace platform {

constexpr int kShellOk = 33;
constexpr int kShellFileNotFound = 2;
constexpr int kShellNoAssociation = 31;

// What the real runner does with a request, decided without starting anything.
struct ShellRequest {
    enum Kind { OpenUrl, StartProgram, Missing };
    Kind kind = Missing;
    QUrl url;             // OpenUrl: the web address or the file's URL
    QString program;      // StartProgram: the executable
    QStringList arguments; // StartProgram: the parameter text as one argument, when there is one
};

// target is a web address, a file or a program; parameters is its parameter text (often empty).
// The editor path editorAlias with a file as parameter stands for "this file in the text editor".
// Nothing here goes through a command shell: a web address is parsed as a URL (characters that
// cannot stand in one are percent-encoded; "/" and the other characters of calls and references
// stay), and a parameter text reaches a program as one argument.
ShellRequest classifyShellRequest(const QString &target, const QString &parameters, const QString &editorAlias);

// Opens target with parameters through the runner in use; returns the shell result code at once,
// without waiting for what it started.
int shellOpen(const QString &target, const QString &parameters, const QString &editorAlias);

using ShellRunner = std::function<int(const QString &target, const QString &parameters)>;
// Replaces the runner (tests); an empty function restores the real one.
void setShellRunner(ShellRunner runner);

} // namespace platform
