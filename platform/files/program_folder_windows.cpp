// windows.h first: the other Windows headers need its types.
// clang-format off
#include <windows.h>
// clang-format on

#include <vector>

#include "platform/files/program_folder.h"

namespace platform {

std::optional<std::filesystem::path> program_folder() {
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return std::nullopt;
        if (length < name.size()) return std::filesystem::path(name.data()).parent_path();
        name.resize(name.size() * 2);
    }
}

}  // namespace platform
