#pragma once

#include <string>

// The sign-in service's error codes. The first group are the codes the game tells the player
// about by name; every other failure carries its own code from the second group.
enum class AuthErrorCode : int {
    None = 0,
    EmailAlreadyInUse = 8,
    InvalidEmail = 11,
    WrongPassword = 12,
    MissingEmail = 37,
    MissingPassword = 38,
    UnverifiedEmail = 74,
    EmailChangeNeedsVerification = 78,

    Failure = 100,              // the service failed for a reason of its own
    UserNotFound = 101,         // no account with that e-mail
    TooManyRequests = 102,      // slowed down after repeated failures; try again later
    InvalidSession = 103,       // the session expired or was signed out
    InvalidVerificationCode = 104,
    SessionExpired = 105,       // the phone code expired or was used up
    WeakPassword = 106,
    InvalidPhoneNumber = 107,
    MissingVerificationId = 108,
    InvalidRequest = 109,       // malformed request
    NoSignedInUser = 110,       // the operation needs the user that is signed in right now
    Superseded = 111,           // a newer sign-in or a sign-out came first
    PermissionDenied = 112,     // the record belongs to another player
    StorageFull = 113,          // the account holds as many records or bytes as it may

    // The coin ledger's refusals.
    InsufficientBalance = 120,  // a withdrawal of more than the balance
    AmountOutOfRange = 121,     // more than one round can move, a wrong penalty, nothing to withdraw
    NotEligible = 122,          // free coins while the balance is high enough to play
    // A round entry checked against the game gin-server opened for it.
    UnknownGame = 123,          // no game of this id was opened for the player, or not this seed
    IllegalMove = 124,          // the moves are not a game the rules and the bot would play
    ScoreMismatch = 125,        // the amount is not the coin change the game's moves give
    GameSettled = 126,          // the game was paid already by another entry
};

// Why a request of the sign-in service failed. `isAuthError` tells the service's own refusals
// (with a code) from failures underneath it (no connection, a reply that cannot be read), which
// carry only a message.
struct AuthError {
    bool isAuthError = false;
    AuthErrorCode code = AuthErrorCode::None;
    std::string message;

    static AuthError Auth(AuthErrorCode code, std::string message) {
        return {true, code, std::move(message)};
    }
    static AuthError Other(std::string message) {
        return {false, AuthErrorCode::None, std::move(message)};
    }
};
