#include "frmBioreactor.h"

#include <QApplication>
#include <QCloseEvent>

namespace bio {

frmBioreactor::frmBioreactor() : Form(QStringLiteral("frmBioreactor"))
{
    setWindowTitle(QStringLiteral("Bioreactor Evaluation"));
    resize(px(12120), px(6615));
}

void frmBioreactor::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the program at once; nothing is asked or saved.
    event->accept();
    QApplication::quit();
}

} // namespace bio
