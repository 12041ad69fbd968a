#pragma once
// Small controls the windows' layouts need beyond Qt's stock widgets.

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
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

// An editable combo whose typed text stays text: Enter or leaving the field neither adds it to the
// list nor picks an item that matches it; only a choice from the list picks an item.
void makeTypedTextOnly(QComboBox *combo);

// A menu item or submenu with its given name as object name, appended to the menu.
QAction *addNamedAction(QMenu *menu, const QString &caption, const char *name);
QMenu *addNamedMenu(QMenu *menu, const QString &caption, const char *name);
// Whether a command is connected to an item made by addNamedAction (always true for other items).
bool hasCommand(const QAction *item);

// Runs fn (guarded) when the widget is double-clicked with the left button.
void onDoubleClick(QWidget *widget, std::function<void()> fn);

// An edit that takes upper case only: typed letters become capitals where they stand.
void makeUpperCaseOnly(QLineEdit *edit);

} // namespace platform
