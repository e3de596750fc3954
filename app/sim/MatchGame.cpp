/*
 * Plays rounds directly on the rules engine, with no table or clock. Each move is chosen for the
 * seat whose turn it is, applied to the match, and its events are added to a log; when the round
 * ends, log and match together become a GameRecord. Play runs one round, while PlayToTarget
 * repeats rounds until the game ends, with a new log each time but the same generators. Errors
 * travel as text, an empty string meaning that the round was completed.
 */
#include "app/sim/MatchGame.h"

#include <random>
#include <string>
#include <vector>

#include "app/sim/GameRecord.h"
#include "app/sim/SmartTouchPolicy.h"
#include "rules/BotPolicy.h"
#include "rules/DealOrder.h"
#include "rules/Match.h"

namespace {

using rules::Seat;

std::string SeatName(Seat seat) {
    return seat == Seat::Human ? "human" : "bot";
}

std::vector<std::string> CodesOf(std::span<const CardFace> cards) {
    std::vector<std::string> codes;
    codes.reserve(cards.size());
    for (const CardFace& card : cards) codes.push_back(rules::FaceCode(card));
    return codes;
}

}  // namespace

// The game's record as the table's move log writes it: each move when it takes effect, a
// refill right after the draw that emptied the stock.
class MatchLog {
public:
    // Rebuilds the deal from its seed instead of reading the hands, which keeps the cards in the
    // order they were dealt.
    void Dealt(const rules::Match& match, int32_t seed) {
        const auto order = rules::DealOrder(seed);
        // The first 20 cards alternate, beginning with the starter. If the human starts, it gets
        // positions 0, 2, ... 18 and the bot 1, 3, ... 19; otherwise the two swap. Position 20 is
        // the upcard.
        const size_t humanFirst = match.starter == Seat::Human ? 0 : 1;
        for (size_t i = 0; i < 20; ++i) {
            std::vector<std::string>& hand = (i % 2 == humanFirst) ? humanDealt : botDealt;
            hand.push_back(rules::FaceCode(order[i]));
        }
        upcard = rules::FaceCode(order[20]);
    }

    void Record(const rules::Match& match, const rules::MatchEvents& events) {
        for (const rules::MatchEvent& event : events.Events()) {
            switch (event.kind) {
                case rules::MatchEventKind::Dealt:
                    Dealt(match, event.value);
                    break;
                case rules::MatchEventKind::Passed:
                    Add(event.seat, rules::MoveKind::Pass, nullptr);
                    break;
                case rules::MatchEventKind::TookDiscard:
                    ++draws;
                    Add(event.seat, rules::MoveKind::TakeDiscard, &event.card);
                    break;
                case rules::MatchEventKind::TookStock:
                    ++draws;
                    Add(event.seat, rules::MoveKind::TakeStock, &event.card);
                    break;
                case rules::MatchEventKind::Refilled:
                    // Record runs after the whole move has been applied, so this lists the stock
                    // as the move left it.
                    moves.push_back("{\"event\":\"refill\",\"order\":" +
                                    JsonStrings(CodesOf(match.stock.Cards())) + "}");
                    break;
                case rules::MatchEventKind::Discarded:
                    Add(event.seat, rules::MoveKind::Discard, &event.card);
                    break;
                case rules::MatchEventKind::Knocked:
                    Add(event.seat, rules::MoveKind::Knock, &event.card);
                    break;
                case rules::MatchEventKind::WentGin:
                    Add(event.seat, rules::MoveKind::Gin, &event.card);
                    break;
                case rules::MatchEventKind::WentBigGin:
                    Add(event.seat, rules::MoveKind::BigGin, nullptr);
                    break;
                case rules::MatchEventKind::LaidOff:
                    // Layoffs have their own list and do not appear among the moves.
                    layoffs.push_back(rules::FaceCode(event.card));
                    break;
                case rules::MatchEventKind::RoundScored:
                // Nothing to log: RecordOf reads the scores from the match itself.
                case rules::MatchEventKind::GameOver:
                    break;
            }
        }
    }

    std::vector<std::string> humanDealt;
    std::vector<std::string> botDealt;
    std::string upcard;
    std::vector<std::string> moves;
    std::vector<std::string> layoffs;
    int draws = 0;

private:
    // A null card leaves the "card" key out, as for a pass or big gin.
    void Add(Seat seat, rules::MoveKind kind, const CardFace* card) {
        std::string entry = "{\"seat\":" + JsonString(SeatName(seat)) +
                            ",\"action\":" + JsonString(rules::MoveName(kind));
        if (card != nullptr) entry += ",\"card\":" + JsonString(rules::FaceCode(*card));
        moves.push_back(entry + "}");
    }
};

