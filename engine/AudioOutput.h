#pragma once

#include <string>

namespace engine {

// The sound players of the process: one-shot effects that may overlap and one looping music
// track. Clips are named by asset path ("Sounds/click"). The window backend installs the real
// output; until then, and headless, sounds go nowhere.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    virtual void PlayEffect(const std::string& clip) = 0;
    // Starts `clip` looping, replacing the track that plays; the same track keeps playing.
    virtual void PlayMusic(const std::string& clip) = 0;
    virtual void StopMusic() = 0;
    // A muted track keeps its place and is heard again when unmuted.
    virtual void SetMusicMuted(bool muted) = 0;

    // The installed output, or a silent one.
    static AudioOutput& Current();
    // Not owned; nullptr goes back to silence. The output must outlive its installation.
    static void Install(AudioOutput* output);
};

}  // namespace engine
