#pragma once

// The human's seat in a headless round: something that watches the table and touches it the
// way a person would, through the event system only. Asked once before every frame.
class HumanDriver {
public:
    virtual ~HumanDriver() = default;
    virtual void BeforeFrame() = 0;
};

// The human who never touches the table: the turn timer plays for it.
class TimeoutHuman : public HumanDriver {
public:
    void BeforeFrame() override {}
};