// The human's seat: its policy, and the careless finger's own generator.
class HumanSeat {
public:
    HumanSeat(SimOptions::Human human, uint32_t seed) : human_(human), random_(seed) {}

    // The timed-out choice draws from `choices`, which the bot uses too, while random touches draw
    // from random_ and so leave the bot's sequence undisturbed.
    rules::Move Choose(const rules::Match& match, rules::Rng& choices) {
        // False denies this seat the open information that some bot levels get in PlayRound.
        const rules::SeatView view = rules::ViewOf(match, Seat::Human, false);
        switch (human_) {
            case SimOptions::Human::SmartTouch:
                return ChooseLikeSmartTouch(view);
            case SimOptions::Human::RandomTouch:
                return RandomLegal(match);
            case SimOptions::Human::Timeout:
                break;
        }
        return rules::ChooseForTimedOutSeat(view, choices);
    }

private:
    rules::Move RandomLegal(const rules::Match& match) {
        rules::MoveList legal;
        rules::LegalMoves(match, Seat::Human, legal);
        // Both bounds are inclusive, hence count - 1: five legal moves give an index from 0 to 4.
        // At least one legal move must exist.
        return legal.moves[std::uniform_int_distribution<size_t>(0, legal.count - 1u)(random_)];
    }

    SimOptions::Human human_;
    std::mt19937 random_;
};

namespace {

int CardsInPlay(const rules::Match& match) {
    return static_cast<int>(match.hands[0].size() + match.hands[1].size() + match.stock.size() +
                            match.discardPile.size());
}

}  // namespace

// Without a target the setup keeps its default game type and points; a target above zero makes it
// a Classic game to that score.
rules::MatchSetup MatchGame::SetupFor(int32_t seed) const {
    rules::MatchSetup setup;
    setup.seed = seed;
    setup.humanStarts = options_.playerStarts;
    if (options_.matchTo > 0) {
        setup.gameType = GameType::Classic;
        setup.pointsToWin = options_.matchTo;
    }
    return setup;
}

// Plays until the round or game has ended. Returns an empty string then, or a message opening with
// `where` if the round overruns, a move is refused or the card count is off.
std::string MatchGame::PlayRound(rules::Match& match, MatchLog& log, rules::Rng& choices,
                                 HumanSeat& human, const std::string& where) const {
    const rules::BotLevel level = BotLevelOf(options_.opponent);
    for (int moves = 0;
         match.phase != GamePhase::GameEnded && match.phase != GamePhase::RoundEnded; ++moves) {
        // The loop condition is tested first, so a round that ends on exactly the last permitted
        // move is not an error.
        if (moves >= kMaxMoves)
            return where + " did not end within " + std::to_string(kMaxMoves) +
                   " moves; phase " + ToString(match.phase);
        const rules::Move move =
            match.turn == Seat::Human
                ? human.Choose(match, choices)
                : rules::Choose(level,
                                rules::ViewOf(match, Seat::Opponent,
                                              rules::PlaysWithOpenInformation(level)),
                                choices);
        // A new list for each move, so that Record sees no event twice.
        rules::MatchEvents events;
        if (!rules::Apply(match, move, events))
            return where + ": the " + SeatName(move.seat) + "'s move " +
                   rules::MoveName(move.kind) + " is not legal in phase " +
                   ToString(match.phase);
        // Logged only after Apply has succeeded, so a refused move does not enter the record.
        log.Record(match, events);
        // Hands, stock and discard pile must together hold the full deck after every move; a
        // different sum means a card was lost or doubled.
        if (options_.check && CardsInPlay(match) != RuleConstants::DECK_SIZE)
            return where + ": " + std::to_string(CardsInPlay(match)) +
                   " cards in play after a move";
    }
    return "";
}

