#pragma once
// Paths under the data root as the windows and the drainage-model programs both find them. The
// data's folders are spelled in more than one way ("weather", "WEATHER", "Weather"), so every
// name under the root is matched without regard to letter case, and paths written with "\" are
// read with the native separator.
#include <filesystem>
#include <string>

namespace drainage {

// `root` joined with `rest`, whose parts may be separated by "\" or "/". Each part after the
// root that exists on disk in another letter case is replaced by its spelling on disk; the first
// part that does not exist, and all after it, stay as written (so a file about to be made keeps
// its name). The root itself is used as it stands.
std::filesystem::path underRoot(const std::filesystem::path& root, const std::string& rest);

// A path written into or read from a model input file: "\" and "/" both separate; an absolute
// path has its parts matched without regard to case from the deepest existing folder that
// matches exactly, so a file named by the windows as ".../Brevalon/Soils/x.sin" is found in
// ".../Brevalon/soils/x.sin". The lead of the path that exists as written, in "/" parts, is
// taken as it stands, "\" and all: a data root in a folder named "a\b" is found.
std::filesystem::path findPath(const std::string& written);

} // namespace drainage
