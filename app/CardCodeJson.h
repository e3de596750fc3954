#pragma once

#include <string>
#include <vector>

#include "rules/Card.h"
#include "rules/CardCode.h"

// A JSON array of card codes: ["QC","KD",...].
inline std::string CardCodesJson(const std::vector<Card*>& cards) {
    std::string out = "[";
    for (size_t i = 0; i < cards.size(); ++i) {
        if (i > 0) out += ',';
        out += '"' + CardCode::Format(*cards[i]) + '"';
    }
    out += ']';
    return out;
}
