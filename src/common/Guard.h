#pragma once
// Every event handler runs inside guarded(): a failure stops the operation at its step and is
// reported in one clear message; nothing the user types can crash the program.
#include <QString>

#include <functional>
#include <optional>

class QAbstractButton;
class QWidget;

namespace bio {

// Runs fn. On a Failure (or any other exception) shows "<operation> stopped: <reason>." in a
// critical message box titled with the application's title, and returns false.
bool guarded(const QString& operation, const std::function<void()>& fn);
// The two halves of guarded(): runs fn and gives the reason it failed (nothing when it did not),
// and shows that reason as guarded() does.
std::optional<QString> failureReason(const std::function<void()>& fn);
void reportFailure(const QString& operation, const QString& reason);

// Shows a standard message box through the platform seam; returns its answer code.
int showMessage(const QString& text, const QString& title, int iconAndButtonsFlags = 0);
// The trapped input message: "Please check your input data", titled "Warning", stop icon.
void showCheckInput();

} // namespace bio
