// Where the options file lives: beside a portable program, else in the user's configuration.
#include "SettingsLocation.h"
#include "StoreTestFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(SettingsLocation, TheUsersFolderFollowsTheBaseDirectoryRules) {
    struct Case {
        const char* what;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"XDG_CONFIG_HOME set", "/cfg", "/home/u", "/cfg/tessery-ruler/Options.ini"},
        {"unset", nullptr, "/home/u", "/home/u/.config/tessery-ruler/Options.ini"},
        {"empty", "", "/home/u", "/home/u/.config/tessery-ruler/Options.ini"},
        {"relative, which the rules say to ignore", "cfg", "/home/u",
         "/home/u/.config/tessery-ruler/Options.ini"},
        {"no program directory at all", "/cfg", "/home/u", "/cfg/tessery-ruler/Options.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A directory that does not exist can neither hold the file nor be written.
        const std::string programDir =
            std::string(c.what).starts_with("no program") ? "" : "/nonexistent/tessery/";
        EXPECT_EQ(ChooseOptionsPath(programDir, c.xdg, c.home), c.expected);
    }
}

TEST(SettingsLocation, APortableProgramKeepsItsFileBesideIt) {
    ScratchDir dir;
    const std::string program = dir.File("program") + "/";
    const std::string beside = program + "Options.ini";
    const std::string user = "/cfg/tessery-ruler/Options.ini";
    ASSERT_EQ(::mkdir(program.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(dir.File("").c_str(), 0755), 0);

    // A writable folder, even without the file yet.
    EXPECT_EQ(ChooseOptionsPath(program, "/cfg", "/home/u"), beside);
    // A folder the user cannot write, as an installed program's: the user's folder...
    ASSERT_EQ(::chmod(program.c_str(), 0555), 0);
    EXPECT_TRUE(AsOrdinaryUser([&] { return ChooseOptionsPath(program, "/cfg", "") == user; }));
    // ...unless the file is already there (also as a link), which then is the one.
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    ASSERT_EQ(::symlink("elsewhere.ini", beside.c_str()), 0);
    ASSERT_EQ(::chmod(program.c_str(), 0555), 0);
    EXPECT_TRUE(AsOrdinaryUser([&] { return ChooseOptionsPath(program, "/cfg", "") == beside; }));
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
}

TEST(SettingsLocation, TheFolderIsMadeWithItsParentsAndPrivate) {
    ScratchDir dir;
    const std::string path = dir.File("config/tessery-ruler/Options.ini");
    EXPECT_TRUE(MakeFolderFor(path));
    struct stat info {};
    ASSERT_EQ(::stat(dir.File("config/tessery-ruler").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(MakeFolderFor(path));
    WriteBytes(dir.File("file"), "x");
    EXPECT_FALSE(MakeFolderFor(dir.File("file/tessery-ruler/Options.ini")));
}

} // namespace
