#pragma once

#include "backend/HttpInterface.h"

// The merchant token request's receiver: stores the reply's access token in the protected
// store under UserAuthor::authorizationKey. A reply without an access token stores nothing
// and leaves the token stored before in place.
class UserAuthor;
class UserManager;

class GetUserInfoInterface : public HttpInterface {
public:
    // `author` keeps the token; `users` hears the answer (OnTokenAnswerCB).
    GetUserInfoInterface(UserAuthor* author, UserManager* users) : author_(author), users_(users) {}

    void Success(const std::string& result) override;
    void Fail(const Json& json) override;
    void UnknowError(const std::string& errorMsg) override;

private:
    void Tell(bool stored, const std::string& problem) const;

    UserAuthor* author_;
    UserManager* users_;
};
