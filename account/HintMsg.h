#pragma once

#include <string>

#include "engine/Component.h"

namespace engine {
class Text;
}

// The small hint popup (the withdrawal form's refusals). Its own close control hides it.
class HintMsg : public engine::Cloneable<HintMsg> {
public:
    engine::Text* alterText = nullptr;

    // Shows `value` in the hint and makes the hint visible.
    void showHintText(const std::string& value);
};
