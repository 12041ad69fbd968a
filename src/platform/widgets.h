#pragma once
// Small controls the windows' layouts need beyond Qt's stock widgets.

#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStringList>
#include <functional>

namespace platform {

// A single-line edit that reports a mouse click (countdown displays, the debug switch, lamps).
class ClickEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
signals:
    void clicked();
protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// A group box that reports a click on its frame.
class ClickGroupBox : public QGroupBox {
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;
signals:
    void clicked();
protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// A captioned group of radio buttons with an item index (-1 for none). Setting the index from code
// reports a click like the operator's choice does, and only when the index really changes.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget *parent = nullptr);

    void setItems(const QStringList &items);
    QStringList items() const;
    int itemIndex() const { return m_index; }
    void setItemIndex(int index);

signals:
    void clicked();

private:
    void choose(int index);

    QButtonGroup *m_buttons;
    int m_index = -1;
};

// A whole-number spin box whose every change of text is a change: value() reads the text as a
// number, a text that is no whole number as the lowest value. setValue() brings a number into the
// range and reports a change only when the text changes; a typed number outside the range is
// brought to the nearest bound when the box is left. A mouse
// click into the text field (not on the arrows) is reported as clicked().
class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget *parent = nullptr);

    int value() const;
    void setValue(int value);
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    void setMinimum(int value) { m_min = value; }
    void setMaximum(int value) { m_max = value; }
    void setSingleStep(int value) { m_step = value; }

    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &pos) const override;

signals:
    void changed();
    void clicked();

protected:
    StepEnabled stepEnabled() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int clamp(long long value) const;

    int m_min = 0;
    int m_max = 99;
    int m_step = 1;
};

// An editable combo whose typed text stays text: Enter or leaving the field neither adds it to the
// list nor picks an item that matches it; only a choice from the list picks an item.
void makeTypedTextOnly(QComboBox *combo);

// A menu item or submenu with its given name as object name, appended to the menu.
QAction *addNamedAction(QMenu *menu, const QString &caption, const char *name);
QMenu *addNamedMenu(QMenu *menu, const QString &caption, const char *name);
// Whether a command is connected to an item made by addNamedAction (always true for other items).
bool hasCommand(const QAction *item);
// Sets the caption of a menu item that holds outside data (a call, a reference): each "&" is
// doubled, so the menu shows it as it stands instead of taking it as a shortcut key's mark.
void setLiteralCaption(QAction *item, const QString &caption);

// Runs fn (guarded) when the widget is double-clicked with the left button.
void onDoubleClick(QWidget *widget, std::function<void()> fn);

// An edit that takes upper case only: letters typed or pasted become capitals; text set by the
// program stays as it is.
void makeUpperCaseOnly(QLineEdit *edit);

// Takes the keyboard focus from every control of the window: the window itself holds it, so no
// key press reaches a control until the operator picks one.
void clearFocusedControl(QWidget *window);

// A memo's lines as the memo shows them (none for an empty memo), and the memo's text set from lines.
QStringList memoLines(const QPlainTextEdit *memo);
void setMemoLines(QPlainTextEdit *memo, const QStringList &lines);

} // namespace platform
