#include "app/LoadMix.h"

#include <charconv>
#include <numeric>
#include <sstream>

#include "engine/LogQuote.h"

namespace {

constexpr int kMaxWeight = 1000;

}  // namespace

const char* LoadMix::NameOf(Flow flow) {
    switch (flow) {
    case Flow::WriteRecord: return "record";
    case Flow::ReadRecord: return "read";
    case Flow::ForeignWrite: return "foreign";
    case Flow::Order: return "order";
    case Flow::Poll: return "poll";
    case Flow::Refresh: return "refresh";
    case Flow::SignIn: return "signin";
    case Flow::Entry: return "entry";
    case Flow::Withdraw: return "withdraw";
    case Flow::DepositRound: return "round";
    case Flow::Count: break;
    }
    return "";
}

LoadMix LoadMix::Default() {
    std::string unused;
    return *Parse("record=4,read=3,foreign=1,order=1,poll=2,refresh=1,entry=4,withdraw=1",
                  unused);
}

std::optional<LoadMix> LoadMix::Parse(const std::string& text, std::string& error) {
    LoadMix mix;
    std::istringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        const size_t equals = item.find('=');
        const std::string name = item.substr(0, equals);
        int flow = 0;
        while (flow < static_cast<int>(kFlows) && name != NameOf(static_cast<Flow>(flow))) ++flow;
        if (flow == static_cast<int>(kFlows)) {
            error = "--mix: unknown flow " + engine::LogQuote(name) +
                    " (record, read, foreign, order, poll, refresh, signin, entry, withdraw, "
                    "round)";
            return std::nullopt;
        }
        int weight = -1;
        const std::string value = equals == std::string::npos ? "" : item.substr(equals + 1);
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), weight);
        if (ec != std::errc() || end != value.data() + value.size() || weight < 0 ||
            weight > kMaxWeight) {
            error = "--mix: " + name + " needs a weight from 0 to 1000, as " + name + "=2";
            return std::nullopt;
        }
        mix.weights_[static_cast<size_t>(flow)] = weight;
    }
    if (std::accumulate(mix.weights_.begin(), mix.weights_.end(), 0) == 0) {
        error = "--mix needs at least one flow with a weight above 0";
        return std::nullopt;
    }
    return mix;
}

LoadMix::Flow LoadMix::Pick(std::mt19937& random) const {
    std::discrete_distribution<size_t> pick(weights_.begin(), weights_.end());
    return static_cast<Flow>(pick(random));
}

bool LoadMix::WithoutLedger() {
    weights_[static_cast<size_t>(Flow::Entry)] = 0;
    weights_[static_cast<size_t>(Flow::Withdraw)] = 0;
    return std::accumulate(weights_.begin(), weights_.end(), 0) > 0;
}
