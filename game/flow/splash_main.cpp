/*
 * Lets three independent paths race to leave the intro: the clip nearing its end, the timer and
 * the player's skip. on_start() sets the clip and the timer going, and on_update() polls the clip
 * and the input. All paths end in handOver(), where bl_flag lets only the first one through.
 */
#include "game/flow/splash_main.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace kolva {

const engine::class_desc& splash_main::static_desc() {
    static const engine::class_desc d = engine::describe<splash_main>("splash_main")
                                            .base<engine::component>()
                                            .reference("vp", &splash_main::vp)
                                            .reference("splash1", &splash_main::splash1)
                                            .field("nextScene", &splash_main::nextScene)
                                            .field("handOverTimer", &splash_main::handOverTimer)
                                            .field("endMargin", &splash_main::endMargin)
                                            .op("skip", &splash_main::skip)
                                            .done();
    return d;
}

void splash_main::on_create() {
    if (engine::game_object* o = splash1.get()) o->set_active(false);
}

void splash_main::on_start() {
    if (intro_clip* c = vp.get()) c->play();
    start_routine(co_timer(handOverTimer));
}

engine::routine splash_main::co_timer(double seconds) {
    // This wait does not look at the clip, so the splash still ends when vp is unset or its time
    // stands still. If another path was quicker, the late call returns at bl_flag.
    co_await engine::wait_real_seconds(seconds);
    handOver("timer");
}

void splash_main::on_update() {
    if (bl_flag) return;
    const intro_clip* c = vp.get();
    if (c) {
        prevTime = c->time();
        // With a length of 7.0 and an endMargin of 0.3 this holds from 6.7 on. The return skips
        // the input check, so the logged reason stays "video end".
        if (prevTime >= c->length - endMargin) {
            handOver("video end");
            return;
        }
    }
    const engine::input_state& in = world().input();
    // F11 going down rules out a key skip for this frame, but a touch that began in it still
    // skips.
    bool skip = in.any_went_down() && !in.went_down("F11");
    for (const engine::touch& t : in.touches()) skip = skip || t.began;
    if (skip) handOver("skipped");
}

void splash_main::handOver(const char* why) {
    if (bl_flag) return;
    bl_flag = true;
    ++handOvers;
    engine::log_info(std::string(why) == "video end" ? "video end" : std::string("splash: ") + why);
    world().load_scene(nextScene);
}

} // namespace kolva
