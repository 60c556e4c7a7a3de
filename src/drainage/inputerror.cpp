#include "inputerror.h"

#include "textio.h"

namespace drainage {

namespace {
// A name read from a file (a path in the project file, say) may be of any length and hold any
// byte; the message stays one line short enough for a window to show whole.
constexpr size_t kNameShown = 1000;

std::string message(const std::string& file, int line, const std::string& what)
{
    const std::string name = shownText(file, kNameShown);
    if (line > 0) return name + ", line " + std::to_string(line) + ": " + what;
    return name + ": " + what;
}
} // namespace

InputError::InputError(const std::string& file, int line, const std::string& what)
    : std::runtime_error(message(file, line, what)), file_(file), line_(line)
{
}

} // namespace drainage
