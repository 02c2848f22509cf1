#pragma once

#include <functional>

class QAbstractButton;
class QWidget;

namespace kit::ui {

// Help contexts: a number per window or control; a control without one of its
// own passes on the context of the widget that holds it.
void setHelpContext(QWidget *widget, int context);
int helpContextOf(const QWidget *widget);
// The same within the widget's own window: a window without a context of its
// own passes on none of the window that owns it.
int windowHelpContextOf(const QWidget *widget);

// Every help request of the program ends here; the main window installs the
// handler that opens the viewer. Without a handler a request does nothing.
using HelpHandler = std::function<void(int context)>;
HelpHandler setHelpHandler(HelpHandler handler);
void requestHelp(int context);

// A dialog's help button: asks for the help context of the button's window.
// Where no widget has a context, no help is asked for (F1: see
// ApplicationEvents).
void connectHelpButton(QAbstractButton *button);

} // namespace kit::ui
