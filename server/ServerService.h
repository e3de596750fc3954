#pragma once

namespace server {

class ServerRouter;

// One service of the server (merchant tokens, payments, ...): it adds its endpoints to the
// router and keeps its rows in its own table of the store.
class ServerService {
public:
    virtual ~ServerService() = default;
    virtual void Mount(ServerRouter& router) = 0;
};

}  // namespace server
