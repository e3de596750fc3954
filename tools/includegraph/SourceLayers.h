#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace includegraph {

// A layer of the code: the folders it is made of, and the other layers its files may include
// from (those below it).
struct Layer {
    std::string name;
    std::vector<std::string> folders;
    std::vector<std::string> sees;
};

// Which layer a source file belongs to (by its top folder) and whether one layer may include
// from another.
class SourceLayers {
public:
    explicit SourceLayers(std::vector<Layer> layers);

    // The game's layers, lowest first:
    //   engine < rules < services < table < account < shell < backend < app
    // with gin-server beside the game on the services layer (only the app starts it).
    static const SourceLayers& Game();

    // nullptr for a file outside every layer (tests, benchmarks, tools).
    const Layer* LayerOf(std::string_view path) const;
    bool MayInclude(const Layer& from, const Layer& to) const;
    // Every folder of every layer.
    std::vector<std::string> Folders() const;
    // The folders of sources above every layer: tools, tests, benchmarks, fuzzers.
    static const std::vector<std::string>& FoldersAboveTheLayers();

private:
    std::vector<Layer> layers_;
};

}  // namespace includegraph
