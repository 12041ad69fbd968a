#pragma once
// The program's one modal message box: errors, notices and yes-or-no questions.

#include "colors.h"

#include <QDialog>
#include <QPixmap>

#include "ui_userdialog.h"

namespace kytdialog {

class TFormUserdialog : public QDialog, public Ui::TFormUserdialog {
    Q_OBJECT
public:
    explicit TFormUserdialog(QWidget *parent = nullptr);

    void FormCreate();

    // The lines of a notice after its first, shown below the field: the field holds one line. Hidden
    // when a notice has one line only.
    QLabel *LabelReason = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void FormActivate();
};

extern TFormUserdialog *FormUserdialog;

// The decorative picture (222 by 285 pixels) at the top of the box; the about box shows it too.
QPixmap decorativePicture();
extern QString Answer2quesrion;

// Creates the box (the main block does this once, after the main window and the sound form) and
// shows the folder reports that start-up could not show yet.
void createForm(QWidget *mainWindow);

// Shows the box modally; with edit mode off, the lines of prompt after its first (the reason for an
// error) show below the field. True only when it was closed with "OK (Yes)". A call made while the box
// is already showing returns false at once.
bool AskQuestion(const QString &Question, const QString &prompt, bool FEnable, platform::TColor Fcolour);

} // namespace kytdialog
