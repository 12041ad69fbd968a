#include "widgets.h"

#include "application.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

void ClickEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void ClickGroupBox::mousePressEvent(QMouseEvent *event)
{
    QGroupBox::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

namespace {

class DoubleClickFilter : public QObject {
public:
    DoubleClickFilter(QWidget *widget, std::function<void()> fn) : QObject(widget), m_fn(std::move(fn)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            runGuarded(m_fn);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_fn;
};

} // namespace

namespace {

class MenuItem : public QAction {
public:
    using QAction::QAction;
    // The menu holding the item listens to it too; only connections made after that count.
    void markMenuConnections() { m_menuConnections = connections(); }
    bool hasCommand() const { return connections() > m_menuConnections; }

private:
    int connections() const { return receivers(SIGNAL(triggered(bool))); }
    int m_menuConnections = 0;
};

} // namespace

QAction *addNamedAction(QMenu *menu, const QString &caption, const char *name)
{
    auto *a = new MenuItem(caption, menu);
    a->setObjectName(QString::fromLatin1(name));
    menu->addAction(a);
    a->markMenuConnections();
    return a;
}

bool hasCommand(const QAction *item)
{
    const auto *m = dynamic_cast<const MenuItem *>(item);
    return !m || m->hasCommand();
}

void setLiteralCaption(QAction *item, const QString &caption)
{
    item->setText(QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

QMenu *addNamedMenu(QMenu *menu, const QString &caption, const char *name)
{
    QMenu *sub = menu->addMenu(caption);
    sub->setObjectName(QString::fromLatin1(name));
    return sub;
}

void onDoubleClick(QWidget *widget, std::function<void()> fn)
{
    widget->installEventFilter(new DoubleClickFilter(widget, std::move(fn)));
}

RadioGroup::RadioGroup(QWidget *parent) : QGroupBox(parent), m_buttons(new QButtonGroup(this))
{
    m_buttons->setExclusive(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(0);
    platform::connectGuarded(m_buttons, &QButtonGroup::idClicked, this, &RadioGroup::choose);
}

void RadioGroup::setItems(const QStringList &items)
{
    const auto old = m_buttons->buttons();
    for (QAbstractButton *b : old) {
        m_buttons->removeButton(b);
        delete b;
    }
    m_index = -1;
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], this);
        b->setObjectName(objectName() + QStringLiteral("_item%1").arg(i));
        m_buttons->addButton(b, i);
        layout()->addWidget(b);
    }
}

QStringList RadioGroup::items() const
{
    QStringList out;
    for (int i = 0; i < m_buttons->buttons().size(); ++i)
        out << m_buttons->button(i)->text();
    return out;
}

void RadioGroup::setItemIndex(int index)
{
    if (index < -1 || index >= m_buttons->buttons().size())
        index = -1;
    if (index == m_index)
        return;
    if (index >= 0) {
        m_buttons->button(index)->setChecked(true);
    } else if (m_buttons->checkedButton()) {
        m_buttons->setExclusive(false);
        m_buttons->checkedButton()->setChecked(false);
        m_buttons->setExclusive(true);
    }
    m_index = index;
    emit clicked();
}

void RadioGroup::choose(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    emit clicked();
}

void makeTypedTextOnly(QComboBox *combo)
{
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    // The combo picks a matching item when its field's editing finishes; typing must not.
    if (QLineEdit *field = combo->lineEdit())
        QObject::disconnect(field, &QLineEdit::editingFinished, combo, nullptr);
}

SpinEdit::SpinEdit(QWidget *parent) : QAbstractSpinBox(parent)
{
    lineEdit()->setText(QStringLiteral("0"));
    lineEdit()->installEventFilter(this);
    platform::connectGuarded(lineEdit(), &QLineEdit::textChanged, this, [this] { emit changed(); });
    // A typed number outside the range is brought into it when the box is left.
    platform::connectGuarded(this, &QAbstractSpinBox::editingFinished, this, [this] {
        bool ok = false;
        const long long typed = lineEdit()->text().toLongLong(&ok);
        if (ok && clamp(typed) != typed)
            setValue(clamp(typed));
    });
}

int SpinEdit::clamp(long long value) const
{
    return int(std::clamp<long long>(value, m_min, m_max));
}

int SpinEdit::value() const
{
    // A typed number stays as typed until the box is left; a text that is no number (also one
    // beyond the integer range) reads as the lowest value.
    bool ok = false;
    const int typed = lineEdit()->text().toInt(&ok);
    return ok ? typed : m_min;
}

void SpinEdit::setValue(int value)
{
    const QString text = QString::number(clamp(value));
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
}

void SpinEdit::stepBy(int steps)
{
    setValue(clamp(static_cast<long long>(value()) + static_cast<long long>(steps) * m_step));
}

QValidator::State SpinEdit::validate(QString &input, int &) const
{
    // Up to ten digits with an optional sign, or nothing: a text that is no number reads as the
    // lowest value. Checked by hand: a pattern here would load the regular-expression engine for
    // this one edit.
    const qsizetype digitsFrom = (input.startsWith(u'+') || input.startsWith(u'-')) ? 1 : 0;
    if (input.size() - digitsFrom > 10)
        return QValidator::Invalid;
    for (qsizetype i = digitsFrom; i < input.size(); ++i)
        if (input.at(i) < u'0' || input.at(i) > u'9')
            return QValidator::Invalid;
    return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    StepEnabled e = StepNone;
    if (value() < m_max)
        e |= StepUpEnabled;
    if (value() > m_min)
        e |= StepDownEnabled;
    return e;
}

bool SpinEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        emit clicked();
    return QAbstractSpinBox::eventFilter(watched, event);
}

namespace {

// Turns the letters of what reaches the edit from the keyboard (typed, composed or pasted) into
// capitals before the edit takes them, so the rest of the text stays as it is and the edit's
// signals see the capitals only.
class UpperCaseTyping : public QObject {
public:
    explicit UpperCaseTyping(QLineEdit *edit) : QObject(edit), m_edit(edit) { edit->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_edit)
            return false;
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key == QKeySequence::Paste) {
                if (!m_edit->isReadOnly())
                    m_edit->insert(QGuiApplication::clipboard()->text().toUpper());
                return true;
            }
            const QString upper = key->text().toUpper();
            if (upper == key->text())
                return false;
            QKeyEvent typed(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                            key->nativeVirtualKey(), key->nativeModifiers(), upper, key->isAutoRepeat(),
                            key->count());
            QCoreApplication::sendEvent(m_edit, &typed);
            event->setAccepted(typed.isAccepted());
            return true;
        }
        if (event->type() == QEvent::InputMethod) {
            auto *im = static_cast<QInputMethodEvent *>(event);
            const QString upper = im->commitString().toUpper();
            if (upper == im->commitString())
                return false;
            QInputMethodEvent composed(im->preeditString(), im->attributes());
            composed.setCommitString(upper, im->replacementStart(), im->replacementLength());
            QCoreApplication::sendEvent(m_edit, &composed);
            return true;
        }
        return false;
    }

private:
    QLineEdit *m_edit;
};

} // namespace

void makeUpperCaseOnly(QLineEdit *edit)
{
    new UpperCaseTyping(edit);
}

void clearFocusedControl(QWidget *window)
{
    if (QWidget *focused = window->focusWidget(); focused && focused != window)
        focused->clearFocus();
    // Without a focus widget of its own the platform would hand the focus to the first control
    // right after the activation.
    window->setFocus(Qt::ActiveWindowFocusReason);
}

QStringList memoLines(const QPlainTextEdit *memo)
{
    const QString text = memo->toPlainText();
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

void setMemoLines(QPlainTextEdit *memo, const QStringList &lines)
{
    memo->setPlainText(lines.join(QLatin1Char('\n')));
}

} // namespace platform
