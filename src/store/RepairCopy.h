// A copy of the text that a save writing a file in place is about to give it, kept in the user's
// state folder until the write is done: a save killed half way leaves a mixed file, which the
// next opening of the store finishes from the copy.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where the copies are kept: $XDG_STATE_HOME/tessery-ruler, or ~/.local/state/tessery-ruler
// when the variable is unset or not an absolute path; empty without a home.
std::string RepairFolder();

// Keeps `bytes` as the text `target` is about to get, whole and flushed before it returns; false
// when no copy could be kept. Called with the target locked, so that saves of it take turns.
bool KeepRepairCopy(const std::string& target, std::string_view bytes);

// The text of a save of `target` that did not finish, when a whole copy of it is kept; a damaged
// copy counts as none.
std::optional<std::string> ReadRepairCopy(const std::string& target);

// Forgets the copy for `target`, whole or damaged.
void DropRepairCopy(const std::string& target);
