#pragma once

#include <optional>
#include <string>

#include "backend/PayInReturn.h"

// What one order creation or status query came back with, for those who follow the deposit
// flow (the deposit tool, tests): the order when the reply had one, or why there was none.
struct PayInAnswer {
    std::optional<PayInReturn> order;
    bool has_page = false;
    std::string page_url;
    bool pageOpened = false;
    // Empty when the backend answered with success; otherwise the failure code or the
    // transport's error text.
    std::string problem;
};
