/*
 * Decides where the options file goes and creates the folders it needs: beside the executable when
 * a file is already there or the program's directory is writable, otherwise under the user's XDG
 * configuration folder.
 */
#include "SettingsLocation.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

std::string ChooseOptionsPath(const std::string& programDir, const char* xdgConfigHome,
                              const char* home) {
    if (!programDir.empty()) {
        const std::string beside = programDir + "Options.ini";
        struct stat info {};
        // lstat does not follow links, so an existing Options.ini, even a dangling link, keeps the
        // file beside the program.
        if (::lstat(beside.c_str(), &info) == 0 || ::access(programDir.c_str(), W_OK) == 0)
            return beside;
    }
    std::string config;
    if (xdgConfigHome && xdgConfigHome[0] == '/')
        config = xdgConfigHome;
    else
        config = std::string(home ? home : "") + "/.config";
    return config + "/tessery-ruler/Options.ini";
}

std::string OptionsPathFor(const std::string& programDir) {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* user = ::getpwuid(::getuid());
        home = user ? user->pw_dir : nullptr;
    }
    return ChooseOptionsPath(programDir, std::getenv("XDG_CONFIG_HOME"), home);
}

bool MakeFolderFor(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) return true;
    const std::string folder = path.substr(0, slash);
    struct stat info {};
    // stat follows links, so a link to a directory counts; an existing non-directory makes the
    // result false.
    if (::stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    // Parents are created first, from the top down, by recursion.
    if (!MakeFolderFor(folder)) return false;
    // Settings are the user's own: the folder is private, as the base directory rules ask.
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}
