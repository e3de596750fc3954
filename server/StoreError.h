#pragma once

#include <stdexcept>
#include <string>

namespace server {

// The store could not do what a request needed (file unreadable, disk full, damaged rows). The
// request's transaction is rolled back and the caller answers with a server error.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace server
