/*
 * Feeds a run with more keys than the buffer may hold at once. KeyFeed queues them and tops the
 * buffer up at each service call, in the order added; type_every_code_then_end builds on it, waits
 * until its keys are handed over and growth is under way, lets the given number of passes go by
 * and then puts in the two closing keys.
 */
#include "tests/reliability/key_feed.h"

#include <memory>
#include <optional>

#include "platform/keyboard/bios_keyboard.h"
#include "platform/machine.h"
#include "state/program_state.h"

namespace reliability {
namespace {

constexpr int first_written_code = 32;
constexpr int last_written_code = 255;

}  // namespace

void KeyFeed::add(const platform::KeyString& key, int times) {
    for (int i = 0; i < times; ++i) keys_.push_back(key);
}

void KeyFeed::on_service_call() {
    platform::KeyBuffer& buffer = platform::machine().keys;
    while (!keys_.empty() && buffer.size() < platform::key_buffer_capacity) {
        buffer.push(keys_.front());
        keys_.pop_front();
    }
}

KeyFeed typing_every_code() {
    KeyFeed feed;
    feed.add(platform::character_key(platform::code::enter));
    for (int code = first_written_code; code <= last_written_code; ++code)
        feed.add(platform::character_key(static_cast<unsigned char>(code)));
    feed.add(platform::extended_key(platform::scan::del));
    feed.add(platform::character_key(platform::code::esc));
    return feed;
}

std::function<void()> type_every_code_then_end(std::int64_t passes_of_growth) {
    struct Progress {
        KeyFeed keys = typing_every_code();
        std::optional<std::int64_t> end_after_pass;
        bool end_put = false;
    };
    // Shared, because std::function copies its target: copies of the callback must go on from the
    // same queue and flags.
    auto progress = std::make_shared<Progress>();
    return [progress, passes_of_growth] {
        Progress& p = *progress;
        p.keys.on_service_call();
        const state::ProgramState& s = state::program_state();
        // The end is counted from the pass seen here: at pass 2 with 300 passes of growth, the
        // closing keys go in at the first call with passes at 302 or more.
        if (p.keys.empty() && !p.end_after_pass && s.activity == state::Activity::growing &&
            s.passes > 1)
            p.end_after_pass = s.passes + passes_of_growth;
        if (p.end_after_pass && !p.end_put && s.passes >= *p.end_after_pass) {
            platform::machine().keys.push(platform::character_key(platform::code::esc));
            platform::machine().keys.push(platform::character_key(' '));
            p.end_put = true;
        }
    };
}

}  // namespace reliability
