#pragma once
// The one kind of failure the drainage programs report: a bad input file. Its text names the
// file, the line (when one line is at fault) and what is wrong, so a program can print it as its
// single line on standard error.
#include <stdexcept>
#include <string>

namespace drainage {

class InputError : public std::runtime_error {
public:
    // line 0: the file as a whole (missing, empty, too short).
    InputError(const std::string& file, int line, const std::string& what);
    const std::string& file() const { return file_; }
    int line() const { return line_; }

private:
    std::string file_;
    int line_;
};

} // namespace drainage
