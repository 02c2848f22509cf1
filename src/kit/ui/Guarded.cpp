/*
 * Routes exceptions caught by guarded slots to one replaceable error handler. reportException
 * rethrows the exception to learn its kind. A kit::Exception that explains itself gets its own
 * message box. Any other exception has its text taken by currentExceptionText and passed to
 * reportAppError, which calls the installed handler or falls back to an error box.
 */
#include "kit/ui/Guarded.h"

#include "kit/core/Exception.h"
#include "kit/ui/Dialogs.h"

namespace kit::ui {

namespace {

// A function-local static: the handler is created on first use and shared by every call.
AppErrorHandler &handler()
{
    static AppErrorHandler h;
    return h;
}

} // namespace

AppErrorHandler setAppErrorHandler(AppErrorHandler h)
{
    // Returns the previous handler, so a caller can put it back later.
    return std::exchange(handler(), std::move(h));
}

void reportAppError(const QString &message)
{
    if (handler())
        handler()(message);
    else
        Dialogs::showError(message);
}

void reportException(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const kit::Exception &e) {
        if (e.explainsItself()) {
            Dialogs::messageDlg(e.message(), MsgType::Error, mbOK, 0);
            return;
        }
    } catch (...) {
    }
    reportAppError(currentExceptionText(error));
}

QString currentExceptionText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const kit::Exception &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unbekannter Fehler");
    }
}

} // namespace kit::ui
