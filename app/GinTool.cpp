// gin-tool: a command-line window into the game's rules for players and developers.
// A seed is how a deal is reproduced and a bug reported.

#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "app/GameIdentity.h"
#include "app/ToolArgs.h"
#include "app/ToolCommands.h"
#include "engine/Log.h"

namespace {
// Printed to standard error when no command is given. The text is kept by hand beside the command
// table in main, so a new command or option needs its entry here too.
const char* kUsage =
    "usage: gin-tool COMMAND ARGS...\n"
    "  perm SEED N       the seeded permutation of 0..N-1\n"
    "  deal SEED         the 52 card codes in the order the seed deals them\n"
    "  melds CARD...     the melds a hand of these cards finds (codes like 7H, TS, AC)\n"
    "  sim [OPTIONS]     whole games played headless up to the coin settlement, one JSON\n"
    "                    line per game and a summary:\n"
    "                    --games N  --seed S  --coins C  --opponent easy|medium|hard\n"
    "                    --human timeout|smart-touch|random-touch  --player-starts true|false\n"
    "                    --dt SECONDS (0.001 to 1)  --check\n"
    "                    --repro (the default: every draw follows the game's seed, so the\n"
    "                    same command plays the same games)  --free-draws (unpredictable)\n"
    "                    --fresh-tables (a new table for every game instead of one table\n"
    "                    set back between games; the same games, slower)\n"
    "                    --match N (each game a Classic one to N points: a line\n"
    "                    per round, then its settlement; not with --table)\n"
    "                    (an option's value also as --name=value)\n"
    "  deposit --backend URL --amount A [--coins C] [--seconds S]\n"
    "                    one deposit through the game's backend client: token, order,\n"
    "                    status every 5 s, credit; one JSON line per event\n"
    "  load --backend URL[,URL...] [--clients N] [--seconds S] [--mix FLOW=W,...]\n"
    "       [--outbox DIR]\n"
    "                    simulated players on gin-server instances of this machine (1 to\n"
    "                    1000 for at most 3600 s): a progress line each second, the rate and\n"
    "                    p50/p95/p99 of each endpoint, refusals and failures, then the store\n"
    "                    checked against what the players were told (exit 1 when it differs).\n"
    "                    Flows: record read foreign order poll refresh signin entry withdraw\n"
    "                    round; --outbox verifies each account through gin-server's outbox\n";
}

int main(int argc, char** argv) {
    // The tools print JSON; the game's debug log would only get in the way.
    engine::Log::SetConsoleEnabled(false);
    // Done before any command runs, so that whatever asks for the data folder or the settings file
    // finds them under the game's names.
    GameIdentity::Install();
    // Each command is a function that takes the arguments after its name and returns the exit
    // status of the program. Adding a row is enough to make a name callable; the lookup is exact,
    // so "Deal" is not "deal".
    const std::map<std::string, std::function<int(const ToolArgs&)>> commands = {
        {"perm", RunPermCommand},
        {"deal", RunDealCommand},
        {"melds", RunMeldsCommand},
        {"sim", RunSimCommand},
        {"deposit", RunDepositCommand},
        {"load", RunLoadCommand},
    };
    // argv[1] exists only from two entries on, so this comes before the lookup that reads it.
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return kBadArgumentsStatus;
    }
    // A name not in the table is refused with the same kind of error as bad arguments, and nothing
    // has been run by then.
    const auto command = commands.find(argv[1]);
    if (command == commands.end()) return BadArguments("unknown command " + Quoted(argv[1]));
    // The program's name and the command's are left out: for "gin-tool deal 7" the command gets
    // the one argument "7". With no further arguments the list is empty, and each command decides
    // whether that is enough.
    return command->second(ToolArgs(argv + 2, argv + argc));
}
