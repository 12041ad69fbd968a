#include "soundoutput.h"

#include "application.h"
#include "soundmodule/soundmodule.h"

#include <QCoreApplication>
#include <QLibrary>
#include <stdexcept>

namespace platform {

namespace {

std::function<void(const QString &)> &errorHandler()
{
    static std::function<void(const QString &)> fn;
    return fn;
}

QStringList &moduleFoldersOverride()
{
    static QStringList folders;
    return folders;
}

// Beside the program only: a copied program must not load whatever stands where it was built.
QStringList moduleFolders()
{
    if (!moduleFoldersOverride().isEmpty())
        return moduleFoldersOverride();
    return {QCoreApplication::applicationDirPath()};
}

// Reaches the program's error handler from the module; whatever the handler raises stays here.
void reportFromModule(const QString &message)
{
    runGuarded([&] { reportSoundError(message); });
}

// The real output: the module's, loaded when the first sound plays. A module that cannot be loaded
// fails that sound (and the next one tries again).
class ModuleSoundOutput : public SoundOutput {
public:
    void play(const QString &path) override { module().play(path); }
    bool loaded() const { return m_output != nullptr; }

private:
    SoundOutput &module()
    {
        if (m_output)
            return *m_output;
        QStringList reasons;
        for (const QString &folder : moduleFolders()) {
            QLibrary library(folder + QStringLiteral("/KYTNuvSound"));
            // Stays loaded to the end: the module's player lives as long as the application.
            const auto entry = reinterpret_cast<SoundModuleEntry>(library.resolve(kSoundModuleEntry));
            if (entry) {
                m_output = entry(&reportFromModule);
                if (m_output)
                    return *m_output;
            }
            reasons << library.errorString();
        }
        const QString message = QStringLiteral("The sound module could not be loaded: ") + reasons.join(QStringLiteral("; "));
        qWarning("%s", qUtf8Printable(message));
        throw std::runtime_error(message.toStdString());
    }

    SoundOutput *m_output = nullptr;
};

ModuleSoundOutput &moduleOutput()
{
    static ModuleSoundOutput real;
    return real;
}

SoundOutput *&replacement()
{
    static SoundOutput *out = nullptr;
    return out;
}

} // namespace

SoundOutput &soundOutput()
{
    if (replacement())
        return *replacement();
    return moduleOutput();
}

void setSoundOutput(SoundOutput *output)
{
    replacement() = output;
}

bool soundModuleLoaded()
{
    return moduleOutput().loaded();
}

void setSoundModuleFolders(const QStringList &folders)
{
    moduleFoldersOverride() = folders;
}

void setSoundErrorHandler(std::function<void(const QString &)> handler)
{
    errorHandler() = std::move(handler);
}

void reportSoundError(const QString &message)
{
    if (errorHandler())
        errorHandler()(message);
}

} // namespace platform
