#pragma once

#include "scoring/CardsArea.h"

// The staging row between the two players' rows, where laid-off cards pause on their way from
// the defender's deadwood into the knocker's melds.
class Layoff : public engine::Cloneable<Layoff, CardsArea> {};
