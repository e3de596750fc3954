/*
 * Builds small widget trees in a scene, touches them at world points through the event system and
 * checks values, callbacks and visibility. Boxes carry a rectangle and an image so that touches
 * can hit them, and a touch is followed by a scene step before results are read. Widgets are also
 * driven directly from code, with listeners collecting each change so that missing or repeated
 * notifications show up. The slider and input field fixtures build on the common one and wire the
 * child parts to the widget before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace {

// Counts presses that get through to the object.
class PressCounter : public Cloneable<PressCounter>, public IPointerDownHandler {
public:
    int presses = 0;
    void OnPointerDown(const PointerEventData&) override { ++presses; }
};

class UiTest : public ::testing::Test {
protected:
    Scene scene;

    // The position is set last and in world space, so a box with a parent still lands on the given
    // centre and tests can tap at the same coordinates.
    GameObject* Box(const std::string& name, Vector2 center, Transform* parent = nullptr,
                    Vector2 size = {100, 100}) {
        GameObject* object = scene.CreateGameObject(name, parent);
        object->AddComponent<RectTransform>(size);
        object->AddComponent<Image>();
        object->transform().SetPosition({center.x, center.y, 0});
        return object;
    }
    // Presses and releases at one point, then runs one frame.
    void TapAt(Vector2 p) {
        scene.events().Tap(p);
        scene.Step(1.0f / 60);
    }
};

const Vector2 kPoint{500, 500};

TEST_F(UiTest, ButtonFiresOnTapOnlyWhileInteractableAndAlwaysBlocks) {
    enum class Setup { Plain, OwnFlagOff, GroupOff, GroupOffButShielded };
    for (Setup setup :
         {Setup::Plain, Setup::OwnFlagOff, Setup::GroupOff, Setup::GroupOffButShielded}) {
        SCOPED_TRACE(static_cast<int>(setup));
        // Each case gets its own scene, so flags and click counts do not carry over. Touches must
        // go to this scene's event system, not the fixture's.
        Scene fresh;
        // Repeats the fixture's Box because that one builds into the other scene. Everything is
        // stacked on one point to make the boxes cover each other.
        auto box = [&](const std::string& name, Transform* parent) {
            GameObject* object = fresh.CreateGameObject(name, parent);
            object->AddComponent<RectTransform>(Vector2{100, 100});
            object->AddComponent<Image>();
            object->transform().SetPosition({kPoint.x, kPoint.y});
            return object;
        };
        // Made first, so the panel and the button lie over it. It would count a press if one
        // leaked through.
        auto* beneath = box("beneath", nullptr)->AddComponent<PressCounter>();
        GameObject* panel = box("panel", nullptr);
        auto* group = panel->AddComponent<CanvasGroup>();
        GameObject* buttonObject = box("button", &panel->transform());
        auto* button = buttonObject->AddComponent<Button>();
        int clicks = 0;
        button->onClick.Add([&clicks] { ++clicks; });

        if (setup == Setup::OwnFlagOff) button->interactable = false;
        if (setup == Setup::GroupOff || setup == Setup::GroupOffButShielded)
            group->interactable = false;
        // A group on the button itself that ignores its parents cuts off the panel's switched-off
        // flag, so the button works again.
        if (setup == Setup::GroupOffButShielded)
            buttonObject->AddComponent<CanvasGroup>()->ignoreParentGroups = true;

        fresh.events().Tap(kPoint);
        fresh.Step(1.0f / 60);
        const bool fires = setup == Setup::Plain || setup == Setup::GroupOffButShielded;
        EXPECT_EQ(clicks, fires ? 1 : 0);
        // Press reports whether the click went out and runs the listeners too, so it has to come
        // after the click count is checked.
        EXPECT_EQ(button->Press(), fires);
        EXPECT_EQ(beneath->presses, 0);  // a disabled button still covers what lies beneath
    }
}

TEST_F(UiTest, ButtonTapNeedsPressAndReleaseOverIt) {
    auto* button = Box("button", kPoint)->AddComponent<Button>();
    // Gives the release a real object to land on, so the test covers ending over something else
    // and not just over empty space.
    Box("elsewhere", {900, 500});
    int clicks = 0;
    button->onClick.Add([&clicks] { ++clicks; });
    scene.events().PointerDown(kPoint);
    scene.events().PointerUp({900, 500});
    scene.Step(1.0f / 60);
    EXPECT_EQ(clicks, 0);
    // A normal tap afterwards must still work, which shows that the abandoned press left nothing
    // behind.
    TapAt(kPoint);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, GroupAlphasMultiplyDownToTheNearestShieldingGroup) {
    GameObject* screen = Box("screen", kPoint);
    auto* screenGroup = screen->AddComponent<CanvasGroup>();
    GameObject* panel = Box("panel", kPoint, &screen->transform());
    auto* panelGroup = panel->AddComponent<CanvasGroup>();
    auto* image = Box("image", kPoint, &panel->transform())->GetComponent<Image>();

    // All three factors multiply: 0.5 * 0.5 * 0.8 = 0.2.
    screenGroup->SetAlpha(0.5f);
    panelGroup->SetAlpha(0.5f);
    image->SetAlpha(0.8f);
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.2f);

    // The panel's own 0.5 still counts but the screen's is cut off, giving 0.5 * 0.8 = 0.4.
    panelGroup->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.4f);
    // The result is 0.4 again but from other factors: the panel's 0.5 drops out and, with its
    // shield gone, the screen's 0.5 comes back in.
    panelGroup->SetEnabled(false);  // a disabled group neither counts nor shields
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.4f);

    // Alpha is held between 0 and 1, so 7 becomes 1 and -1 becomes 0.
    screenGroup->SetAlpha(7);
    image->SetAlpha(-1);
    EXPECT_FLOAT_EQ(screenGroup->GetAlpha(), 1);
    EXPECT_FLOAT_EQ(image->GetAlpha(), 0);
}

TEST_F(UiTest, GroupFlagsAgreeWithWhatTheTouchesSee) {
    GameObject* screen = Box("screen", kPoint);
    auto* group = screen->AddComponent<CanvasGroup>();
    GameObject* child = Box("child", kPoint, &screen->transform());
    // Interaction and raycasts are separate flags. A group that is not interactable still catches
    // the touch, so the child remains the object hit.
    group->interactable = false;
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(*child));
    EXPECT_TRUE(CanvasGroup::AllowsRaycasts(*child));
    EXPECT_EQ(scene.events().RaycastWorld(kPoint), child);
    // The group covers its own object as well as the child, so the ray now passes through both and
    // finds nothing.
    group->blocksRaycasts = false;
    EXPECT_FALSE(CanvasGroup::AllowsRaycasts(*child));
    EXPECT_EQ(scene.events().RaycastWorld(kPoint), nullptr);
}

class SliderTest : public UiTest {
protected:
    // A slider 200 wide centred on kPoint, with "Fill Area/Fill" as a stretched fill.
    void SetUp() override {
        GameObject* object = Box("slider", kPoint, nullptr, {200, 20});
        GameObject* area = scene.CreateGameObject("Fill Area", &object->transform());
        // Anchors at opposite corners with zero extra size make the area follow the slider's
        // rectangle. The fill's width is then its anchor span times 200.
        area->AddComponent<RectTransform>(Vector2{0, 0})->SetAnchors({0, 0}, {1, 1});
        GameObject* fill = scene.CreateGameObject("Fill", &area->transform());
        fillRect = fill->AddComponent<RectTransform>(Vector2{0, 0});
        // The fill lies over the bar, so its image must not take the touches meant for the slider.
        fill->AddComponent<Image>()->raycastTarget = false;
        slider = object->AddComponent<Slider>();
        slider->fillRect = fillRect;
        slider->onValueChanged.Add([this](float v) { changes.push_back(v); });
    }
    Slider* slider = nullptr;
    RectTransform* fillRect = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, ValueStaysInBoundsNotifiesOnChangeAndDrivesTheFill) {
    // The value is still 0, which is within the new range, so widening it sends no notification.
    slider->SetMaxValue(20);
    slider->SetValue(5);
    slider->SetValue(5);
    slider->SetValue(50);
    // The repeated 5 is not a change and stays silent, and 50 is cut to the maximum of 20 before
    // it is reported.
    EXPECT_EQ(changes, (std::vector<float>{5, 20}));
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);

    // Pulling the value from 20 to 10 is a real change and notifies, which is the third entry
    // counted below.
    slider->SetMaxValue(10);  // shrinking the range pulls the value in
    EXPECT_FLOAT_EQ(slider->value(), 10);
    // The silent setter skips the listeners but still moves the fill: 2.5 / 10 = 0.25 of the bar,
    // or 50 of its 200 units.
    slider->SetValueWithoutNotify(2.5f);
    EXPECT_EQ(changes.size(), 3u);
    EXPECT_FLOAT_EQ(fillRect->anchorMax().x, 0.25f);
    EXPECT_FLOAT_EQ(fillRect->size().x, 50);

    slider->wholeNumbers = true;
    slider->SetValue(6.6f);
    EXPECT_FLOAT_EQ(slider->value(), 7);

    auto* filled = fillRect->gameObject().GetComponent<Image>();
    // With a filled image the slider drives the fill amount, here 2 / 10 = 0.2.
    filled->type = Image::Type::Filled;
    slider->SetValue(2);
    EXPECT_FLOAT_EQ(filled->fillAmount(), 0.2f);
}

TEST_F(SliderTest, PressAndDragSetTheValueAtTheFingerOnlyWhileInteractable) {
    slider->SetMaxValue(20);
    // The bar spans x from 400 to 600, so 450 is 50 / 200 = 0.25 of the way, and 0.25 * 20 = 5.
    TapAt({450, 500});  // a quarter along the bar
    EXPECT_FLOAT_EQ(slider->value(), 5);
    scene.events().PointerDown({450, 500});
    // The finger is at 250 / 200 = 1.25 of the bar, which is held to the end, giving 20.
    scene.events().PointerMove({650, 500});  // dragged past the end
    scene.events().PointerUp({650, 500});
    scene.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(slider->value(), 20);

    slider->gameObject().AddComponent<CanvasGroup>()->interactable = false;
    // This tap would set 5 if it were accepted, so staying at 20 shows it was ignored.
    TapAt({450, 500});
    EXPECT_FLOAT_EQ(slider->value(), 20);
}

TEST_F(UiTest, ToggleFlipsOnTapAndShowsItsMark) {
    GameObject* object = Box("toggle", kPoint);
    auto* toggle = object->AddComponent<Toggle>();
    auto* mark = Box("mark", kPoint, &object->transform())->GetComponent<Image>();
    // The mark covers the toggle at the same point, so it is taken out of hit testing to let taps
    // land on the toggle's own image.
    mark->raycastTarget = false;
    toggle->graphic = mark;
    std::vector<bool> changes;
    toggle->onValueChanged.Add([&changes](bool on) { changes.push_back(on); });

    TapAt(kPoint);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(mark->enabled());
    TapAt(kPoint);
    EXPECT_FALSE(mark->enabled());
    // The third tap is refused, so the list of changes keeps just the two earlier flips.
    toggle->interactable = false;
    TapAt(kPoint);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

class InputFieldTest : public UiTest {
protected:
    void SetUp() override {
        GameObject* object = Box("field", kPoint, nullptr, {300, 60});
        label = Box("Text", kPoint, &object->transform())->AddComponent<Text>();
        hint = Box("Placeholder", kPoint, &object->transform())->AddComponent<Text>("Enter name");
        // The label and hint are drawn in the field's rectangle but the field takes the touch.
        for (Text* t : {label, hint}) {
            t->raycastTarget = false;
            t->gameObject().GetComponent<Image>()->raycastTarget = false;
        }
        field = object->AddComponent<InputField>();
        field->textComponent = label;
        field->placeholder = hint;
        field->onValueChanged.Add([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.Add([this](const std::string& t) { ends.push_back(t); });
        // Somewhere else to tap: it lies well clear of the field, which spans x from 350 to 650.
        Box("table", {1200, 500});
    }
    InputField* field = nullptr;
    Text* label = nullptr;
    Text* hint = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

TEST_F(InputFieldTest, TapStartsEditingAndAPressElsewhereEndsIt) {
    TapAt(kPoint);
    EXPECT_TRUE(field->isFocused());
    // Characters go in one at a time, so listeners see each intermediate text and not just the
    // final one.
    field->TypeText("Ann");
    EXPECT_EQ(changes, (std::vector<std::string>{"A", "An", "Ann"}));
    EXPECT_EQ(label->text, "Ann");
    EXPECT_FALSE(hint->enabled());
    // A press on another object takes the focus away, and that is what reports the finished text.
    TapAt({1200, 500});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"Ann"}));
    TapAt({1200, 500});
    EXPECT_EQ(ends.size(), 1u);  // ended once
}

TEST_F(InputFieldTest, ACaretBlinksAfterTheTextWhileEditing) {
    EXPECT_FALSE(label->showCaret);
    field->ActivateInputField();
    EXPECT_TRUE(label->showCaret) << "shown as editing starts";
    std::vector<bool> shown;
    for (int frame = 0; frame < 4; ++frame) {
        // Steps of three quarters of a blink drift across the on and off phases instead of always
        // landing on the same one. The last lands exactly on a boundary and must already show the
        // new phase.
        scene.Step(InputField::kCaretBlinkTime * 0.75f);
        shown.push_back(label->showCaret);
    }
    // 0.375, 0.75, 1.125, 1.5 seconds: on, off, on, off.
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false}));
    // The caret is in its off phase here, so seeing it right after typing proves that the blink
    // restarts.
    field->TypeText("A");
    EXPECT_TRUE(label->showCaret) << "shown again at once while typing";
    EXPECT_EQ(label->text, "A") << "the caret is drawn, not part of the text";
    field->DeactivateInputField();
    EXPECT_FALSE(label->showCaret);
}

TEST_F(InputFieldTest, TypedCharactersAreFilteredAndCutAtTheLimit) {
    // One row per rule: what is typed, what the field keeps and what it displays. A limit of 0
    // means no limit.
    struct Case {
        InputField::ContentType type;
        int limit;
        std::string typed;
        std::string kept;
        std::string shown;
    };
    using T = InputField::ContentType;
    // A minus is kept only in front and a second decimal point is dropped. Rejected characters do
    // not use up the limit, so the pin still gets four digits from 12a3456. An accented letter
    // takes two bytes but counts as one character. The literal in the last row is split because b
    // is a hex digit and would otherwise be read as part of the escape.
    const Case cases[] = {
        {T::IntegerNumber, 0, "-12-a3", "-123", "-123"},
        {T::DecimalNumber, 0, "1.5.0x", "1.50", "1.50"},
        {T::Pin, 4, "12a3456", "1234", "****"},
        {T::EmailAddress, 0, "a b@c@d.in", "ab@cd.in", "ab@cd.in"},
        {T::Alphanumeric, 0, "R2-D2!", "R2D2", "R2D2"},
        {T::Password, 0, "p\x01w\n", "pw", "**"},
        {T::Standard, 3, "h\xC3\xA9llo", "h\xC3\xA9l",
         "h\xC3\xA9l"},  // the limit counts characters
        {T::Standard, 0,
         "a\xC3"
         "b",
         "ab", "ab"},  // a broken sequence is dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Clears what the previous row left; the type and limit are then set before typing, since
        // they are applied as characters arrive.
        field->SetText("");
        field->contentType = c.type;
        field->characterLimit = c.limit;
        field->TypeText(c.typed);
        EXPECT_EQ(field->text(), c.kept);
        EXPECT_EQ(field->displayText(), c.shown);
    }
    field->contentType = T::Standard;
    field->SetText("h\xC3\xA9");
    // The accented letter is two bytes long; removing just the last byte would leave a broken
    // sequence in the text.
    field->Backspace();  // removes a whole character
    EXPECT_EQ(field->text(), "h");
}

TEST_F(InputFieldTest, NotInteractableFieldTakesNoTyping) {
    // The tap and the direct TypeText call are both ways into editing, and the group's flag has to
    // close both.
    field->gameObject().AddComponent<CanvasGroup>()->interactable = false;
    TapAt(kPoint);
    field->TypeText("x");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(changes.empty());
}

TEST_F(InputFieldTest, SubmitEndsTheEditAndSwitchingOffStopsItSilently) {
    // No tap comes first: typing by itself is enough to begin an edit that Submit can end.
    field->TypeText("Bo");
    field->Submit();
    EXPECT_EQ(ends, (std::vector<std::string>{"Bo"}));
    field->TypeText("b");
    // Deactivating in the middle of an edit drops the focus and the selection without calling the
    // end listeners, so the count stays at one.
    field->gameObject().SetActive(false);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(scene.events().currentSelectedGameObject(), nullptr);
}

TEST_F(UiTest, CopiesCarryTheDataAndPointAtTheirOwnParts) {
    GameObject* bar = Box("bar", kPoint);
    bar->GetComponent<Image>()->sprite = Sprite{"UI/bar", {200, 20}};
    bar->AddComponent<Shadow>()->effectDistance = {7, -7};
    GameObject* fill = Box("Fill", kPoint, &bar->transform());
    auto* slider = bar->AddComponent<Slider>();
    // Points at a part inside the same tree, which a plain copy of the pointer would leave aimed
    // at the original's fill.
    slider->fillRect = fill->GetComponent<RectTransform>();
    slider->SetMaxValue(20);
    slider->SetValue(10);
    auto* button = bar->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&clicks] { ++clicks; });

    GameObject* copy = scene.Instantiate(*bar);
    EXPECT_EQ(copy->GetComponent<Image>()->sprite.path, "UI/bar");
    EXPECT_EQ(copy->GetComponent<Shadow>()->effectDistance, (Vector2{7, -7}));
    auto* copiedSlider = copy->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(copiedSlider->value(), 10);
    // The copied reference must lead to the copy's own child, or moving the copied slider would
    // resize the original's fill.
    EXPECT_EQ(copiedSlider->fillRect,
              copy->transform().Find("Fill")->gameObject().GetComponent<RectTransform>());
    // Listeners are copied along with the button. The lambda still refers to the same local
    // counter, so pressing the copy raises it to 1.
    EXPECT_TRUE(copy->GetComponent<Button>()->Press());
    EXPECT_EQ(clicks, 1);
}

}  // namespace
