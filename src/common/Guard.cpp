/*
 * Runs an operation so that a caught exception ends in a message box and a false result. guarded()
 * gives the work to failureReason(), which turns the exception into text, and reportFailure()
 * passes that text on to showMessage(). showMessage() decodes a numeric flag word and leaves the
 * display to the platform in use.
 */
#include "Guard.h"

#include "Platform.h"
#include "Settings.h"
#include "failure.h"

#include <QApplication>

#include <exception>

namespace bio {

// The flags hold the icon in bits 4 to 7 and the buttons in the low four bits: 36 is 32 + 4, a
// question icon with Yes and No.
int showMessage(const QString& text, const QString& title, int flags)
{
    MsgIcon icon = MsgIcon::None;
    switch (flags & 0xF0) {
    case 16: icon = MsgIcon::Critical; break;
    case 32: icon = MsgIcon::Question; break;
    case 48: icon = MsgIcon::Warning; break;
    case 64: icon = MsgIcon::Information; break;
    default: break;
    }
    MsgButtons buttons = MsgButtons::Ok;
    switch (flags & 0x0F) {
    case 1: buttons = MsgButtons::OkCancel; break;
    case 2: buttons = MsgButtons::AbortRetryIgnore; break;
    case 3: buttons = MsgButtons::YesNoCancel; break;
    case 4: buttons = MsgButtons::YesNo; break;
    case 5: buttons = MsgButtons::RetryCancel; break;
    default: break;
    }
    return platform().message(QApplication::activeWindow(), text,
                              title.isEmpty() ? settings::kAppTitle : title, icon, buttons);
}

void showCheckInput() { showMessage(QStringLiteral("Please check your input data"), QStringLiteral("Warning"), 16); }

std::optional<QString> failureReason(const std::function<void()>& fn)
{
    try {
        fn();
        return std::nullopt;
    } catch (const Failure& f) {
        return QString::fromStdString(f.what());
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, its base class, which would otherwise supply its own
        // what() text.
        return QStringLiteral("there is not enough memory");
    } catch (const std::exception& e) {
        return QString::fromStdString(e.what());
    }
}

void reportFailure(const QString& operation, const QString& reason)
{
    QString text = operation + QStringLiteral(" stopped: ") + reason;
    if (!text.endsWith(QLatin1Char('.'))) text += QLatin1Char('.');
    showMessage(text, settings::kAppTitle, 16);
}

bool guarded(const QString& operation, const std::function<void()>& fn)
{
    const auto reason = failureReason(fn);
    // An empty reason still counts as a failure, because the optional is tested and not its text.
    if (reason) reportFailure(operation, *reason);
    return !reason;
}

} // namespace bio
