#pragma once
// A field's number as the workbench's evaluations hold it in single precision.
#include <QString>

namespace bio {

class Form;

// The field's number by the reading rule, stored into single precision; fails when it lies
// beyond the single-precision range, as storing it would overflow.
float singleNumber(const Form& form, const QString& name);

} // namespace bio
