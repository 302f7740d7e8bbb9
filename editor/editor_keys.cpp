/*
 * Turns a key string into an editor command by searching a constant table from the top. A key
 * without an entry is no error: it comes back as write, and the decision whether it can be written
 * at all falls to write_key.
 */
#include "editor/editor_keys.h"

#include <array>

namespace editor {
namespace {

using platform::character_key;
using platform::extended_key;
namespace scan = platform::scan;
namespace code = platform::code;

struct KeyTableEntry {
    platform::KeyString key;
    EditorCommand command;
};

// The count is part of the type. Raised without a new entry, it would leave a last element with an
// empty key and the command up.
const std::array<KeyTableEntry, 12> key_table{{
    {extended_key(scan::up), EditorCommand::up},
    {extended_key(scan::down), EditorCommand::down},
    {extended_key(scan::left), EditorCommand::left},
    {extended_key(scan::right), EditorCommand::right},
    {extended_key(scan::page_up), EditorCommand::top_row},
    {extended_key(scan::page_down), EditorCommand::bottom_row},
    {extended_key(scan::home), EditorCommand::first_column},
    {extended_key(scan::end), EditorCommand::last_column},
    {character_key(code::esc), EditorCommand::leave},
    {character_key(code::enter), EditorCommand::leave},
    {extended_key(scan::insert), EditorCommand::mark_corner},
    {extended_key(scan::del), EditorCommand::fill_rectangle},
}};

}  // namespace

EditorCommand command_for(const platform::KeyString& key) {
    for (const KeyTableEntry& entry : key_table)
        if (entry.key == key) return entry.command;
    return EditorCommand::write;
}

}  // namespace editor
