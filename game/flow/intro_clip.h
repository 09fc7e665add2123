#pragma once
// The intro, played by the game itself on real time, as a video player plays a clip: the hammer swings down
// onto the title, the title jolts and sparks fly, the name settles and the frame fades out. It reports its
// playback time and length as a player does; a stalled clip (a player that never gets going) keeps its time
// still.
#include "engine/scene/component.h"
#include "engine/scene/look.h"
#include "engine/scene/object_ref.h"
#include "engine/widgets/image.h"

namespace kolva {

class intro_clip : public engine::component {
    KOLVA_COMPONENT(intro_clip)

public:
    double length = 3.0;                // seconds
    double strikeAt = 1.05;             // when the hammer lands
    bool stalled = false;               // the time stands still (a player that stalls)
    engine::object_ref hammer;          // turns about its own origin, the end of the handle
    engine::object_ref title;           // the name, jolted by the blow
    engine::ref<engine::look> sparks;   // flash at the blow
    engine::ref<engine::look> subtitle; // fades in after the blow
    engine::ref<engine::image> fade;    // a black sheet over everything at the end

    // Starts from 0.
    void play();
    bool isPlaying() const { return playing_; }
    double time() const { return time_; }

    void on_update() override;
    // Poses everything for playback time t.
    void pose(double t);

private:
    bool playing_ = false;
    double time_ = 0;
    bool sparksShown_ = true; // the blow's flash of sparks, unless the player turned flashes off
};

} // namespace kolva
