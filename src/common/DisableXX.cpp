#include "DisableXX.h"

#include <QCloseEvent>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace bio {

namespace {

// Refuses a close that comes from the window system; a close the program asks for goes on.
class RefuseWindowSystemClose : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Close && e->spontaneous()) {
            e->ignore();
            return true;
        }
        return false;
    }
};

} // namespace

void DisableCloseCommand(QWidget* window)
{
    if (!window || !window->isWindow()) return;
    if (!window->windowFlags().testFlag(Qt::WindowCloseButtonHint)) return;
    const bool shown = window->isVisible();
    window->setWindowFlag(Qt::WindowCloseButtonHint, false);
    window->installEventFilter(new RefuseWindowSystemClose(window));
    // Changing the window's flags hides it.
    if (shown) window->show();
}

} // namespace bio
