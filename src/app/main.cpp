/*
 * The registry creates the window and runs its load step before it is first shown.
 */
#include "Form.h"
#include "frmBioreactor.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("bioreactor"));
    auto* w = bio::Forms::get<bio::frmBioreactor>();
    w->show();
    bio::centreOnScreen(w);
    return app.exec();
}
