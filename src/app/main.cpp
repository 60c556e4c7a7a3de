/*
 * Starts Qt, shows one form and returns the event loop's exit code.
 */
#include "Form.h"
#include "frmBioreactor.h"
#include "replacefile.h"

#include <QApplication>

int main(int argc, char** argv)
{
    bio::failWritesPastTheFileSizeLimit();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("bioreactor"));
    // Must follow the QApplication, since Qt widgets cannot be constructed before it exists.
    auto* w = bio::Forms::get<bio::frmBioreactor>();
    w->show();
    bio::centreOnScreen(w);
    return app.exec();
}
