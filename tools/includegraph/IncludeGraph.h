#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/includegraph/SourceLayers.h"

namespace includegraph {

// One `#include "..."` or `#include <...>` line of a source file.
struct Include {
    std::string from;  // the including file, relative to the source root
    std::string to;    // the path as written
    int line = 0;
    bool system = false;  // <...>
};

// The includes of a source tree's .h and .cpp files, with the questions asked of them: which
// go up the layers, which files include each other round a cycle, and which include SDL
// outside the engine's SDL backend.
class IncludeGraph {
public:
    // Reads every .h and .cpp below `folders` of `root`; a folder that is missing is skipped.
    static IncludeGraph Read(const std::filesystem::path& root,
                             const std::vector<std::string>& folders);

    // Adds one file by its path below the source root and its text.
    void AddFile(const std::string& path, std::string_view text);

    std::size_t FileCount() const { return includesByFile_.size(); }

    // Includes from a file of a layer into a layer it may not see, in file and line order.
    std::vector<Include> UpwardIncludes(const SourceLayers& layers) const;

    // Includes of SDL's headers (<SDL.h>, <SDL_ttf.h>, ...) from outside engine/sdl/, the one
    // place that speaks to SDL.
    std::vector<Include> SdlOutsideTheBackend() const;

    // Groups of components (a header with its source file: "table/Card" for table/Card.h and
    // table/Card.cpp) that reach each other through includes of files read, so that none of
    // them can be understood or built alone. Each group is sorted; the largest comes first.
    std::vector<std::vector<std::string>> Cycles() const;

private:
    std::map<std::string, std::vector<Include>> includesByFile_;
};

// "table/Card.cpp" -> "table/Card".
std::string ComponentOf(std::string_view path);

}  // namespace includegraph
