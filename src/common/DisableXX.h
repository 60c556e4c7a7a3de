#pragma once
// Removes a window's Close command, so that it can be closed only through its own buttons.
class QWidget;

namespace bio {

// Drops the title bar's close button and refuses the window system's close (title bar, window
// menu, Alt+F4); the window's own close() still works. Does nothing for a widget that is not a
// window or has no close button, so a second call changes nothing.
void DisableCloseCommand(QWidget* window);

} // namespace bio
