/*
 * Turns cards into JSON text in the order given; the pointer overload collects the faces and calls
 * the span overload, so both share one format. No cards give "[]".
 */
#pragma once

#include <span>
#include <string>
#include <vector>

#include "rules/CardFace.h"
#include "table/Card.h"
#include "table/CardCode.h"

// A JSON array of card codes: ["QC","KD",...].
inline std::string CardCodesJson(std::span<const CardFace> faces) {
    std::string out = "[";
    for (size_t i = 0; i < faces.size(); ++i) {
        if (i > 0) out += ',';
        out += '"' + rules::FaceCode(faces[i]) + '"';
    }
    out += ']';
    return out;
}

// Each pointer is dereferenced, so none may be null.
inline std::string CardCodesJson(const std::vector<Card*>& cards) {
    std::vector<CardFace> faces;
    faces.reserve(cards.size());
    for (const Card* card : cards) faces.push_back(card->face());
    return CardCodesJson(faces);
}
