#include "inputerror.h"

namespace drainage {

namespace {
std::string message(const std::string& file, int line, const std::string& what)
{
    if (line > 0) return file + ", line " + std::to_string(line) + ": " + what;
    return file + ": " + what;
}
} // namespace

InputError::InputError(const std::string& file, int line, const std::string& what)
    : std::runtime_error(message(file, line, what)), file_(file), line_(line)
{
}

} // namespace drainage
