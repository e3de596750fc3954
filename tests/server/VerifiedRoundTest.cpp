/*
 * Checks that the server credits a round only after replaying it: a player opens a game, the test
 * plays it to the end from the seed the server gave, and the moves are posted to the ledger with
 * the coins claimed. Tests change one part of that entry and compare the reply code and the
 * balance. In these tests 103 answers a request without a token, 109 a malformed one, 123 a game
 * not opened for the player as described, 124 moves that do not replay, 125 a wrong amount and 126
 * a game already settled. A last fixture accepts rounds that name no game.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "server/Crypto.h"
#include "tests/server/LedgerServer.h"
#include "tests/server/PlayedGame.h"

namespace server_test {
namespace {

// The ledger server with two signed-in players.
class VerifiedRounds : public LedgerServer {
protected:
    void SetUp() override {
        LedgerServer::SetUp();
        // A skip in the base SetUp returns from that function only. Without this check the players
        // would be created although the setup had been skipped.
        if (IsSkipped()) return;
        ann_ = NewPlayer();
        bob_ = NewPlayer();
    }

    // The id and seed from the server's reply together with the bot and starting side that were
    // asked for: what is needed to play the same game locally and to name it in an entry.
    struct OpenedGame {
        std::string id;
        std::int32_t seed = 0;
        bool playerStarts = true;
        rules::BotLevel bot = rules::BotLevel::Medium;
    };
    // `bot` goes to the server and `level` steers the local play, so the two must mean the same
    // bot; otherwise the moves would not be those the server expects.
    OpenedGame Open(const Player& player, const char* bot, rules::BotLevel level,
                    bool playerStarts) {
        const Reply reply = PostJson(
            "/v1/games", Json{{"bot", bot}, {"gameType", "Quick"}, {"playerStarts", playerStarts}},
            player.idToken);
        EXPECT_EQ(reply.Code(), 0) << reply.body;
        EXPECT_EQ(reply.json.value("gameType", ""), "Quick");
        // The values follow the order of the fields of OpenedGame. A reply without an id or seed
        // gives an empty id and -1, and the test continues, because the checks above are EXPECTs.
        return {reply.json.value("gameId", ""), reply.json.value("seed", -1), playerStarts, level};
    }
    OpenedGame OpenMedium(const Player& player) {
        return Open(player, "medium", rules::BotLevel::Medium, true);
    }
    using PlayedGame = played_game::PlayedGame;
    // Plays locally from the game's seed, with no request to the server. A game that did not reach
    // its end is reported with its seed, so that it can be played again.
    static PlayedGame Play(const OpenedGame& game, int timeoutEvery = 4) {
        PlayedGame played = played_game::Play(game.seed, game.playerStarts, game.bot, timeoutEvery);
        EXPECT_TRUE(played.ended) << "seed " << game.seed;
        return played;
    }

    // The claimed amount is passed separately from the moves, which lets a test send true moves
    // with a false amount or the reverse. The type is fixed to Quick, the one that Open asks for.
    static Json RoundEntry(const std::string& key, std::int64_t amount, const OpenedGame& game,
                           const Json& moves) {
        return {{"kind", "round"},
                {"key", key},
                {"amount", amount},
                {"round",
                 {{"gameId", game.id}, {"seed", game.seed}, {"gameType", "Quick"}, {"moves", moves}}}};
    }
    // The entry holds no player; whose ledger it goes to follows from the token alone.
    Reply Post(const Player& player, const Json& entry) {
        return PostJson("/v1/ledger/entries", entry, player.idToken);
    }

    Player ann_;
    Player bob_;
};

TEST_P(VerifiedRounds, ATrueRoundOfEachBotIsCreditedWithTheCoinsItsMovesGive) {
    struct Case {
        const char* bot;
        rules::BotLevel level;
        bool playerStarts;
    };
    std::int64_t expected = BalanceOf(ann_);
    // The three bots are covered, and both starting sides: the medium bot opens its game, the
    // player opens the other two.
    for (const Case& c : {Case{"easy", rules::BotLevel::Easy, true},
                          Case{"medium", rules::BotLevel::Medium, false},
                          Case{"hard", rules::BotLevel::Hard, true}}) {
        const OpenedGame game = Open(ann_, c.bot, c.level, c.playerStarts);
        const PlayedGame played = Play(game);
        const Reply reply =
            Post(ann_, RoundEntry(std::string("true-") + c.bot, played.coinChange, game,
                                  played.moves));
        // The sum runs over all rounds on one account. Nothing else may change the balance, and
        // nothing does, since each game is paid before the next one is opened.
        expected += played.coinChange;
        ASSERT_EQ(reply.Code(), 0) << c.bot << ": " << reply.body;
        EXPECT_TRUE(reply.json.value("applied", false));
        // The default is the wrong answer, so a reply that lacks the field fails.
        EXPECT_TRUE(reply.json.value("verified", false));
        EXPECT_EQ(reply.json.value("balance", std::int64_t{-1}), expected) << c.bot;
    }
    EXPECT_EQ(BalanceOf(ann_), expected);
}

TEST_P(VerifiedRounds, AForgedScoreIsRefusedAndTheTrueOneStillPays) {
    const OpenedGame game = OpenMedium(ann_);
    const PlayedGame played = Play(game);
    const std::int64_t before = BalanceOf(ann_);
    // One coin too many, one too few and a fixed sum: with a true result of 20 these are 21, 19
    // and 150. The moves are genuine, so the refusal is about the amount.
    for (std::int64_t forged : {played.coinChange + 1, played.coinChange - 1, std::int64_t{150}})
        EXPECT_EQ(Post(ann_, RoundEntry("forged-" + std::to_string(forged), forged, game,
                                        played.moves))
                      .Code(),
                  125)
            << forged;
    EXPECT_EQ(BalanceOf(ann_), before);
    // The refused claims must neither pay nor close the game, so the same moves with the right
    // amount are still accepted.
    EXPECT_EQ(Post(ann_, RoundEntry("true", played.coinChange, game, played.moves)).Code(), 0);
    EXPECT_EQ(BalanceOf(ann_), before + played.coinChange);
}

// The index of the first move of `seat` that is one of `actions`, or the number of moves.
std::size_t FirstMove(const Json& moves, const char* seat, std::initializer_list<const char*> actions) {
    for (std::size_t i = 0; i < moves.size(); ++i)
        for (const char* action : actions)
            if (moves[i]["seat"] == seat && moves[i]["action"] == action) return i;
    // The length serves as "not found", so callers compare the result with size() before using it
    // as an index.
    return moves.size();
}

TEST_P(VerifiedRounds, MovesTheRulesOrTheBotWouldNotPlayAreRefused) {
    // The cases change a discard and a stock draw of the human and a draw of the bot, which a
    // short game may lack; the seed is the server's, so games are opened until one has all three.
    OpenedGame game;
    PlayedGame played;
    std::size_t firstBotDraw = 0;
    for (int tries = 0; tries < 50; ++tries) {
        // Opening another game settles the previous unpaid one with a penalty, so the retries cost
        // coins. This test compares no balance, and only the last game stays open for the posts
        // below.
        game = OpenMedium(ann_);
        played = Play(game);
        firstBotDraw = FirstMove(played.moves, "bot", {"take_stock", "take_discard"});
        if (!played.cardNotHeld.empty() && firstBotDraw < played.moves.size() &&
            FirstMove(played.moves, "human", {"take_stock"}) < played.moves.size())
            break;
    }
    // The loop may also end after fifty tries without a suitable game. The three conditions are
    // therefore asserted again before the indexes are used.
    ASSERT_FALSE(played.cardNotHeld.empty());
    ASSERT_LT(firstBotDraw, played.moves.size());
    ASSERT_LT(FirstMove(played.moves, "human", {"take_stock"}), played.moves.size());
    struct Case {
        const char* what;
        Json moves;
    };
    // Each variant starts from a fresh copy of the true moves and changes one thing, so that a
    // refusal can be traced to that change.
    Json takeStockOnTheOffer = played.moves;
    takeStockOnTheOffer[0] = {{"seat", "human"}, {"action", "take_stock"}};
    Json discardNotHeld = played.moves;
    discardNotHeld[played.firstHumanDiscard]["card"] = played.cardNotHeld;
    Json otherBotDraw = played.moves;
    // Swaps the bot's draw for the other pile. The server knows the bot's policy and must notice a
    // choice that the policy would not make.
    otherBotDraw[firstBotDraw]["action"] =
        played.moves[firstBotDraw]["action"] == "take_stock" ? "take_discard" : "take_stock";
    Json cutShort = played.moves;
    cutShort.erase(cutShort.size() - 1);
    Json onePastTheEnd = played.moves;
    onePastTheEnd.push_back({{"seat", "human"}, {"action", "take_stock"}});
    Json otherCardDrawn = played.moves;
    for (Json& move : otherCardDrawn)
        if (move["seat"] == "human" && move["action"] == "take_stock") {
            // Puts in the ace of clubs, or the two when the ace was the real card, so that the
            // claimed card always differs from the drawn one. Only the human's first stock draw is
            // changed.
            move["card"] = move["card"] == "AC" ? "2C" : "AC";
            break;
        }
    Json wrongSeat = played.moves;
    // OpenMedium lets the player start, so the first move belongs to the human and this claim is
    // wrong.
    wrongSeat[0]["seat"] = "bot";
    for (const Case& c : {Case{"take_stock on the upcard offer", takeStockOnTheOffer},
                          Case{"a discard of a card not held", discardNotHeld},
                          Case{"a bot draw its policy does not make", otherBotDraw},
                          Case{"the last move missing", cutShort},
                          Case{"a move after the end", onePastTheEnd},
                          Case{"a drawn card the stock did not give", otherCardDrawn},
                          Case{"the other seat's move", wrongSeat}}) {
        // The key is the same each time. A refused entry must not use it up, or the later ones
        // would be answered as repeats and not with 124.
        const Reply reply = Post(ann_, RoundEntry("bad", played.coinChange, game, c.moves));
        EXPECT_EQ(reply.Code(), 124) << c.what << ": " << reply.body;
    }
    Json noCard = played.moves;
    // A discard without its card is a malformed entry, so it gets 109 and not the 124 given to
    // moves that can be read but do not fit the game.
    noCard[played.firstHumanDiscard].erase("card");
    EXPECT_EQ(Post(ann_, RoundEntry("bad", played.coinChange, game, noCard)).Code(), 109);
    EXPECT_EQ(Post(ann_, RoundEntry("good", played.coinChange, game, played.moves)).Code(), 0)
        << "refusals leave the game unpaid";
}

TEST_P(VerifiedRounds, AGameTheServerDidNotOpenForThePlayerIsRefused) {
    const OpenedGame bobs = OpenMedium(bob_);
    const PlayedGame played = Play(bobs);
    const std::int64_t before = BalanceOf(ann_);
    OpenedGame unknown = bobs;
    unknown.id = server::crypto::RandomHex(16);
    OpenedGame otherSeed = bobs;
    // Flipping the lowest bit always gives a different seed and never a negative one from a
    // non-negative one, for example 7 for 6 and 6 for 7.
    otherSeed.seed = bobs.seed ^ 1;
    Json otherType = RoundEntry("k", played.coinChange, bobs, played.moves);
    otherType["round"]["gameType"] = "Marathon";
    // Ann sends a round that would be valid from Bob. The other three entries each get one fact
    // wrong: the id, the seed or the game type.
    EXPECT_EQ(Post(ann_, RoundEntry("k", played.coinChange, bobs, played.moves)).Code(), 123)
        << "Bob's game";
    EXPECT_EQ(Post(ann_, RoundEntry("k", played.coinChange, unknown, played.moves)).Code(), 123);
    EXPECT_EQ(Post(bob_, RoundEntry("k", played.coinChange, otherSeed, played.moves)).Code(), 123);
    EXPECT_EQ(Post(bob_, otherType).Code(), 123);
    EXPECT_EQ(BalanceOf(ann_), before);
    // After the refusals, two of them his own and under the same key, Bob can still be paid for
    // the game.
    const Reply bobsOwn = Post(bob_, RoundEntry("k", played.coinChange, bobs, played.moves));
    EXPECT_EQ(bobsOwn.Code(), 0) << bobsOwn.body;
    EXPECT_TRUE(bobsOwn.json.value("applied", false));
}

TEST_P(VerifiedRounds, AGamesRoundIsPaidOnce) {
    const OpenedGame game = OpenMedium(ann_);
    const PlayedGame played = Play(game);
    // Computed before anything is posted, with the round counted once; the three posts below must
    // end at exactly this balance.
    const std::int64_t after = BalanceOf(ann_) + played.coinChange;
    const Json entry = RoundEntry("round-1", played.coinChange, game, played.moves);
    EXPECT_TRUE(Post(ann_, entry).json.value("applied", false));
    // The same key and content count as a resend: the reply is a success with `applied` false, so
    // a client that missed the first answer can safely ask again.
    const Reply again = Post(ann_, entry);
    EXPECT_EQ(again.Code(), 0) << "the same entry sent again is answered, not paid";
    EXPECT_FALSE(again.json.value("applied", true));
    // A new key does not make the round new. The game is already settled, so the claim is refused
    // with 126.
    const Reply otherKey = Post(ann_, RoundEntry("round-2", played.coinChange, game, played.moves));
    EXPECT_EQ(otherKey.Code(), 126) << otherKey.body;
    EXPECT_EQ(BalanceOf(ann_), after);
}

TEST_P(VerifiedRounds, GamesAreOpenedOnlyForASignedInPlayerAndAskedForInFull) {
    EXPECT_EQ(PostJson("/v1/games", Json{{"bot", "easy"}}).Code(), 103);
    // Each body has one fault: no bot, an unknown bot, a type not offered here, text where a
    // boolean belongs, and a seed chosen by the client, which has to come from the server.
    for (const Json& body : {Json{{"gameType", "Quick"}}, Json{{"bot", "nightmare"}},
                             Json{{"bot", "easy"}, {"gameType", "Marathon"}},
                             Json{{"bot", "easy"}, {"playerStarts", "yes"}},
                             Json{{"bot", "easy"}, {"seed", 7}}})
        EXPECT_EQ(PostJson("/v1/games", body, ann_.idToken).Code(), 109) << body.dump();
    const OpenedGame first = OpenMedium(ann_);
    const OpenedGame second = OpenMedium(ann_);
    EXPECT_EQ(first.id.size(), 32u);
    EXPECT_NE(first.id, second.id);
    EXPECT_GE(first.seed, 0);
}

// One open game per player: opening another ends the unpaid one as a game left, with the
// stop penalty; its round is refused afterwards, so no game can be held back while others are
// tried.
TEST_P(VerifiedRounds, OpeningAnotherGameChargesTheUnpaidOneAsAGameLeft) {
    const std::int64_t before = BalanceOf(ann_);
    const OpenedGame first = OpenMedium(ann_);
    const PlayedGame firstPlayed = Play(first);
    EXPECT_EQ(BalanceOf(ann_), before) << "an open game costs nothing";
    const OpenedGame second = OpenMedium(ann_);
    // The penalty falls when the second game is opened, not when the first one is: a balance of
    // 1000 stays 1000 after the first and becomes 950 after the second.
    EXPECT_EQ(BalanceOf(ann_), before - 50);
    // Bob's open game is his own matter, and Ann's are not his.
    const std::int64_t bobBefore = BalanceOf(bob_);
    // Bob's first call costs him nothing and his second charges the first game, so he loses 50 and
    // not 100; his last game remains open.
    OpenMedium(bob_);
    OpenMedium(bob_);
    EXPECT_EQ(BalanceOf(ann_), before - 50);
    EXPECT_EQ(BalanceOf(bob_), bobBefore - 50);
    // The moves and the amount are true, but the game was settled with the penalty, so its round
    // comes too late.
    EXPECT_EQ(Post(ann_, RoundEntry("late", firstPlayed.coinChange, first, firstPlayed.moves)).Code(),
              126);
    const PlayedGame secondPlayed = Play(second);
    EXPECT_EQ(Post(ann_, RoundEntry("second", secondPlayed.coinChange, second, secondPlayed.moves))
                  .Code(),
              0);
    // A paid game is not open: the next one costs nothing.
    OpenMedium(ann_);
    // The penalty for the first game and the result of the second are the whole change. With a
    // start of 1000 and a result of 30 that is 980.
    EXPECT_EQ(BalanceOf(ann_), before - 50 + secondPlayed.coinChange);
}

// The game's leave names its game: it settles that game, so opening the next one charges no
// second penalty; sent again it changes nothing; a leave of a game paid or another's is refused.
TEST_P(VerifiedRounds, ALeaveNamingItsGameSettlesItOnce) {
    const std::int64_t before = BalanceOf(ann_);
    const OpenedGame left = OpenMedium(ann_);
    // A leave names its game at the top level of the entry, whereas a round names it inside the
    // `round` object.
    const Json leave = {{"kind", "stop_penalty"}, {"key", "leave-1"}, {"amount", -50},
                        {"gameId", left.id}};
    EXPECT_EQ(Post(ann_, leave).Code(), 0);
    EXPECT_EQ(BalanceOf(ann_), before - 50);
    const Reply again = Post(ann_, leave);
    EXPECT_EQ(again.Code(), 0);
    EXPECT_FALSE(again.json.value("applied", true));
    // Opening a game normally charges the unpaid one before it. The leave has settled that one, so
    // the balance must stay where it is.
    OpenMedium(ann_);
    EXPECT_EQ(BalanceOf(ann_), before - 50) << "the left game was charged once";
    const PlayedGame played = Play(left);
    EXPECT_EQ(Post(ann_, RoundEntry("after-leave", played.coinChange, left, played.moves)).Code(),
              126);
    Json otherKey = leave;
    // A different key for the same game is a second settlement and not a resend, so it gets 126.
    otherKey["key"] = "leave-2";
    EXPECT_EQ(Post(ann_, otherKey).Code(), 126);
    Json bobsGame = leave;
    bobsGame["key"] = "leave-3";
    // The game exists and is open, but for Bob, so Ann gets the same 123 as for a game that is not
    // there.
    bobsGame["gameId"] = OpenMedium(bob_).id;
    EXPECT_EQ(Post(ann_, bobsGame).Code(), 123);
    Json notAnId = leave;
    notAnId["key"] = "leave-4";
    // Text that cannot be an id is refused as malformed with 109, before the question whose game
    // it is.
    notAnId["gameId"] = "../x";
    EXPECT_EQ(Post(ann_, notAnId).Code(), 109);
    // A leave naming no game (a game the server never opened) is the penalty alone.
    EXPECT_EQ(Post(ann_, {{"kind", "stop_penalty"}, {"key", "leave-5"}, {"amount", -50}}).Code(), 0);
    // Two penalties of 50 were applied, under leave-1 and leave-5; the resend and the refused
    // entries add nothing. The game opened in between is still open and has cost nothing so far.
    EXPECT_EQ(BalanceOf(ann_), before - 100);
}

TEST_P(VerifiedRounds, ARoundNamingNoGameIsRefusedByDefault) {
    const std::int64_t before = BalanceOf(ann_);
    // The entry has neither a game nor moves, so there is nothing to replay, and it is refused
    // with 123 unless the server is set to accept such rounds.
    EXPECT_EQ(Post(ann_, {{"kind", "round"}, {"key", "old"}, {"amount", 12}}).Code(), 123);
    EXPECT_EQ(BalanceOf(ann_), before);
    const OpenedGame game = OpenMedium(ann_);
    const PlayedGame played = Play(game);
    EXPECT_EQ(Post(ann_, RoundEntry("new", played.coinChange, game, played.moves)).Code(), 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, VerifiedRounds,
                         ::testing::Values(StoreCase{"Sqlite", false}, StoreCase{"Postgres", true}),
                         LedgerServer::StoreName);

// Deriving brings in the players and helpers but not the tests above, because GoogleTest ties a
// TEST_P to the suite it names. Only the test below runs with this setting.
class UnverifiedRoundsAccepted : public VerifiedRounds {
protected:
    void Configure(server::GinServerOptions& options) override {
        // The base settings are applied first, so that this one is added to them and not
        // overwritten by them.
        VerifiedRounds::Configure(options);
        options.acceptUnverifiedRounds = true;
    }
};

TEST_P(UnverifiedRoundsAccepted, ARoundNamingNoGameIsCreditedAsUnverified) {
    const std::int64_t before = BalanceOf(ann_);
    const Reply reply = Post(ann_, {{"kind", "round"}, {"key", "old"}, {"amount", 12}});
    EXPECT_EQ(reply.Code(), 0) << reply.body;
    // The coins are credited, but the reply must say that the round was not verified. The default
    // of true makes a missing field fail.
    EXPECT_FALSE(reply.json.value("verified", true));
    EXPECT_EQ(BalanceOf(ann_), before + 12);
}

INSTANTIATE_TEST_SUITE_P(Stores, UnverifiedRoundsAccepted,
                         ::testing::Values(StoreCase{"Sqlite", false}), LedgerServer::StoreName);

}  // namespace
}  // namespace server_test
