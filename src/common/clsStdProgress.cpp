/*
 * Makes two labels of a window visible, finding each by its object name and throwing a Failure
 * that names the window and the label when one is absent.
 */
#include "clsStdProgress.h"

#include "failure.h"

#include <QString>
#include <QWidget>

namespace bio {

namespace {

QWidget* label(QWidget* form, const QString& name)
{
    // A null form takes the same path as a missing label, with "(none)" as the window's name.
    QWidget* w = form ? form->findChild<QWidget*>(name) : nullptr;
    if (!w) {
        const std::string window = form ? form->objectName().toStdString() : std::string("(none)");
        throw Failure("the window " + window + " has no label named " + name.toStdString());
    }
    return w;
}

} // namespace

void clsStdProgress::SetProgress(QWidget* runningForm, int)
{
    label(runningForm, QStringLiteral("lblFace"))->setVisible(true);
    label(runningForm, QStringLiteral("lblBack"))->setVisible(true);
}

} // namespace bio
