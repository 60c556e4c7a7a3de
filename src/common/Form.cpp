/*
 * Looks up a window's child widgets by object name, runs its leave and click steps so that an
 * exception becomes a message, and does the window registry's bookkeeping. text(), setText() and
 * number() all reach their widget through control(). When a leave step fails, leaveFailure_
 * carries the reason to the handler built in onClick(), which stays silent if it fails for that
 * same reason. An accepted close goes through closeEvent() to Forms::discard(), which takes the
 * window out of the table that Forms::get() fills.
 */
#include "Form.h"

#include "ClickLabel.h"
#include "Guard.h"
#include "failure.h"
#include "numtext.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace bio {

Form::Form(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    // Qt must not delete the window on close, because closeEvent() hands it to Forms::discard(),
    // which schedules the deletion itself.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

Form::~Form() = default;

QWidget* Form::control(const QString& name) const
{
    // findChild() searches descendants only, so the window's own name is matched here; text() and
    // setText() then act on its title.
    if (objectName() == name) return const_cast<Form*>(this);
    auto* w = findChild<QWidget*>(name);
    if (!w) missingControl(name);
    return w;
}

void Form::missingControl(const QString& name) const
{
    throw Failure("the window " + objectName().toStdString() + " has no control named " +
                  name.toStdString());
}

QString Form::text(const QString& name) const
{
    QWidget* w = control(name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (w == this) return windowTitle();
    return w->windowTitle();
}

// A combo box shows the list entry of that text, or, when it is editable, the text typed.
static void setComboText(QComboBox* c, const QString& value)
{
    const int i = c->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A value that is not in the list of a non-editable box leaves the selection as it was.
    if (i >= 0) c->setCurrentIndex(i);
    else if (c->isEditable()) c->setEditText(value);
}

void Form::setText(const QString& name, const QString& value)
{
    QWidget* w = control(name);
    // The cursor goes back to the start so that a value longer than the field shows its beginning.
    if (auto* e = qobject_cast<QLineEdit*>(w)) { e->setText(value); e->setCursorPosition(0); }
    else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(value);
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(value);
    else if (auto* t = qobject_cast<QTextEdit*>(w)) t->setPlainText(value);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(value);
    else if (auto* c = qobject_cast<QComboBox*>(w)) setComboText(c, value);
    else w->setWindowTitle(value);
}

void Form::setText(const QString& name, const std::string& value)
{
    setText(name, QString::fromStdString(value));
}

double Form::number(const QString& name) const
{
    return readNumber(text(name).toStdString());
}

void Form::onLeave(QLineEdit* edit, const QString& operation, std::function<void()> fn)
{
    // The table holds one step per edit, so registering the same edit again replaces its earlier
    // step.
    leaveSteps_.insert(edit, {operation, std::move(fn)});
    edit->installEventFilter(this);
}

void Form::onClick(QWidget* clickable, const QString& operation, std::function<void()> fn)
{
    auto run = [this, operation, fn = std::move(fn)]() {
        // The reason is taken and cleared before fn runs, so it can silence one click at most; a
        // second click failing the same way is reported.
        const QString earlier = std::exchange(leaveFailure_, QString());
        const auto reason = failureReason(fn);
        if (reason && *reason != earlier) reportFailure(operation, *reason);
    };
    if (auto* b = qobject_cast<QAbstractButton*>(clickable))
        connect(b, &QAbstractButton::clicked, this, run);
    else if (auto* l = qobject_cast<ClickLabel*>(clickable))
        connect(l, &ClickLabel::clicked, this, run);
    else
        throw Failure("the control " + clickable->objectName().toStdString() + " cannot be clicked");
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        auto it = leaveSteps_.find(watched);
        if (it != leaveSteps_.end()) {
            auto reason = static_cast<QFocusEvent*>(event)->reason();
            // In these three cases another window, a popup or the menu bar took the focus, so the
            // user has not moved on to another field.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                reason != Qt::MenuBarFocusReason) {
                // Copy: the step may replace the table (it never does today, but cheap safety).
                auto step = it.value();
                if (const auto reason = failureReason(step.second)) {
                    reportFailure(step.first, *reason);
                    // Stored after the report, since a message box runs its own event loop, in
                    // which the zero timer would already clear the reason.
                    rememberLeaveFailure(*reason);
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form::rememberLeaveFailure(const QString& reason)
{
    // Remembered for the click under way only, which runs before the event loop goes on: any
    // later action is a new one, whose failure is shown even when it has the same reason.
    leaveFailure_ = reason;
    QTimer::singleShot(0, this, [this] { leaveFailure_.clear(); });
}

void Form::showWindow()
{
    show();
    raise();
    activateWindow();
}

void Form::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (centreOnFirstShow_ && !shownOnce_) centreOnScreen(this);
    // Set even when centring is off, so asking for centring after the first show has no effect.
    shownOnce_ = true;
}

void Form::closeEvent(QCloseEvent* event)
{
    // A refused close leaves the window open and registered, also when the program itself called
    // close().
    if (!closeDiscards_) { event->ignore(); return; }
    event->accept();
    Forms::discard(this);
}

std::unordered_map<std::type_index, QPointer<Form>>& Forms::map()
{
    static std::unordered_map<std::type_index, QPointer<Form>> m;
    return m;
}

void Forms::discard(Form* f)
{
    for (auto it = map().begin(); it != map().end(); ++it) {
        if (it->second == f) { map().erase(it); break; }
    }
    f->hide();
    // Deletion waits for the event loop because closeEvent() calls this while the window is still
    // handling its event.
    f->deleteLater();
}

void Forms::reset()
{
    // The table is emptied before the windows are deleted, so a destructor that reaches the
    // registry cannot disturb this loop.
    auto m = std::move(map());
    map().clear();
    for (auto& [key, f] : m) {
        (void)key;
        delete f.data();
    }
}

void centreOnScreen(QWidget* w)
{
    QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    QRect r = s->availableGeometry();
    // move() places the frame, so the frame's size is centred: 800 wide in an area 1920 wide
    // starting at 0 gives x = 560.
    QSize size = w->frameGeometry().size();
    if (size.isEmpty()) size = w->size();
    w->move(r.x() + (r.width() - size.width()) / 2, r.y() + (r.height() - size.height()) / 2);
}

void keepOnScreen(QWidget* w)
{
    if (!w->isVisible()) return;
    QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect area = s->availableGeometry();
    const QRect frame = w->frameGeometry();
    // bottom() is the last row inside the area, hence the + 1. With rows 0 to 1039, a 700-high
    // frame at 500 moves to 340; one 1200 high would get -160, which max() raises to 0.
    const int top = std::max(area.top(), std::min(frame.top(), area.bottom() - frame.height() + 1));
    if (top != frame.top()) w->move(frame.left(), top);
}

} // namespace bio
