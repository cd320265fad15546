// Which window system the program picks from its environment: XWayland in a Wayland session
// that has it, the native protocol without it, and whatever the user set always.
#include "ScopedVariable.h"
#include "WindowSystem.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct Case {
    const char* name;
    const char* wayland;  // WAYLAND_DISPLAY, null when unset
    const char* display;  // DISPLAY
    const char* platform; // QT_QPA_PLATFORM as the user left it
    WindowSystemChoice choice;
    const char* platformAfter; // null when it stays unset
};

const Case Cases[] = {
    {"x11_session", nullptr, ":0", nullptr, WindowSystemChoice::AsGiven, nullptr},
    {"wayland_with_xwayland", "wayland-0", ":1", nullptr, WindowSystemChoice::XWayland, "xcb"},
    {"wayland_without_xwayland", "wayland-0", nullptr, nullptr, WindowSystemChoice::NativeWayland,
     "wayland"},
    {"empty_display_counts_as_none", "wayland-0", "", nullptr, WindowSystemChoice::NativeWayland,
     "wayland"},
    {"the_users_choice_wins", "wayland-0", ":1", "wayland", WindowSystemChoice::AsGiven,
     "wayland"},
    {"the_users_choice_wins_without_xwayland", "wayland-0", nullptr, "xcb",
     WindowSystemChoice::AsGiven, "xcb"},
};

class WindowSystemTest : public ::testing::TestWithParam<Case> {};

TEST_P(WindowSystemTest, PicksFromTheEnvironment) {
    const Case& c = GetParam();
    ScopedVariable wayland("WAYLAND_DISPLAY", c.wayland);
    ScopedVariable display("DISPLAY", c.display);
    ScopedVariable platform("QT_QPA_PLATFORM", c.platform);

    EXPECT_EQ(ChooseWindowSystem(), c.choice);

    if (c.platformAfter)
        EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(c.platformAfter));
    else
        EXPECT_FALSE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
}

INSTANTIATE_TEST_SUITE_P(Environments, WindowSystemTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NativeWaylandNotice, NamesWhatDoesNotWorkAndTheWayOut) {
    const QString notice = NativeWaylandNotice();
    for (const char* part : {"Always on Top", "magnifier", "point to point", "dragging",
                             "Install XWayland"})
        EXPECT_TRUE(notice.contains(QLatin1String(part))) << part;
}

} // namespace
