#pragma once

namespace engine {

// Anything with a transparency that a fade can animate (images, texts, touch groups).
// Alpha runs from 0 (invisible) to 1 (opaque).
class IAlphaTarget {
public:
    virtual ~IAlphaTarget() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

}  // namespace engine
