#pragma once
// The audio source of a model: the clip it plays on its own (the smith's clang) and how far its sounds carry.
// The sound output connects through `output`; while nothing is connected every play is silent, so the
// skins' sound names stay data and the rules never wait on audio.
#include <functional>
#include <string>

#include "engine/scene/component.h"

namespace kolva {

class skinSpeaker : public engine::component {
    KOLVA_COMPONENT(skinSpeaker)

public:
    std::string clip;        // the clip play() plays, by content path ("sound/smith_hit")
    float maxDistance = 500; // how far away the listener still hears it, in field units

    // Where plays go: (the speaker, the clip's content path). Empty: silent.
    using sink = std::function<void(const skinSpeaker&, const std::string&)>;
    static sink output;

    // Plays `clip` once.
    void play();
    // Plays the clip at the content path once.
    void playOneShot(const std::string& path);
};

} // namespace kolva
