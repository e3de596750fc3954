/*
 * Checks which source file may include which: no include may point up the layers, SDL stays inside
 * its engine folder, and cycles stay within known groups. The first tests pass small made-up files
 * as text to AddFile and compare the graph's reports with exact lists. The last three put the same
 * questions to the project's real tree, which is read once and shared, so a new include that
 * breaks a rule fails here by name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tools/includegraph/IncludeGraph.h"
#include "tools/includegraph/SourceLayers.h"

using includegraph::Include;
using includegraph::IncludeGraph;
using includegraph::SourceLayers;

namespace {

// The name becomes the suffix of the test, so it may hold only letters, digits and underscores and
// must not repeat. goesUp says whether the include has to be reported.
struct LayerCase {
    const char* name;
    const char* file;
    const char* included;
    bool goesUp;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// LayerCase; without it a failing case would print as raw bytes.
void PrintTo(const LayerCase& c, std::ostream* out) {
    *out << c.file << " includes " << c.included << (c.goesUp ? " (up)" : "");
}

class LayerRule : public testing::TestWithParam<LayerCase> {};

// Flattens an include to text such as "account/StatsGold.cpp:3 shell/UIManager.h", so one
// comparison covers file, line and target, and a mismatch is readable.
std::vector<std::string> Described(const std::vector<Include>& includes) {
    std::vector<std::string> described;
    for (const Include& include : includes)
        described.push_back(include.from + ":" + std::to_string(include.line) + " " + include.to);
    return described;
}

}  // namespace

TEST_P(LayerRule, AnIncludeMayOnlyGoDownTheLayers) {
    const LayerCase& c = GetParam();
    IncludeGraph graph;
    graph.AddFile(c.file, std::string("#pragma once\n\n#include \"") + c.included + "\"\n");
    std::vector<std::string> expected;
    // For an allowed include the list stays empty, so the case fails on any report at all.
    if (c.goesUp) expected.push_back(std::string(c.file) + ":3 " + c.included);
    EXPECT_EQ(Described(graph.UpwardIncludes(SourceLayers::Game())), expected);
}

// The allowed includes come first, then those that must be reported. The layers are not one
// straight stack: backend/ may see shell/ and shell/ may see account/, yet both server/ to
// account/ and backend/ to server/ count as up. The server and the game are thus closed to each
// other, and app/ may see the server.
INSTANTIATE_TEST_SUITE_P(
    IncludeGraphTest, LayerRule,
    testing::Values(
        LayerCase{"TheTableSeesTheEngine", "table/Card.cpp", "engine/Transform.h", false},
        LayerCase{"FoldersOfOneLayerSeeEachOther", "table/Card.cpp", "match/GameManager.h", false},
        LayerCase{"TheBackendSeesTheShell", "backend/WithdrawPellManager.cpp", "shell/UIManager.h",
                  false},
        LayerCase{"TheShellSeesTheAccount", "shell/GameAreaMainScreen.cpp",
                  "account/StatsGold.h", false},
        LayerCase{"TheAppSeesTheServer", "app/BackendHost.cpp", "server/GinServer.h", false},
        LayerCase{"TheSdlBackendIsPartOfTheEngine", "engine/sdl/SdlApp.cpp", "engine/Log.h",
                  false},
        LayerCase{"TestsAreAboveEveryLayer", "tests/rules/MeldsTest.cpp", "app/UiFactory.h",
                  false},
        LayerCase{"AFileOutsideTheFoldersIsNoLayer", "table/Card.cpp", "DeploymentSettings.h",
                  false},
        LayerCase{"TheAccountDoesNotSeeTheShell", "account/HintMsg.h", "shell/Singleton.h", true},
        LayerCase{"TheTableDoesNotSeeTheAccount", "scoring/RoundEndScreen.cpp",
                  "account/StatsGold.h", true},
        LayerCase{"TheEngineSeesNoGame", "engine/Renderer.cpp", "table/Card.h", true},
        LayerCase{"TheRulesSeeNoEngine", "rules/Melds.cpp", "engine/Log.h", true},
        LayerCase{"TheServerDoesNotSeeTheGame", "server/CloudService.cpp", "account/Data_To_Save.h",
                  true},
        LayerCase{"TheGameDoesNotSeeTheServer", "backend/UserManager.cpp", "server/GinServer.h",
                  true}),
    [](const testing::TestParamInfo<LayerCase>& info) { return info.param.name; });

TEST(IncludeGraphTest, ReadsQuotedIncludesWithTheirLinesAndLeavesTheRestAlone) {
    IncludeGraph graph;
    graph.AddFile("account/StatsGold.cpp",
                  "#include \"account/StatsGold.h\"\n"
                  "#include <string>\n"
                  "  #  include \"shell/UIManager.h\"\n"
                  "// #include \"backend/PayManager.h\"\n"
                  "const char* kPath = \"#include \\\"app/LobbyBuilder.h\\\"\";\n"
                  "#include \"backend/PayManager.h\" // the shop\n");
    EXPECT_EQ(Described(graph.UpwardIncludes(SourceLayers::Game())),
              (std::vector<std::string>{"account/StatsGold.cpp:3 shell/UIManager.h",
                                        "account/StatsGold.cpp:6 backend/PayManager.h"}));
}

TEST(IncludeGraphTest, OnlyTheEnginesSdlBackendIncludesSdl) {
    IncludeGraph graph;
    graph.AddFile("engine/sdl/SdlApp.cpp", "#include <SDL.h>\n#include <SDL_ttf.h>\n");
    // Reaching SDL through the engine's own header is allowed; only a direct include of an SDL
    // header counts.
    graph.AddFile("app/GameMain.cpp", "#include <string>\n#include \"engine/sdl/SdlApp.h\"\n");
    graph.AddFile("tools/AssetGenerator.cpp", "#include <cstdio>\n#include <SDL_image.h>\n");
    graph.AddFile("bench/RenderBench.cpp", "#include <SDL2/SDL.h>\n");
    // The bench file was added last but is listed first, so the report is ordered by file and not
    // by the order of adding.
    EXPECT_EQ(Described(graph.SdlOutsideTheBackend()),
              (std::vector<std::string>{"bench/RenderBench.cpp:1 SDL2/SDL.h",
                                        "tools/AssetGenerator.cpp:2 SDL_image.h"}));
    // A system header is never a layer's file.
    graph.AddFile("engine/Log.cpp", "#include <table/Card.h>\n");
    // In quotes this include would go up from engine/ to table/; angle brackets alone keep it out.
    // The query also covers the files added above, none of which goes up.
    EXPECT_EQ(Described(graph.UpwardIncludes(SourceLayers::Game())), std::vector<std::string>{});
}

TEST(IncludeGraphTest, AHeaderAndItsSourceAreOneComponentOfACycle) {
    IncludeGraph graph;
    // The headers only declare; the sources include each other's header.
    graph.AddFile("match/GameManager.h", "class Player;\n");
    // Seen file by file there is no loop, since neither header includes anything. It appears only
    // when a header and its source count as one node: match/GameManager needs players/Player and
    // the other way round.
    graph.AddFile("match/GameManager.cpp",
                  "#include \"match/GameManager.h\"\n#include \"players/Player.h\"\n");
    graph.AddFile("players/Player.h", "class GameManager;\n");
    graph.AddFile("players/Player.cpp",
                  "#include \"players/Player.h\"\n#include \"match/GameManager.h\"\n");
    // A chain that leads into the cycle is not part of it.
    graph.AddFile("scoring/PlayerUI.cpp", "#include \"players/Player.h\"\n");
    // Components are named by path without extension. PlayerUI includes Player but nothing
    // includes it back, so it must be missing here.
    EXPECT_EQ(graph.Cycles(),
              (std::vector<std::vector<std::string>>{{"match/GameManager", "players/Player"}}));
}

TEST(IncludeGraphTest, SeparateCyclesAreReportedApartTheLargestFirst) {
    IncludeGraph graph;
    graph.AddFile("shell/A.h", "#include \"shell/B.h\"\n");
    graph.AddFile("shell/B.h", "#include \"shell/A.h\"\n");
    graph.AddFile("table/C.h", "#include \"table/D.h\"\n");
    graph.AddFile("table/D.h", "#include \"table/E.h\"\n#include \"engine/Log.h\"\n");
    // The source closes the loop from C over D and E back to C, although E's header is empty.
    graph.AddFile("table/E.cpp", "#include \"table/E.h\"\n#include \"table/C.h\"\n");
    graph.AddFile("table/E.h", "");
    // Only files read count: the engine's header was not read.
    EXPECT_EQ(graph.Cycles(), (std::vector<std::vector<std::string>>{
                                  {"table/C", "table/D", "table/E"}, {"shell/A", "shell/B"}}));
}

// The project's own tree, the layers and the folders above them, read once for the tests below:
// nothing in the layers includes the folders above, so no cycle runs through them.
const IncludeGraph& SourceTree() {
    // A static inside a function is filled on the first call, so a run that filters out the tree
    // tests does not read the tree, and the others share one graph.
    static const IncludeGraph graph = [] {
        // A copy, because the folders above the layers are appended to it.
        std::vector<std::string> folders = SourceLayers::Game().Folders();
        const std::vector<std::string>& above = SourceLayers::FoldersAboveTheLayers();
        folders.insert(folders.end(), above.begin(), above.end());
        return IncludeGraph::Read(GIN_SOURCE_DIR, folders);
    }();
    return graph;
}

const std::vector<std::vector<std::string>>& SourceCycles() {
    static const std::vector<std::vector<std::string>> cycles = SourceTree().Cycles();
    return cycles;
}

TEST(IncludeGraphTest, TheSourceTreeHasNoUpwardIncludeAndSdlOnlyInItsBackend) {
    const SourceLayers& layers = SourceLayers::Game();
    const IncludeGraph& graph = SourceTree();
    // An empty graph would satisfy both checks below, so a wrong source folder has to fail on the
    // file count.
    EXPECT_GT(graph.FileCount(), 500u) << "the source tree was not read from " << GIN_SOURCE_DIR;
    EXPECT_EQ(Described(graph.UpwardIncludes(layers)), std::vector<std::string>{});

    EXPECT_EQ(Described(graph.SdlOutsideTheBackend()), std::vector<std::string>{});
}

// The card objects are given what they ask of the match (the referee, the stock, the counter
// as small table interfaces), so no cycle runs from the table up through the controller.
TEST(IncludeGraphTest, TheTablesCardObjectsShareNoCycleWithTheMatchAbove) {
    const IncludeGraph& graph = SourceTree();
    ASSERT_GT(graph.FileCount(), 500u) << "the source tree was not read from " << GIN_SOURCE_DIR;
    // The slash belongs to the prefix; without it a folder whose name merely begins with "table"
    // would match too.
    const auto inTable = [](const std::string& component) {
        return component.starts_with("table/");
    };
    for (const std::vector<std::string>& cycle : SourceCycles()) {
        // A cycle has to lie wholly in table/ or wholly outside it. Two table members in a cycle
        // of two pass; the same two with match/GameManager give 2 against 3 and fail.
        const auto tableMembers = std::count_if(cycle.begin(), cycle.end(), inTable);
        if (tableMembers == 0) continue;
        EXPECT_EQ(static_cast<size_t>(tableMembers), cycle.size())
            << "a cycle mixes table/ with the layers above: " << ::testing::PrintToString(cycle);
    }
}

// The piles and the deadwood counter ask the match through small interfaces (the piles' referee,
// the table's referee), so the only cycle through the controller is the controller and the
// seats it owns.
TEST(IncludeGraphTest, TheControllersCycleHoldsOnlyTheControllerAndItsSeats) {
    const IncludeGraph& graph = SourceTree();
    ASSERT_GT(graph.FileCount(), 500u) << "the source tree was not read from " << GIN_SOURCE_DIR;
    const auto isControllerOrSeat = [](const std::string& component) {
        return component == "match/GameManager" || component.starts_with("players/");
    };
    for (const std::vector<std::string>& cycle : SourceCycles()) {
        // Cycles without the controller are not judged here, and if it is in no cycle at all the
        // test passes.
        if (std::find(cycle.begin(), cycle.end(), "match/GameManager") == cycle.end()) continue;
        // EXPECT lets the loop go on, so one run names all the strangers in the cycle.
        for (const std::string& member : cycle)
            EXPECT_TRUE(isControllerOrSeat(member))
                << member << " shares a cycle with the controller: "
                << ::testing::PrintToString(cycle);
    }
}
