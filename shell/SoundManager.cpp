/*
 * Plays the game's effects and music, through its own audio sources when set and the shared device
 * otherwise. Card sounds arrive through the subscriptions made in ListenTo, others by direct
 * calls, and both end in PlaySound, which applies the mute flag and a short lock against
 * overlapping effects. Music has its own switch and ignores both.
 */
#include "shell/SoundManager.h"

#include "engine/Audio.h"
#include "engine/Scene.h"
#include "table/CardSounds.h"
#include "table/Constants.h"

// The subscriptions, the lock and the note of started music are not copied: a copy hears no table
// until its own ListenTo call.
SoundManager::SoundManager(const SoundManager& other)
    : Cloneable(other),
      audioSource(other.audioSource),
      musicSource(other.musicSource),
      reverseCardSound(other.reverseCardSound),
      dropCardSound(other.dropCardSound),
      pickCardSound(other.pickCardSound),
      clickSound(other.clickSound),
      obtainMedalSound(other.obtainMedalSound),
      music(other.music),
      isMuted(other.isMuted) {}

SoundManager* SoundManager::InScene(const engine::Scene& scene) {
    return scene.Registered<SoundManager>();
}

void SoundManager::Awake() {
    scene().Register(*this);
}

engine::Audio& SoundManager::EffectPlayer() const {
    return audioSource ? *audioSource : engine::Audio::Device();
}

engine::Audio& SoundManager::MusicPlayer() const {
    return musicSource ? *musicSource : engine::Audio::Device();
}

void SoundManager::Start() {
    if (music.empty()) return;
    MusicPlayer().PlayMusic(music);
    // Remembered so that OnDestroy stops the music only if this object started it; the player may
    // be the shared device.
    musicStarted_ = true;
}

void SoundManager::OnDestroy() {
    scene().Unregister(*this);
    // The handlers capture `this`, so they must be gone before the object is.
    cardPicked_.Cancel();
    cardDropped_.Cancel();
    if (musicStarted_) MusicPlayer().StopMusic();
}

// The table announces its card moments without knowing who listens.
void SoundManager::ListenTo(CardSounds& table) {
    cardPicked_ = table.OnPickCardCB.Subscribe([this] { PlayPickCardSound(); });
    cardDropped_ = table.OnDropCardCB.Subscribe([this] { PlayDropCardSound(); });
}

void SoundManager::PlayClickSound() {
    PlaySound(clickSound, true);
}
void SoundManager::PlayReverseCardSound() {
    PlaySound(reverseCardSound, false);
}
void SoundManager::PlayPickCardSound() {
    PlaySound(pickCardSound, false);
}
void SoundManager::PlayDropCardSound() {
    PlaySound(dropCardSound, false);
}
void SoundManager::PlayGetMedalSound() {
    PlaySound(obtainMedalSound, false);
}

void SoundManager::SwitchSoundState(bool value) {
    // `value` means sound on, the flag means sound off. Muting holds back new effects, priority
    // ones included, and does not stop one already playing.
    isMuted = !value;
}

void SoundManager::SwitchMusicState(bool value) {
    MusicPlayer().SetMusicMuted(!value);
}

// Every effect, a priority one included, starts a fresh lock, so ordinary effects stay quiet
// until SOUND_LOCK_TIME after the latest sound.
void SoundManager::PlaySound(const std::string& audioClip, bool isPrioritySound) {
    // Priority passes the lock but not the mute. A refused effect is dropped, not played later,
    // and does not lengthen the lock.
    if ((locked && !isPrioritySound) || isMuted || audioClip.empty()) return;
    locked = true;
    EffectPlayer().PlayOneShot(audioClip);
    // The earlier unlock has to go first, or it would end the new lock too soon: a click halfway
    // through a lock would be protected for only half of SOUND_LOCK_TIME.
    CancelInvoke("Unlock");
    Invoke(
        "Unlock", [this] { Unlock(); }, Constants::SOUND_LOCK_TIME);
}

void SoundManager::Unlock() {
    locked = false;
}
