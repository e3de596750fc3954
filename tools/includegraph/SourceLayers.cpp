/*
 * Answers layer questions by plain string lookup in one table. LayerOf maps a path to a layer by
 * its top folder, and MayInclude compares two such layers by name. Game builds its table on the
 * first call and returns that same object afterwards.
 */
#include "tools/includegraph/SourceLayers.h"

#include <algorithm>
#include <utility>

namespace includegraph {

SourceLayers::SourceLayers(std::vector<Layer> layers) : layers_(std::move(layers)) {}

const SourceLayers& SourceLayers::Game() {
    // Sees lists are not followed transitively, so account must name services even though table
    // already sees it.
    static const SourceLayers game({
        {"engine", {"engine"}, {}},
        // The rules core is plain code: it sees nothing of the engine either.
        {"rules", {"rules"}, {}},
        {"services", {"services"}, {"rules", "engine"}},
        {"table", {"table", "match", "players", "scoring"}, {"services", "rules", "engine"}},
        {"account", {"account"}, {"table", "services", "rules", "engine"}},
        {"shell", {"shell"}, {"account", "table", "services", "rules", "engine"}},
        {"backend", {"backend"}, {"shell", "account", "table", "services", "rules", "engine"}},
        {"server", {"server"}, {"services", "rules", "engine"}},
        {"app",
         {"app"},
         {"server", "backend", "shell", "account", "table", "services", "rules", "engine"}},
    });
    return game;
}

const Layer* SourceLayers::LayerOf(std::string_view path) const {
    // "table/Card.cpp" gives "table"; without a slash, find returns npos and substr keeps the
    // whole path, hence the size test.
    std::string_view top = path.substr(0, path.find('/'));
    if (top.size() == path.size()) return nullptr;  // a file at the root
    for (const Layer& layer : layers_) {
        // The first layer listing the folder wins; the pointer is into layers_, so it must not
        // outlive this object.
        if (std::find(layer.folders.begin(), layer.folders.end(), top) != layer.folders.end())
            return &layer;
    }
    return nullptr;
}

// A layer may include itself without being in its own sees list.
bool SourceLayers::MayInclude(const Layer& from, const Layer& to) const {
    return from.name == to.name ||
           std::find(from.sees.begin(), from.sees.end(), to.name) != from.sees.end();
}

const std::vector<std::string>& SourceLayers::FoldersAboveTheLayers() {
    static const std::vector<std::string> folders = {"tools", "tests", "bench", "fuzz"};
    return folders;
}

std::vector<std::string> SourceLayers::Folders() const {
    std::vector<std::string> folders;
    for (const Layer& layer : layers_)
        folders.insert(folders.end(), layer.folders.begin(), layer.folders.end());
    return folders;
}

}  // namespace includegraph
