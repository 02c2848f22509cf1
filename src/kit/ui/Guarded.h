#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <utility>

namespace kit::ui {

// The application-wide error box: shows the text of an exception that no
// handler caught. The main window installs its own; the default shows the text
// in an error box.
using AppErrorHandler = std::function<void(const QString &message)>;
AppErrorHandler setAppErrorHandler(AppErrorHandler handler);
void reportAppError(const QString &message);

// The text of the exception being handled, whatever its kind.
QString currentExceptionText(std::exception_ptr error);

// Shows the exception in the application-wide error box; a refusal that
// explains itself is shown as it stands, in an error box of its own.
void reportException(std::exception_ptr error);

// Wraps a slot so that no exception crosses Qt's event loop: whatever it
// throws goes to the application-wide error box, and the program goes on.
template <typename F> auto guarded(F f)
{
    return [f = std::move(f)](auto &&...args) {
        try {
            f(std::forward<decltype(args)>(args)...);
        } catch (...) {
            reportException(std::current_exception());
        }
    };
}

} // namespace kit::ui
