#pragma once

#include "backend/HttpInterface.h"

class UserAuthor;
class UserManager;

// The merchant token request's receiver: stores the reply's access token in the protected
// store under UserAuthor::authorizationKey. A reply without an access token stores nothing
// and leaves the token stored before in place.
class MerchantTokenReceiver : public HttpInterface {
public:
    // `author` keeps the token; `users` hears the answer (OnTokenAnswerCB).
    MerchantTokenReceiver(UserAuthor* author, UserManager* users) : author_(author), users_(users) {}

    void Success(const std::string& result) override;
    void Fail(const Json& json) override;
    void Unanswered(const std::string& errorMsg) override;

private:
    void Tell(bool stored, const std::string& problem) const;

    UserAuthor* author_;
    UserManager* users_;
};
