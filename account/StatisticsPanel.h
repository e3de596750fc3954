#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Subscription.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class PlayerStatistics;
struct StatisticsTally;

// The statistics screen's figures and chart: a table of the figures for all games and for each
// opponent strength, and a bar for each of the last games, a win above the line and a loss below
// it, as tall as the game's margin allows beside the others. Shows the scene's StatisticsRecord
// whenever it is switched on and while its statistics change.
class StatisticsPanel : public engine::Cloneable<StatisticsPanel> {
public:
    // The table's rows, top to bottom.
    enum class Row : size_t {
        Games,
        Wins,
        Losses,
        WinRate,
        Gins,
        BigGins,
        UndercutsGiven,
        UndercutsTaken,
        Knocks,
        BestStreak,
        AverageDeadwood,
    };
    static constexpr size_t kRows = 11;
    // All games, then easy, medium and hard.
    static constexpr size_t kColumns = 4;
    static constexpr engine::Color kWinColour{0.25f, 0.75f, 0.38f, 1};
    static constexpr engine::Color kLossColour{0.86f, 0.3f, 0.26f, 1};

    // The row's caption on the screen.
    static const char* Caption(Row row);
    // The row's figure of `tally` as shown: counts as they are, the win rate in whole percent,
    // the average deadwood with one decimal, "-" where there is nothing to divide.
    static std::string Figure(const StatisticsTally& tally, Row row);

    // Set by the builder: cells[row][column].
    std::array<std::array<engine::Text*, kColumns>, kRows> cells{};
    // Left to right, as many as PlayerStatistics::kRecentGames; their rectangles are sized here.
    std::vector<engine::GameObject*> bars;
    // The bars' line (a win's bottom edge, a loss's top edge), local to the bars' parent, and
    // the tallest a bar gets; the smallest margin still shows as kShortestBar.
    float barLineY = 0;
    float tallestBar = 100;
    static constexpr float kShortestBar = 8;
    // Says what the chart shows, or that there is nothing yet.
    engine::Text* chartNote = nullptr;

    void Show(const PlayerStatistics& statistics);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowChart(const PlayerStatistics& statistics);
    void Refresh();

    engine::Subscription changes_;
};
