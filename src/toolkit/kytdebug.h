#pragma once
// The test and debugging window: a memo for debug lines that the operator can clear and save,
// and a shortcut to the settings dialog, which the window asks for by its settingsRequested signal.

#include <QMainWindow>

#include "savedialog.h"
#include "ui_debug.h"

class QMenu;

namespace kytdebug {

class TFormDebug : public QMainWindow, public Ui::TFormDebug {
    Q_OBJECT
public:
    explicit TFormDebug(QWidget *parent = nullptr);

    QMenu *PopupMenu1;
    QAction *Clear1;
    QAction *Savetofile1;
    platform::FileDialog SaveDialog1;

    // A trace line "source      : hh:mm:ss text" while debug is on; only the text's first line.
    void showdebugline(const QString &source, const QString &text);
    // Adds the line whatever the debug switch says.
    void Addtomemo(const QString &line2add);

    void FormCreate();
    void Hide1Click();
    void Debugsettings1Click();
    void Clear1Click();
    void Savetofile1Click();

signals:
    // "Debug settings" was chosen: whoever owns the settings dialog shows it.
    void settingsRequested();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_memoFontSet = false;
};

extern TFormDebug *FormDebug;

// The line showdebugline adds for a source name and a text at the given time text.
QString debugLine(const QString &source, const QString &text, const QString &time);

} // namespace kytdebug
