// Checks the include graph of the source tree:
//   gin-include-graph [SOURCE_DIR]
// Prints every include that goes up the layers, every include of SDL outside engine/sdl/, and
// every group of components (a header with its source file) that include each other round a
// cycle, with the folders it spans. Exit status 1 when an include goes up or SDL is included
// outside its backend, 2 when the source tree cannot be read.

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "engine/LogQuote.h"
#include "tools/includegraph/IncludeGraph.h"
#include "tools/includegraph/SourceLayers.h"

namespace {

using includegraph::IncludeGraph;
using includegraph::SourceLayers;

std::string FoldersOf(const std::vector<std::string>& components) {
    std::set<std::string> folders;
    for (const std::string& component : components)
        folders.insert(component.substr(0, component.find('/')));
    std::string joined;
    for (const std::string& folder : folders) joined += (joined.empty() ? "" : " ") + folder;
    return joined;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: gin-include-graph [SOURCE_DIR]\n");
        return 2;
    }
    const std::filesystem::path root = argc == 2 ? argv[1] : ".";
    const SourceLayers& layers = SourceLayers::Game();
    if (!std::filesystem::is_directory(root / "engine")) {
        std::fprintf(stderr, "gin-include-graph: %s is not the source tree (no engine/ in it)\n",
                     engine::LogQuote(root.string()).c_str());
        return 2;
    }
    std::vector<std::string> folders = layers.Folders();
    const std::vector<std::string>& above = SourceLayers::FoldersAboveTheLayers();
    folders.insert(folders.end(), above.begin(), above.end());
    IncludeGraph graph = IncludeGraph::Read(root, folders);

    std::printf("files read: %zu\n", graph.FileCount());
    std::vector<includegraph::Include> upward = graph.UpwardIncludes(layers);
    std::printf("upward includes: %zu\n", upward.size());
    for (const includegraph::Include& include : upward)
        std::printf("  %s:%d includes \"%s\"\n", include.from.c_str(), include.line,
                    include.to.c_str());

    std::vector<includegraph::Include> sdl = graph.SdlOutsideTheBackend();
    std::printf("SDL included outside engine/sdl: %zu\n", sdl.size());
    for (const includegraph::Include& include : sdl)
        std::printf("  %s:%d includes <%s>\n", include.from.c_str(), include.line,
                    include.to.c_str());

    std::vector<std::vector<std::string>> cycles = graph.Cycles();
    std::printf("include cycles: %zu\n", cycles.size());
    for (const std::vector<std::string>& cycle : cycles) {
        std::printf("  %zu components in %s:", cycle.size(), FoldersOf(cycle).c_str());
        for (const std::string& component : cycle) std::printf(" %s", component.c_str());
        std::printf("\n");
    }
    return upward.empty() && sdl.empty() ? 0 : 1;
}
