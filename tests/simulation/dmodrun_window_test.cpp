// The model-run window as the hand-over leaves it: the load-step defaults and the climate panel.
#include "StateMapRoot.h"
#include "WindowTest.h"
#include "frmDMODRun.h"
#include "frmStatemap.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTemporaryDir>

namespace bio::test {
namespace {

class DMODRunLoadTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The location window, which gives the state word, asks for a data root when created.
        platform->folders.push_back(writeStateMapRoot(dataRoot.path()));
    }
    QTemporaryDir dataRoot;
};

TEST_F(DMODRunLoadTest, LoadStepSetsTheDefaultsAndTakesTheStateWord)
{
    Forms::get<frmStatemap>()->setText(QStringLiteral("lblState"), QStringLiteral("Veloria"));
    auto* w = Forms::get<frmDMODRun>();
    EXPECT_EQ(w->StateFolder, "Veloria");
    EXPECT_EQ(text(w, QStringLiteral("txtState")), QStringLiteral("Veloria"));
    const std::pair<const char*, const char*> texts[] = {
        {"cboCrop", "Corn/Soybean Rotation"}, {"txtSpacing1", "100"},      {"txtDepth1", "4"},
        {"cboRaiseWTmonth", "November"},      {"cboRaiseWTday", "1"},      {"cboLowerWTmonth", "March"},
        {"cboLowerWTday", "15"},              {"txtWTdepth", "6"},         {"cboRaiseMonG", "June"},
        {"cboRaiseDayG", "1"},                {"cboLowerMonG", "September"}, {"cboLowerDayG", "15"},
        {"txtWTDG", "24"},                    {"txtPOE", "10"},            {"txtProb(0)", "10"},
        {"txtDMInput(0)", "vemira.rai"},      {"txtYear(0)", "1960"},      {"txtMonth(1)", "12"},
    };
    for (const auto& [name, expected] : texts)
        EXPECT_EQ(text(w, QString::fromLatin1(name)), QString::fromLatin1(expected)) << name;
    EXPECT_EQ(w->intWTMflag, 0);
    EXPECT_FALSE(w->counter.has_value());
    EXPECT_EQ(w->height(), px(6000));
    EXPECT_EQ(widget(w, QStringLiteral("SSTab1"))->height(), px(4500));
    EXPECT_TRUE(widget(w, QStringLiteral("Chart1"))->isHidden());
    EXPECT_TRUE(widget(w, QStringLiteral("frmGrow"))->isHidden());
    EXPECT_FALSE(widget(w, QStringLiteral("frmFallow"))->isHidden());
    EXPECT_TRUE(widget(w, QStringLiteral("lblProgress"))->isHidden());
    auto* months = qobject_cast<QComboBox*>(widget(w, QStringLiteral("cboRaiseMonG")));
    ASSERT_NE(months, nullptr);
    EXPECT_EQ(months->count(), 13);
    EXPECT_EQ(months->itemText(0), QStringLiteral("month"));
    EXPECT_EQ(qobject_cast<QComboBox*>(widget(w, QStringLiteral("cboLowerDayG")))->count(), 32);
}

} // namespace
} // namespace bio::test
