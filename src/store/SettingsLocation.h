// Where the options file lives: beside a portable program, else in the user's configuration.
#pragma once

#include <string>

// `programDir` (with a final '/') + "Options.ini" when that file exists or the directory is
// writable; otherwise "<config>/tessery-ruler/Options.ini", where <config> is `xdgConfigHome`
// when it is an absolute path and `home` + "/.config" otherwise (unset, empty or relative).
std::string ChooseOptionsPath(const std::string& programDir, const char* xdgConfigHome,
                              const char* home);

// The same, from the process's environment (HOME from the password database when unset).
std::string OptionsPathFor(const std::string& programDir);

// Creates the folder that holds `path` and any folders above it that are missing; true when it
// exists afterwards.
bool MakeFolderFor(const std::string& path);
