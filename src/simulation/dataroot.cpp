#include "dataroot.h"

#include "paths.h"

namespace bio::sim {

std::string& DataRoot()
{
    static std::string root = "C:\\KAVRO";
    return root;
}

std::filesystem::path pathUnder(const std::string& root, const std::string& rest)
{
    // An empty data root (a cancelled folder choice) puts every path at the root of the drive.
    return drainage::underRoot(root.empty() ? std::filesystem::path("/") : std::filesystem::path(root), rest);
}

std::filesystem::path dataPath(const std::string& rest) { return pathUnder(DataRoot(), rest); }

std::string dataPathText(const std::string& rest) { return dataPath(rest).string(); }

} // namespace bio::sim
