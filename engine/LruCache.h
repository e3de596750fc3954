#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <utility>

namespace engine {

// A map bounded by entry count and by total cost that forgets the least recently used entries
// first. Each forgotten value is handed to the eviction callback (textures are freed there).
// The newest entry always stays, even when it alone is over the cost bound.
template <typename Key, typename Value>
class LruCache {
public:
    using EvictFn = std::function<void(Value&)>;

    LruCache(size_t maxEntries, size_t maxCost, EvictFn onEvict = {})
        : maxEntries_(maxEntries < 1 ? 1 : maxEntries),
          maxCost_(maxCost),
          onEvict_(std::move(onEvict)) {}
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;
    ~LruCache() { Clear(); }

    // The value under `key`, now the most recently used; nullptr when absent.
    Value* Find(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        return &it->second->value;
    }

    // Stores `value` as the most recently used (replacing an entry under the same key), then
    // evicts from the old end until both bounds hold.
    Value& Insert(const Key& key, Value value, size_t cost) {
        Erase(key);
        order_.push_front(Entry{key, std::move(value), cost});
        index_.emplace(key, order_.begin());
        totalCost_ += cost;
        while (order_.size() > 1 && (order_.size() > maxEntries_ || totalCost_ > maxCost_))
            EvictOldest();
        return order_.front().value;
    }

    bool Erase(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        Drop(it->second);
        return true;
    }

    void Clear() {
        while (!order_.empty()) EvictOldest();
    }

    size_t size() const { return order_.size(); }
    size_t totalCost() const { return totalCost_; }

private:
    struct Entry {
        Key key;
        Value value;
        size_t cost;
    };
    using Iterator = typename std::list<Entry>::iterator;

    void EvictOldest() { Drop(std::prev(order_.end())); }

    void Drop(Iterator entry) {
        if (onEvict_) onEvict_(entry->value);
        totalCost_ -= entry->cost;
        index_.erase(entry->key);
        order_.erase(entry);
    }

    size_t maxEntries_;
    size_t maxCost_;
    EvictFn onEvict_;
    std::list<Entry> order_;  // most recently used first
    std::map<Key, Iterator> index_;
    size_t totalCost_ = 0;
};

}  // namespace engine
