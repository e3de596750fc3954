#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"

namespace engine {
class Text;
}

// The only thing in the first scene: the product's trademark and rights notice, shown for
// kShowSeconds before the main scene replaces it.
class SplashScreen : public engine::Cloneable<SplashScreen> {
public:
    static constexpr float kShowSeconds = 2.0f;
    static constexpr int kMainSceneIndex = 1;
    // The first year of the rights notice.
    static constexpr int kFirstYear = 2014;

    // The text of the child object named "Text", taken when first enabled.
    engine::Text* textField = nullptr;
    // The notice never ends before this year, whatever the device's clock says.
    int minYear = 2016;
    // The local calendar year; for display only. Tests set a year of their own.
    std::function<int()> currentYear = LocalYear;

    static int LocalYear();
    // "<product> is a trademark of <owner>." and the rights line for kFirstYear to `year`.
    static std::string Notice(int year);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;

private:
    int NoticeYear() const;
    void LoadMainScene();
};
