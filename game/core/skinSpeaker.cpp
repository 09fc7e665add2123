/*
 * Passes a model's sounds to the one shared output function, together with the speaker itself, so
 * that the receiver can read its maxDistance and place.
 */
#include "game/core/skinSpeaker.h"

namespace kolva {

skinSpeaker::sink skinSpeaker::output;

const engine::class_desc& skinSpeaker::static_desc() {
    static const engine::class_desc d = engine::describe<skinSpeaker>("skinSpeaker")
                                            .base<engine::component>()
                                            .field("clip", &skinSpeaker::clip)
                                            .field("maxDistance", &skinSpeaker::maxDistance)
                                            .op("play", &skinSpeaker::play)
                                            .op("playOneShot", &skinSpeaker::playOneShot)
                                            .done();
    return d;
}

void skinSpeaker::play() { playOneShot(clip); }

void skinSpeaker::playOneShot(const std::string& path) {
    // Calling an empty std::function throws, so the check is what makes an unconnected output
    // silent.
    if (output && !path.empty()) output(*this, path);
}

} // namespace kolva
