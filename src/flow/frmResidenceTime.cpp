#include "frmResidenceTime.h"

#include <QFrame>
#include <QLineEdit>

namespace bio {

namespace {

QLineEdit* box(QWidget* parent, const QString& name, const QString& start = {})
{
    auto* e = new QLineEdit(start, parent);
    e->setObjectName(name);
    return e;
}

} // namespace

frmResidenceTime::frmResidenceTime() : Form(QStringLiteral("frmResidenceTime"))
{
    setWindowTitle(QStringLiteral("Bioreactor Performance Under Current Configuration"));
    for (int f = 0; f < 10; ++f) {
        auto* daily = new QFrame(this);
        daily->setObjectName(indexed(QStringLiteral("fraDaily"), f));
        daily->hide();
        for (int i = f * 40; i < f * 40 + 40; ++i) box(daily, indexed(QStringLiteral("txtDayPer"), i));
    }
    for (int m = 0; m < 12; ++m) box(this, indexed(QStringLiteral("txtMonthlyDesignFlow"), m));
    box(this, QStringLiteral("txtFileName"));
    box(this, QStringLiteral("txtPOE"), QStringLiteral("15"));
}

} // namespace bio
