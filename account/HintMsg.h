#pragma once

#include <string>

#include "engine/Singleton.h"

namespace engine {
class Text;
}

// The small hint popup (the withdrawal form's refusals). Its own close control hides it.
class HintMsg : public engine::Cloneable<HintMsg, engine::Singleton<HintMsg>> {
public:
    engine::Text* alterText = nullptr;

    // Shows `value` in the hint and makes the hint visible.
    void showHintText(const std::string& value);
};
