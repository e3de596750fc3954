#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Subscription.h"

namespace engine {
class Audio;
class Scene;
}
class CardSounds;

// The game's sound effects and music. Effects are one-shots that may overlap; a short lock
// after each one keeps a burst of card sounds (a deal, a re-sort) from piling up, while the
// click of a control is always heard.
class SoundManager : public engine::Cloneable<SoundManager> {
public:
    SoundManager() = default;
    // A copy takes the settings, not the lock or the subscriptions.
    SoundManager(const SoundManager& other);

    // The scene's sound manager: registered by its creation step, none before it and after it went.
    static SoundManager* InScene(const engine::Scene& scene);

    // The players of the effects and of the music; the installed audio device when the scene
    // sets none.
    engine::Audio* audioSource = nullptr;
    engine::Audio* musicSource = nullptr;
    // Clip names, set by the scene.
    std::string reverseCardSound = "Sounds/ReverseCard";
    std::string dropCardSound = "Sounds/DropCard";
    std::string pickCardSound = "Sounds/PickCard";
    std::string clickSound = "Sounds/Click";
    std::string obtainMedalSound = "Sounds/ObtainMedal";
    // The background track started when the manager first runs; none when empty.
    std::string music = "Sounds/Music";
    // An effect started less than SOUND_LOCK_TIME ago.
    bool locked = false;
    // Effects switched off.
    bool isMuted = false;

    void PlayClickSound();
    void PlayReverseCardSound();
    void PlayPickCardSound();
    void PlayDropCardSound();
    void PlayGetMedalSound();
    // Targets of the sound and music switches: true means on.
    void SwitchSoundState(bool value);
    void SwitchMusicState(bool value);
    // Plays the card moments of `table` from now on (in place of any table before), until
    // either of the two goes.
    void ListenTo(CardSounds& table);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void PlaySound(const std::string& audioClip, bool isPrioritySound);
    void Unlock();
    engine::Audio& EffectPlayer() const;
    engine::Audio& MusicPlayer() const;

    bool musicStarted_ = false;
    engine::Subscription cardPicked_;
    engine::Subscription cardDropped_;
};
