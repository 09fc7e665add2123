// The main of every test program. A broken engine precondition or a call by name that reaches nothing fails
// the running test with its message instead of passing in silence, and the statics that hold the current
// instances of the game's managers start every test empty, whatever order the tests run in.
#include <gtest/gtest.h>

#include "engine/core/assert.h"
#include "engine/core/current.h"
#include "engine/scene/calls.h"

namespace {

void fail_on_assert(const engine::assert_failure& f) { ADD_FAILURE() << engine::describe_failure(f); }
void fail_on_call(const engine::call_failure& f) { ADD_FAILURE() << "call by name failed: " << f.text(); }

class fresh_state : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        engine::reset_statics();
        engine::forget_logged_call_failures();
    }
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::set_assert_handler(&fail_on_assert);
    engine::set_call_failure_handler(&fail_on_call);
    testing::UnitTest::GetInstance()->listeners().Append(new fresh_state);
    return RUN_ALL_TESTS();
}
