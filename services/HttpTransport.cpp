/*
 * Holds one transport for the whole process; after SetDefault with null, the next Default call
 * builds a new curl transport.
 */
#include "services/HttpTransport.h"

#include "services/HttpCurlTransport.h"

namespace {
std::shared_ptr<HttpTransport>& Slot() {
    static std::shared_ptr<HttpTransport> transport;
    return transport;
}
}  // namespace

std::shared_ptr<HttpTransport> HttpTransport::Default() {
    if (!Slot()) Slot() = std::make_shared<HttpCurlTransport>();
    return Slot();
}

void HttpTransport::SetDefault(std::shared_ptr<HttpTransport> transport) {
    Slot() = std::move(transport);
}
