/*
 * Draws a PlayerStatistics as a table of texts and a row of bars. Switching the panel on
 * subscribes to the scene's StatisticsRecord and draws at once; each later change runs Refresh,
 * Show and ShowChart again, and switching it off ends the subscription. No figures are kept
 * between draws, so each draw sets the whole table and chart anew. Cells, bars and the note may be
 * null, and are then skipped.
 */
#include "account/StatisticsPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "account/PlayerStatistics.h"
#include "account/StatisticsRecord.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

// Indexed by the value of Row, so the order must stay that of the enum. A row added there needs
// its caption here and a larger kRows.
constexpr std::array<const char*, StatisticsPanel::kRows> kCaptions = {
    "Games",
    "Wins",
    "Losses",
    "Win rate",
    "Gins",
    "Big gins",
    "Undercuts given",
    "Undercuts taken",
    "Knocks",
    "Best streak",
    "Average deadwood after layoffs",
};

constexpr const char* kNothing = "-";

std::string OneDecimal(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

}  // namespace

const char* StatisticsPanel::Caption(Row row) {
    return kCaptions[static_cast<size_t>(row)];
}

std::string StatisticsPanel::Figure(const StatisticsTally& tally, Row row) {
    switch (row) {
        case Row::Games:
            return std::to_string(tally.games);
        case Row::Wins:
            return std::to_string(tally.wins);
        case Row::Losses:
            return std::to_string(tally.losses);
        case Row::WinRate: {
            // The tally gives a share from 0 to 1, or none before the first game: 2 wins in 3
            // games is 0.667, times 100 and rounded to the nearest whole number, "67%".
            const auto rate = tally.WinRate();
            return rate ? std::to_string(std::lround(*rate * 100)) + "%" : kNothing;
        }
        case Row::Gins:
            return std::to_string(tally.figures.gins);
        case Row::BigGins:
            return std::to_string(tally.figures.bigGins);
        case Row::UndercutsGiven:
            return std::to_string(tally.figures.undercutsGiven);
        case Row::UndercutsTaken:
            return std::to_string(tally.figures.undercutsTaken);
        case Row::Knocks:
            return std::to_string(tally.figures.knocks);
        case Row::BestStreak:
            return std::to_string(tally.bestStreak);
        case Row::AverageDeadwood: {
            // 10 points of deadwood over 3 rounds give 3.33, shown as "3.3".
            const auto average = tally.AverageDeadwood();
            return average ? OneDecimal(*average) : kNothing;
        }
    }
    // Reached only with a value that is no Row.
    return kNothing;
}

void StatisticsPanel::OnEnable() {
    if (StatisticsRecord* record = StatisticsRecord::InScene(scene()))
        changes_ = record->OnChangedCB.Subscribe([this] { Refresh(); });
    // The subscription reports later changes only, so what is already in memory has to be drawn
    // here.
    Refresh();
}

void StatisticsPanel::OnDisable() {
    // The callback holds this panel's pointer; once cancelled, changes no longer redraw a panel
    // that is switched off.
    changes_.Cancel();
}

void StatisticsPanel::Refresh() {
    if (const StatisticsRecord* record = StatisticsRecord::InScene(scene()))
        Show(record->statistics());
}

void StatisticsPanel::Show(const PlayerStatistics& statistics) {
    // The order must match the columns of cells. The pointers lead into `statistics` and are used
    // only during this call.
    const std::array<const StatisticsTally*, kColumns> columns = {
        &statistics.all(), &statistics.against(rules::BotLevel::Easy),
        &statistics.against(rules::BotLevel::Medium), &statistics.against(rules::BotLevel::Hard)};
    for (size_t row = 0; row < kRows; ++row)
        for (size_t column = 0; column < kColumns; ++column)
            if (engine::Text* cell = cells[row][column])
                cell->text = Figure(*columns[column], static_cast<Row>(row));
    ShowChart(statistics);
}

// The newest game is the rightmost bar; the bars before the first game stay hidden.
void StatisticsPanel::ShowChart(const PlayerStatistics& statistics) {
    const auto& recent = statistics.recent();
    // Starting at 1 keeps the division below defined when there are no games or every margin is 0.
    int64_t widest = 1;
    for (const PlayerStatistics::RecentGame& game : recent)
        widest = std::max<int64_t>(widest, std::llabs(static_cast<int64_t>(game.margin)));
    // With 10 bars and 3 games, 7 stay empty and slots 7, 8 and 9 show games 0, 1 and 2. The
    // comparison keeps the unsigned subtraction from wrapping round when there are more games than
    // bars.
    const size_t empty = bars.size() > recent.size() ? bars.size() - recent.size() : 0;
    for (size_t slot = 0; slot < bars.size(); ++slot) {
        engine::GameObject* bar = bars[slot];
        if (!bar) continue;
        const bool used = slot >= empty && slot - empty < recent.size();
        bar->SetActive(used);
        if (!used) continue;
        const PlayerStatistics::RecentGame& game = recent[slot - empty];
        const double share = static_cast<double>(std::llabs(static_cast<int64_t>(game.margin))) /
                             static_cast<double>(widest);
        // The share scales only the part above the shortest bar. With tallestBar at 100, a margin
        // of 25 beside a widest of 50 gives 8 + 0.5 * 92 = 54.
        const float height = kShortestBar + static_cast<float>(share) * (tallestBar - kShortestBar);
        auto* rectangle = bar->GetComponent<engine::RectTransform>();
        if (rectangle) rectangle->SetSizeDelta({rectangle->sizeDelta().x, height});
        const engine::Vector3 at = bar->transform().localPosition();
        // Half the height away from the line puts a win's lower edge or a loss's upper edge on it,
        // for a rectangle positioned by its centre: with the line at 0, a bar 54 high goes to 27
        // or -27.
        const float centre = game.won ? barLineY + height / 2 : barLineY - height / 2;
        bar->transform().SetLocalPosition({at.x, centre, at.z});
        if (auto* image = bar->GetComponent<engine::Image>())
            image->color = game.won ? kWinColour : kLossColour;
    }
    if (!chartNote) return;
    if (recent.empty()) {
        chartNote->text = "No games yet";
        return;
    }
    const auto wins =
        std::count_if(recent.begin(), recent.end(),
                      [](const PlayerStatistics::RecentGame& game) { return game.won; });
    // The size is made signed before the wins, a signed count, are taken from it.
    chartNote->text = "Last " + std::to_string(recent.size()) + " games: " + std::to_string(wins) +
                      " won, " + std::to_string(static_cast<long>(recent.size()) - wins) + " lost";
}
