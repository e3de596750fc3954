/*
 * Fills in the shared RoutineWait that tells when a suspended routine is due, and logs exceptions
 * that escape a routine. The await_transform overloads record the kind of wait and the current
 * frame, and the returned Suspend then stores the resume point. Both wait and a current scene have
 * to be in place before a routine reaches one.
 */
#include "engine/Routine.h"

#include <exception>
#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the exception being handled to learn its type. Once it is logged, the routine
        // goes on to its final suspend, so a parent awaiting it still resumes.
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("step routine failed: ") + e.what());
    } catch (...) {
        Log::Exception("step routine failed with an unknown exception");
    }
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitForSeconds w) {
    const Clock& clock = Scene::Current()->clock();
    wait->kind = RoutineWait::Kind::Seconds;
    wait->dueTime = clock.time() + static_cast<double>(w.seconds);
    wait->suspendedFrame = clock.frameCount();
    return Suspend{this};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitUntil w) {
    wait->kind = RoutineWait::Kind::Until;
    wait->done = std::move(w.done);
    wait->suspendedFrame = Scene::Current()->clock().frameCount();
    return Suspend{this};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(NextFrame) {
    wait->kind = RoutineWait::Kind::Frame;
    wait->suspendedFrame = Scene::Current()->clock().frameCount();
    return Suspend{this};
}

}  // namespace engine
