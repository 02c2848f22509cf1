/*
 * Keeps help contexts as a dynamic widget property and hands help requests to one replaceable
 * handler. Lookups climb the parent chain until a non-zero context turns up. The help button's
 * click goes through guarded, so a throwing handler ends in the error box rather than the event
 * loop.
 */
#include "kit/ui/Help.h"

#include "kit/ui/Guarded.h"

#include <QAbstractButton>
#include <QVariant>
#include <QWidget>

namespace kit::ui {

namespace {

const char *const contextProperty = "helpContext";

HelpHandler &helpHandler()
{
    static HelpHandler h;
    return h;
}

} // namespace

void setHelpContext(QWidget *widget, int context)
{
    widget->setProperty(contextProperty, context);
}

int helpContextOf(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const int context = w->property(contextProperty).toInt();
        // Zero is also what toInt gives for an unset property, so it means no context, and the
        // search goes on to the parent.
        if (context != 0)
            return context;
    }
    return 0;
}

int windowHelpContextOf(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (const int context = w->property(contextProperty).toInt())
            return context;
        if (w->isWindow())
            break;
    }
    return 0;
}

HelpHandler setHelpHandler(HelpHandler h)
{
    return std::exchange(helpHandler(), std::move(h));
}

void requestHelp(int context)
{
    if (helpHandler())
        helpHandler()(context);
}

void connectHelpButton(QAbstractButton *button)
{
    QObject::connect(button, &QAbstractButton::clicked, button, guarded([button](bool) {
                         if (const int context = helpContextOf(button))
                             requestHelp(context);
                     }));
}

} // namespace kit::ui
