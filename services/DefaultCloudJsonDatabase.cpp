/*
 * Holds the process-wide database in a function-local static, so the file store is created by the
 * first Get() that finds the slot empty.
 */
#include "services/DefaultCloudJsonDatabase.h"

#include <utility>

#include "services/SqliteCloudJsonDatabase.h"

namespace {

std::shared_ptr<ICloudJsonDatabase>& Current() {
    static std::shared_ptr<ICloudJsonDatabase> database;
    return database;
}

}  // namespace

std::shared_ptr<ICloudJsonDatabase> DefaultCloudJsonDatabase::Get() {
    auto& database = Current();
    if (!database)
        database =
            std::make_shared<SqliteCloudJsonDatabase>(SqliteCloudJsonDatabase::DefaultFile());
    return database;
}

void DefaultCloudJsonDatabase::Set(std::shared_ptr<ICloudJsonDatabase> database) {
    // Callers that still hold the previous database keep it alive through their own shared_ptr.
    Current() = std::move(database);
}
