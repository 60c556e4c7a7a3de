#include "FieldNumbers.h"

#include "Form.h"
#include "failure.h"

namespace bio {

float singleNumber(const Form& form, const QString& name)
{
    return checkedSingle(form.number(name), "the number " + form.text(name).trimmed().toStdString() + " in " +
                                                name.toStdString() + " is too large to hold");
}

} // namespace bio
