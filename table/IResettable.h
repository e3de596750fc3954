#pragma once

// Something that goes back to the state of a fresh round between rounds. Each implementer
// registers itself once when it is created; the match controller resets all of them before
// every round.
class IResettable {
public:
    virtual ~IResettable() = default;

    virtual void ResetState() = 0;
    virtual void RegisterResetable() = 0;

protected:
    IResettable() = default;
    IResettable(const IResettable&) = default;
    IResettable& operator=(const IResettable&) = default;
};
