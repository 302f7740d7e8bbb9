#pragma once
// The window's keyboard events as the PC keyboard's key events: the key by its scan code's
// place, the layout's character from its key code, the modifiers, and typed text from UTF-8.
#include <SDL.h>

#include <optional>

#include "platform/keyboard/key_event.h"

namespace platform::sdl {

// The keyboard's part of an SDL event: a key pressed or let go, text typed (characters its
// UTF-8 does not spell out whole left out), the focus lost.
std::optional<keyboard::KeyEvent> key_event_of(const SDL_Event& event);

}  // namespace platform::sdl
