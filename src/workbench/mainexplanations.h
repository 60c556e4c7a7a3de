#pragma once
// Help texts behind the main window's explanation labels lblExplain(0) to lblExplain(26).
#include <string>

namespace bio {

struct Explanation {
    std::string title;
    std::string text;
};

constexpr int kMainExplanationCount = 27;

// The title and text of the label with this index; throws Failure for an index outside 0..26.
const Explanation& mainExplanation(int index);

} // namespace bio
