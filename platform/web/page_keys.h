#pragma once
// The page's keyboard events as the PC keyboard's key events. The page hands on each event's
// physical key (its `code`), the character it types, if any, and the modifiers held.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/keyboard/key_event.h"

namespace platform::web {

// The kinds of event the page queues for the program.
enum PageEventKind : int {
    no_event = 0,
    key_down_event = 1,
    key_up_event = 2,
    focus_lost_event = 3
};

// Bits of PageEvent::modifiers.
enum PageModifier : std::uint32_t {
    shift_modifier = 1,
    ctrl_modifier = 2,
    alt_modifier = 4,  // Alt, not AltGr: characters typed with AltGr come through as characters
    alt_graph_modifier = 8,
};

struct PageEvent {
    int kind;
    std::string_view code;  // "KeyA", "Numpad7", "ArrowUp", ...
    char32_t character;     // what the key types, 0 when it types nothing
    std::uint32_t modifiers;
};

// A key pressed gives its press and then, when it types a character with neither Ctrl nor
// Alt, that character as text.
std::vector<keyboard::KeyEvent> key_events_of(const PageEvent& event);

}  // namespace platform::web