// Must run before the next round is dealt, because the final hands and the outcome are read from
// the match. Index 0 is the human and 1 the bot.
GameRecord MatchGame::RecordOf(const rules::Match& match, const MatchLog& log, int index,
                               int32_t seed) const {
    const rules::RoundEnd& end = match.roundEnd;
    const rules::RoundOutcome& outcome = end.outcome;
    GameRecord record;
    record.game = index;
    record.seed = seed;
    // The seed of this deal, recorded beside the seed the game was started with.
    record.dealSeed = match.seed;
    record.opponent = BotNameOf(BotLevelOf(options_.opponent));
    record.human = SimGame::HumanName(options_.human);
    record.playerStarts = options_.playerStarts;
    record.humanHand = log.humanDealt;
    record.botHand = log.botDealt;
    record.upcard = log.upcard;
    record.moves = log.moves;
    record.winType = end.declared;
    // Who ended the round, which is not always who won it: if the human knocks and is undercut,
    // this is true and humanWon is false.
    record.humanEndedRound = end.declarer == Seat::Human;
    record.humanFinal = CodesOf(match.hands[0].Cards());
    record.botFinal = CodesOf(match.hands[1].Cards());
    record.humanDeadwood = end.deadwood[0];
    record.botDeadwood = end.deadwood[1];
    record.layoffs = log.layoffs;
    record.humanWon = outcome.winner == Seat::Human;
    record.undercut = outcome.winType == WinType::Undercut;
    record.winnerDeadwood = outcome.winnerDeadwood;
    record.loserDeadwood = outcome.loserDeadwood;
    record.points = outcome.points;
    record.bonus = outcome.bonus;
    record.humanScore = outcome.scores[0];
    record.botScore = outcome.scores[1];
    record.coinsBefore = options_.coins;
    // The coins move once, with the round that ends the game.
    record.coinsAfter = options_.coins;
    // In earlier rounds of a longer game both balances stay equal. If the settlement yields no
    // value, the starting coins are kept.
    if (match.phase == GamePhase::GameEnded)
        record.coinsAfter =
            rules::SettleCoins(options_.coins, outcome.coinChange).value_or(options_.coins);
    record.timed = false;
    record.turns = log.draws;
    return record;
}

SimGame::Outcome MatchGame::Play(int index, int32_t seed) {
    const std::string where =
        "game " + std::to_string(index) + " (seed " + std::to_string(seed) + ")";
    rules::MatchEvents events;
    rules::Match match = rules::StartMatch(SetupFor(seed), events);
    MatchLog log;
    log.Record(match, events);
    // Seeded draws make a game repeatable from its seed; otherwise the choices differ from run to
    // run. The human seat's generator takes the game seed in both cases.
    rules::Rng choices = options_.seededDraws ? rules::Rng::ForGame(seed)
                                              : rules::Rng(std::random_device{}());
    HumanSeat human(options_.human, static_cast<uint32_t>(seed));
    if (std::string error = PlayRound(match, log, choices, human, where); !error.empty())
        return {std::nullopt, error};
    return {RecordOf(match, log, index, seed), ""};
}

MatchGame::WholeGame MatchGame::PlayToTarget(int index, int32_t seed) {
    const std::string where =
        "game " + std::to_string(index) + " (seed " + std::to_string(seed) + ")";
    WholeGame game;
    rules::MatchEvents events;
    rules::Match match = rules::StartMatch(SetupFor(seed), events);
    rules::Rng choices = options_.seededDraws ? rules::Rng::ForGame(seed)
                                              : rules::Rng(std::random_device{}());
    // Created once, outside the loop, so its generator runs on from round to round; a new one per
    // round would repeat the same sequence.
    HumanSeat human(options_.human, static_cast<uint32_t>(seed));
    while (true) {
        MatchLog log;
        // The events hold the coming round's deal, from StartMatch the first time and from
        // DealNextRound afterwards, so they must be recorded before any move.
        log.Record(match, events);
        const std::string roundWhere =
            where + " round " + std::to_string(match.roundsPlayed + 1);
        // While a round is being played roundsPlayed does not count it yet, hence the + 1: the
        // first is named 0 + 1 = 1. After the round the count itself is the number, as stored
        // below.
        if (std::string error = PlayRound(match, log, choices, human, roundWhere);
            !error.empty()) {
            // Rounds completed before the error stay in the result.
            game.error = error;
            return game;
        }
        game.rounds.push_back(RecordOf(match, log, index, seed));
        game.rounds.back().round = match.roundsPlayed;
        // Leaves before another deal, so the match still holds the final result read below.
        if (match.phase == GamePhase::GameEnded) break;
        rules::DealNextRound(match, events);
    }
    game.result = match.result;
    return game;
}
