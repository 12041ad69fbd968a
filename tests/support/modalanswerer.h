#pragma once
// Answers modal boxes for tests: waits for the next modal window, records its title and text and
// presses the chosen button, so that no test hangs on a box.

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>

namespace testsupport {

struct SeenBox {
    QString title;
    QString text;       // the message box's text, or the message box field's text
    bool fieldEnabled = false;
    Qt::Alignment fieldAlignment;
    quint32 fieldColor = 0;
};

class ModalAnswerer : public QObject {
    Q_OBJECT
public:
    enum Button { Ok, Cancel, CloseBox };

    // Answers every modal box that opens while this object lives with the given button.
    explicit ModalAnswerer(Button button = Ok, QObject *parent = nullptr);
    ~ModalAnswerer() override;

    void setButton(Button b) { m_button = b; }
    // Text typed into the message box field before the button is pressed (edit mode only).
    void setTypedText(const QString &text) { m_typed = text; m_type = true; }
    // Runs once a box is found, before it is answered (for example to call AskQuestion again).
    void setOnShown(std::function<void()> fn) { m_onShown = std::move(fn); }

    const QVector<SeenBox> &seen() const { return m_seen; }
    int count() const { return int(m_seen.size()); }
    SeenBox last() const { return m_seen.isEmpty() ? SeenBox{} : m_seen.last(); }
    void clear() { m_seen.clear(); }

private:
    void poll();

    Button m_button;
    QString m_typed;
    bool m_type = false;
    std::function<void()> m_onShown;
    QTimer m_timer;
    QVector<SeenBox> m_seen;
};

// Closes a modal box that nobody answered within three seconds, so no test hangs, and fails the test
// function that left it open with a warning that names the box's title and text.
void installModalWatchdog();

// Error boxes of the application object, recorded instead of shown.
QStringList &errorBoxes();

} // namespace testsupport
