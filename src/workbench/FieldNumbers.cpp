/*
 * Reads a form field into single precision; when the number does not fit, the failure message
 * quotes the typed text and names the field in the user's words.
 */
#include "FieldNumbers.h"

#include "Form.h"
#include "failure.h"

#include <map>

namespace bio {

namespace {

// How a message names the field: its caption in plain words, so the user knows where to look.
std::string fieldWords(const QString& name)
{
    // Built once, on the first call. Keys are matched with case, so TxtConductivity needs its
    // capital T.
    static const std::map<QString, std::string> words = {
        {QStringLiteral("txtConArea"), "the contributing drainage area"},
        {QStringLiteral("txtDC"), "the design flow rate"},
        {QStringLiteral("txtLength"), "the length"},
        {QStringLiteral("txtWidth"), "the width"},
        {QStringLiteral("txtThickness"), "the thickness"},
        {QStringLiteral("TxtConductivity"), "the woodchip conductivity"},
        {QStringLiteral("txtPorosity"), "the woodchip porosity"},
        {QStringLiteral("txtRemoval"), "the anticipated annual load removal"},
        {QStringLiteral("txtAlpha"), "alpha"},
        {QStringLiteral("txtBeta"), "beta"},
        {QStringLiteral("txtEfficiency"), "the desired efficacy of removal"},
    };
    auto it = words.find(name);
    // A field without an entry is named by its object name, so a message can still be formed for
    // it.
    return it != words.end() ? it->second : name.toStdString();
}

} // namespace

float singleNumber(const Form& form, const QString& name)
{
    return checkedSingle(form.number(name), "the number " + form.text(name).trimmed().toStdString() + " in " +
                                                fieldWords(name) + " is too large to hold");
}

} // namespace bio
