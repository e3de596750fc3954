/*
 * Holds the constants that the header only declares, because strings are built at run time.
 */
#include "table/Constants.h"

const engine::Quaternion Constants::quaternionIdentity = engine::Quaternion::Identity();

// The size is fixed in the header as well: a longer list does not compile, and a shorter one would
// leave empty names at the end. Change both together when adding or removing a name.
const std::array<std::string, 61> Constants::namesArray = {
    "AceHunter",   "RummyRita",     "DeadwoodDan",  "KnockKnock",    "GinGenie",     "LuckyLayoff",
    "SpadeSeeker", "HeartBreaker",  "ClubCrusher",  "DiamondDora",   "QueenBee",     "KingOfRuns",
    "JackOfAll",   "TenTwister",    "SetCollector", "RunRunner",     "BigGinBetty",  "UndercutUma",
    "StockPicker", "DiscardDave",   "MeldMaster",   "SilentShuffle", "CardShark",    "PokerFace",
    "LowAceLou",   "SevenSisters",  "NineLives",    "TwoTimer",      "ThreeOfAKind", "FourLeaf",
    "FiveAlive",   "SixShooter",    "EightBall",    "CoolHandKate",  "SlowDealer",   "QuickDraw",
    "TableTiger",  "MidnightGin",   "SunnyStreak",  "OwlEyes",       "FoxyFan",      "BlueHeron",
    "RedRover",    "GreenFelt",     "GoldenTouch",  "SilverSpoon",   "CopperKnock",  "IronDeck",
    "VelvetHand",  "MintCondition", "PepperPip",    "CocoaCards",    "MapleMelds",   "RiverRummy",
    "StormyStock", "PebblePile",    "HoneyHand",    "ZigZagZed",     "TangoTen",     "WhistleWin",
    "LastTrick",
};
