#pragma once
// What the calculator window tests share: a fixture with the main window, and a watch on the
// main window's fields at the moment a calculator is first shown.
#include "MainWindowTest.h"

#include <QApplication>
#include <QHash>
#include <QStringList>

namespace bio::test {

// Notes the main window's named fields when the window of that name is first shown.
class ShowWatch : public QObject {
public:
    ShowWatch(QString window, QStringList fields) : window_(std::move(window)), fields_(std::move(fields))
    {
        qApp->installEventFilter(this);
    }
    ~ShowWatch() override { qApp->removeEventFilter(this); }
    bool shown = false;
    QHash<QString, QString> atShow;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!shown && e->type() == QEvent::Show && o->objectName() == window_) {
            shown = true;
            for (const QString& f : fields_) atShow[f] = Forms::existing<frmBioreactor>()->text(f);
        }
        return false;
    }

private:
    QString window_;
    QStringList fields_;
};

// A fresh registry with the main window created, as at start-up, and named `main`.
class CalcWindowTest : public MainWindowTest {
protected:
    frmBioreactor* main = nullptr;
    void SetUp() override
    {
        MainWindowTest::SetUp();
        main = MainWindowTest::w;
    }
    // Clicks lblExplain(index) and returns the explanation it showed, after checking that it was
    // shown as every explanation is: an OK button with the information icon, no owner, left
    // alignment, centred on the screen.
    ShownExplanation explain(QWidget* w, int index)
    {
        platform->explanations.clear();
        click(w, indexed("lblExplain", index));
        EXPECT_EQ(platform->explanations.size(), 1u) << index;
        if (platform->explanations.empty()) return {};
        const ShownExplanation e = platform->explanations[0];
        EXPECT_EQ(e.buttons, 64);
        EXPECT_EQ(e.owner, nullptr);
        EXPECT_EQ(e.textAlignment, 0);
        EXPECT_EQ(e.x, -2);
        EXPECT_EQ(e.y, -2);
        return e;
    }
    // Close Window with 40 acres at 0.1 in/day in the main window: the calculator is hidden but
    // kept, and the main window's design flow is recomputed from those two fields.
    template <class T> void expectCloseRecomputesTheDesignFlow(T* w)
    {
        setText(main, "txtConArea", "40");
        setText(main, "txtDC", "0.1");
        click(w, "cmdExit");
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(Forms::existing<T>(), w);
        EXPECT_EQ(text(main, "txtDesignFlow"), " .168");
    }
    // Clicks the main window's button and returns the window it showed.
    template <class T> T* openFromMain(const char* button)
    {
        click(main, button);
        return Forms::existing<T>();
    }
};

} // namespace bio::test
