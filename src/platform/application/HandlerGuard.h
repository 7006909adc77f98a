#pragma once
// Runs event handlers the way the window library does: an error raised inside one goes to the standard
// error display and ends that handler only; the program carries on with the next event. After every
// handler the port is flushed and whoever watches the display is told.

#include <functional>
#include <utility>

namespace platform {

// Called after every handler, e.g. to repaint the simulator.
void AddAfterHandler(std::function<void()> hook);

// Runs `handler`; false when it raised an error (which has then been shown).
bool RunHandler(const std::function<void()>& handler) noexcept;

// Turns a member function into a slot that runs under RunHandler, for connect().
template <class Object, class... Args>
auto Guarded(Object* object, void (Object::*handler)(Args...)) {
    return [object, handler](Args... args) { RunHandler([&] { (object->*handler)(args...); }); };
}

}  // namespace platform
