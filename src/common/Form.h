#pragma once
// Base of every window: named controls found by objectName, field texts, LostFocus steps,
// guarded handlers, and the window registry that creates windows on first touch.
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>

class QAbstractButton;

namespace bio {

// Twips to pixels (15 twips per pixel).
constexpr int px(int twips) { return (twips + 7) / 15; }

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(const QString& name, QWidget* parent = nullptr);
    ~Form() override;

    // The window's load step, run by the registry once after creation.
    virtual void load() {}

    // A named control of this window; throws Failure when there is none.
    QWidget* control(const QString& name) const;
    template <class W> W* control(const QString& name) const
    {
        auto* w = qobject_cast<W*>(control(name));
        if (!w) missingControl(name);
        return w;
    }
    QLineEdit* txt(const QString& name) const { return control<QLineEdit>(name); }

    // The text of a named field, label, button, text box or combo box, and writing it.
    QString text(const QString& name) const;
    void setText(const QString& name, const QString& text);
    void setText(const QString& name, const std::string& text);
    // The field's number by the reading rule.
    double number(const QString& name) const;

    // Runs fn (guarded, named operation) when the edit loses the focus to another control of
    // this window, changed or not. Focus lost to another window or a dialog runs nothing.
    void onLeave(QLineEdit* edit, const QString& operation, std::function<void()> fn);
    // Runs fn guarded on a click of a button or clickable label.
    void onClick(QWidget* clickable, const QString& operation, std::function<void()> fn);

    // Whether closing the window from its title bar discards it (the default) or is refused.
    void setCloseDiscards(bool discard) { closeDiscards_ = discard; }
    // Shows the window in front and active.
    void showWindow();

protected:
    // A window that is centred on the screen the first time it appears, wherever it is shown from.
    void setCentredOnFirstShow(bool centred) { centreOnFirstShow_ = centred; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    [[noreturn]] void missingControl(const QString& name) const;
    void rememberLeaveFailure(const QString& reason);

private:
    QHash<QObject*, std::pair<QString, std::function<void()>>> leaveSteps_;
    // The reason a LostFocus step just failed with: the click that took the focus away reads the
    // same text and would fail for the same reason, which is then not shown a second time.
    QString leaveFailure_;
    bool closeDiscards_ = true;
    bool centreOnFirstShow_ = false;
    bool shownOnce_ = false;
};

// Control array member names: name(i).
inline QString indexed(const QString& name, int i)
{
    return name + QLatin1Char('(') + QString::number(i) + QLatin1Char(')');
}

// The window registry. A window is created on first touch and its load step runs before the
// touching operation goes on. Hidden windows keep their state; a discarded one is created anew,
// and so is one whose load step failed.
class Forms {
public:
    template <class T> static T* get()
    {
        auto& slot = map()[std::type_index(typeid(T))];
        if (slot) return static_cast<T*>(slot.data());
        T* f = new T();
        slot = f;
        try {
            f->load();
        } catch (...) {
            // A window whose load step failed is not kept half-loaded: the touch that created
            // it stops, and the next touch creates it anew and runs the load step again.
            discard(f);
            throw;
        }
        return f;
    }
    // The window if it exists now, without creating it.
    template <class T> static T* existing()
    {
        auto it = map().find(std::type_index(typeid(T)));
        return it == map().end() ? nullptr : static_cast<T*>(it->second.data());
    }
    // Forgets the window and destroys it later; the next touch creates it anew.
    static void discard(Form* f);
    // Destroys every window now (tests start each case with a fresh registry).
    static void reset();

private:
    static std::unordered_map<std::type_index, QPointer<Form>>& map();
};

// Centres a top-level window on its screen.
void centreOnScreen(QWidget* w);
// Moves a shown top-level window up as far as its frame needs to end inside the screen's
// available area, never above that area's top; its size stays. A hidden window is left alone.
void keepOnScreen(QWidget* w);

} // namespace bio
