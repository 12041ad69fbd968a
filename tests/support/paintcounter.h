#pragma once
// Counting a widget's paint events in tests, to show what a change repaints and when.

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <functional>

namespace testsupport {

class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *w) { w->installEventFilter(this); }
    int paints = 0;
    // Runs at each paint, before the widget paints (to note what else stood so at that moment).
    std::function<void()> onPaint;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            ++paints;
            if (onPaint)
                onPaint();
        }
        return false;
    }
};

} // namespace testsupport
