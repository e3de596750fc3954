#pragma once

#include <memory>

#include "services/ICloudJsonDatabase.h"

// The game's cloud JSON database: the one the app (or a test) set, otherwise a
// SqliteCloudJsonDatabase on its default file, made on first use.
class DefaultCloudJsonDatabase {
public:
    static std::shared_ptr<ICloudJsonDatabase> Get();
    // nullptr goes back to the file store, made again on the next Get().
    static void Set(std::shared_ptr<ICloudJsonDatabase> database);
};
