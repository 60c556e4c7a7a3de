/*
 * Fetches the main form and checks its object name and title.
 */
#include "WindowTest.h"
#include "frmBioreactor.h"

using namespace bio;
using namespace bio::test;

using Startup = WindowTest;

TEST_F(Startup, MainWindowHasItsNameAndCaption)
{
    auto* w = Forms::get<frmBioreactor>();
    // EXPECT_EQ doesn't stop the test, so a wrong name still leaves the title checked.
    EXPECT_EQ(w->objectName(), "frmBioreactor");
    EXPECT_EQ(w->windowTitle(), "Bioreactor Evaluation");
}
