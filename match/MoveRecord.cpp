/*
 * Maps each kind of move to a fixed lower-case word through one stateless switch.
 */
#include "match/MoveRecord.h"

std::string MoveRecord::ActionName(Action action) {
    switch (action) {
        case Action::Deal:
            return "deal";
        case Action::Pass:
            return "pass";
        case Action::TakeDiscard:
            return "take_discard";
        case Action::TakeStock:
            return "take_stock";
        case Action::Discard:
            return "discard";
        case Action::Refill:
            return "refill";
        case Action::Knock:
            return "knock";
        case Action::Gin:
            return "gin";
        case Action::BigGin:
            return "big_gin";
    }
    // Reached only by a value outside the enumeration; with no default case above, compilers can
    // warn when a new action has no name.
    return "";
}
