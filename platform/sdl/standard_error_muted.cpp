/*
 * Mutes standard error on construction and keeps the returned value to restore it on destruction.
 */
#include "platform/sdl/standard_error_muted.h"

#include "platform/system/console.h"

namespace platform::sdl {

StandardErrorMuted::StandardErrorMuted() : saved_(system::mute_standard_error()) {}

StandardErrorMuted::~StandardErrorMuted() {
    system::restore_standard_error(saved_);
}

}  // namespace platform::sdl
