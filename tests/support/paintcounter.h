#pragma once
// Counting a widget's paint events in tests, to show what a change repaints and when.

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace testsupport {

class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace testsupport
