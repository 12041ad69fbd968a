/*
 * Paints a widget's background roles in a program colour and keeps the exact value on the widget.
 */
#include "colors.h"

#include <QWidget>

namespace platform {

void setWidgetColor(QWidget *w, TColor c)
{
    QPalette pal = w->palette();
    const QColor qc = toQColor(c);
    pal.setColor(QPalette::Base, qc);
    pal.setColor(QPalette::Window, qc);
    pal.setColor(QPalette::Button, qc);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
    // The stored value lets widgetColor return the colour exactly, without reading it back from
    // the palette.
    w->setProperty("kytColor", QVariant::fromValue<quint32>(c));
}

TColor widgetColor(const QWidget *w)
{
    const QVariant v = w->property("kytColor");
    if (v.isValid())
        return v.value<quint32>();
    return fromQColor(w->palette().color(QPalette::Base));
}

} // namespace platform
