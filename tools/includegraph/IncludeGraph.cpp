/*
 * Collects the include lines of source files and checks them against structural rules. Reading
 * walks the folders and hands each file's text to the line parser, which fills a table keyed by
 * path. The three queries then work from that table: includes the layer rules forbid, SDL headers
 * used outside their folder, and cycles. For cycles, a header and its source file count as one
 * component, and a depth-first search finds the groups.
 */
#include "tools/includegraph/IncludeGraph.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace includegraph {

namespace {

// Group 1 holds a quoted path and group 2 a bracketed one; AddFile tells them apart by which
// matched. The anchor skips lines where the directive follows a // mark.
const std::regex kInclude(R"re(^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>))re");

bool IsSourceFile(const std::filesystem::path& path) {
    return path.extension() == ".h" || path.extension() == ".cpp";
}

using ComponentGraph = std::map<std::string, std::set<std::string>>;

// Tarjan's strongly connected components: every group of more than one component.
class CycleFinder {
public:
    // Keeps a reference, so the graph must outlive the finder. Every included component must also
    // be a key of the graph, or the at() in Visit throws.
    explicit CycleFinder(const ComponentGraph& graph) : graph_(graph) {}

    std::vector<std::vector<std::string>> Find() {
        for (const auto& [component, _] : graph_)
            if (!order_.count(component)) Visit(component);
        return cycles_;
    }

private:
    // order_ is the visiting number and lowest_ the smallest such number found reachable among
    // components still on the stack. For a -> b -> c -> a the orders are 0, 1, 2 and all three end
    // with lowest 0, so only a closes the group and pops c, b and a.
    void Visit(const std::string& component) {
        order_[component] = lowest_[component] = next_++;
        stack_.push_back(component);
        onStack_.insert(component);
        for (const std::string& included : graph_.at(component)) {
            if (!order_.count(included)) {
                Visit(included);
                // Must follow the recursive call, which settles the included component's lowest
                // value.
                lowest_[component] = std::min(lowest_[component], lowest_[included]);
            } else if (onStack_.count(included)) {
                // A component already off the stack belongs to a finished group and cannot lead
                // back here, so it is ignored.
                lowest_[component] = std::min(lowest_[component], order_[included]);
            }
        }
        // Not the first visited of its group, so it stays on the stack for that one to pop.
        if (lowest_[component] != order_[component]) return;
        std::vector<std::string> group;
        std::string member;
        do {
            member = stack_.back();
            stack_.pop_back();
            onStack_.erase(member);
            group.push_back(member);
        } while (member != component);
        // A lone component is no cycle, as Cycles leaves out edges from a component to itself.
        if (group.size() < 2) return;
        std::sort(group.begin(), group.end());
        cycles_.push_back(std::move(group));
    }

    const ComponentGraph& graph_;
    std::map<std::string, int> order_;
    std::map<std::string, int> lowest_;
    std::vector<std::string> stack_;
    std::set<std::string> onStack_;
    int next_ = 0;
    std::vector<std::vector<std::string>> cycles_;
};

}  // namespace

std::string ComponentOf(std::string_view path) {
    std::string_view::size_type dot = path.rfind('.');
    std::string_view::size_type slash = path.rfind('/');
    // A dot before the last slash belongs to a folder name: "a.b/file" stays whole, while
    // "engine/Vector2.h" becomes "engine/Vector2".
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::string(path);
    return std::string(path.substr(0, dot));
}

IncludeGraph IncludeGraph::Read(const std::filesystem::path& root,
                                const std::vector<std::string>& folders) {
    IncludeGraph graph;
    for (const std::string& folder : folders) {
        std::error_code missing;
        std::filesystem::recursive_directory_iterator files(root / folder, missing);
        // A folder that cannot be opened is skipped rather than throwing.
        if (missing) continue;
        for (const std::filesystem::directory_entry& entry : files) {
            if (!entry.is_regular_file() || !IsSourceFile(entry.path())) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            // Paths are made relative to root with forward slashes so they can match the text of
            // quoted includes.
            graph.AddFile(entry.path().lexically_relative(root).generic_string(), text.str());
        }
    }
    return graph;
}

void IncludeGraph::AddFile(const std::string& path, std::string_view text) {
    // Creates the entry even for a file without includes, since Cycles uses the keys to recognise
    // the project's own files.
    std::vector<Include>& includes = includesByFile_[path];
    std::istringstream lines{std::string(text)};
    std::string line;
    std::smatch match;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!std::regex_search(line, match, kInclude)) continue;
        const bool system = !match[1].matched;
        includes.push_back({path, match[system ? 2 : 1].str(), number, system});
    }
}

std::vector<Include> IncludeGraph::UpwardIncludes(const SourceLayers& layers) const {
    std::vector<Include> upward;
    for (const auto& [file, includes] : includesByFile_) {
        const Layer* from = layers.LayerOf(file);
        if (!from) continue;
        for (const Include& include : includes) {
            // System includes and targets without a layer are not judged.
            const Layer* to = include.system ? nullptr : layers.LayerOf(include.to);
            if (to && !layers.MayInclude(*from, *to)) upward.push_back(include);
        }
    }
    return upward;
}

std::vector<Include> IncludeGraph::SdlOutsideTheBackend() const {
    std::vector<Include> outside;
    for (const auto& [file, includes] : includesByFile_) {
        if (file.rfind("engine/sdl/", 0) == 0) continue;
        for (const Include& include : includes) {
            // rfind from position 0 is a prefix test.
            if (include.system && include.to.rfind("SDL", 0) == 0) outside.push_back(include);
        }
    }
    return outside;
}

std::vector<std::vector<std::string>> IncludeGraph::Cycles() const {
    ComponentGraph graph;
    for (const auto& [file, includes] : includesByFile_) {
        std::set<std::string>& edges = graph[ComponentOf(file)];
        for (const Include& include : includes) {
            // A system, generated or outside header.
            if (include.system || !includesByFile_.count(include.to)) continue;
            std::string included = ComponentOf(include.to);
            // Foo.cpp including Foo.h adds no edge. Foo.cpp including Bar.h and Bar.cpp including
            // Foo.h do form a cycle, even if the headers include nothing.
            if (included != ComponentOf(file)) edges.insert(included);
        }
    }
    std::vector<std::vector<std::string>> cycles = CycleFinder(graph).Find();
    // Largest group first, then by first name; front() is valid because each group has at least
    // two members.
    std::sort(cycles.begin(), cycles.end(), [](const auto& a, const auto& b) {
        return a.size() != b.size() ? a.size() > b.size() : a.front() < b.front();
    });
    return cycles;
}

}  // namespace includegraph
