#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace server {

// The cloud JSON database's values: raw JSON text by path ("Rummy_Data/<user id>"), each row
// owned by the account whose id the path holds. Failures throw StoreError.
class CloudRecordTable {
public:
    virtual ~CloudRecordTable() = default;

    virtual std::optional<std::string> Read(const std::string& path) = 0;
    virtual void Write(const std::string& path, const std::string& ownerId,
                       const std::string& json) = 0;
    virtual void Remove(const std::string& path) = 0;
    virtual void RemoveOwnedBy(const std::string& ownerId) = 0;
    // How many records the owner keeps and their bytes, leaving out the one at `exceptPath`
    // (the record a write is about to replace).
    struct Usage {
        std::int64_t records = 0;
        std::int64_t bytes = 0;
    };
    virtual Usage UsageOf(const std::string& ownerId, const std::string& exceptPath) = 0;
};

}  // namespace server
