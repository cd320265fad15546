// Which of the compositor's outputs XWayland shows as an X monitor: at the same place, or at the
// same place times the factor by which XWayland's coordinates exceed the layout's.
#include "WaylandOutputs.h"

#include <gtest/gtest.h>

namespace {

TEST(WaylandOutputs, AnXMonitorIsTheOutputAtItsPlaceInTheLayoutOrAtThatPlaceScaled) {
    const std::vector<WaylandOutput> outputs = {
        {QStringLiteral("DP-1"), QRect(0, 0, 1280, 800), QSize(2560, 1600), 2},
        {QStringLiteral("DP-2"), QRect(1280, 0, 1707, 960), QSize(2560, 1440), 2},
    };
    const struct {
        const char* name;
        QRect geometry;
        const char* expected; // nullptr: none
    } cases[] = {
        {"the layout's own coordinates", QRect(0, 0, 1280, 800), "DP-1"},
        {"the second output", QRect(1280, 0, 1707, 960), "DP-2"},
        {"X at twice the layout", QRect(2560, 0, 3414, 1920), "DP-2"},
        {"X at 1.5 times, rounded", QRect(1920, 0, 2561, 1440), "DP-2"},
        {"the first at twice", QRect(0, 0, 2560, 1600), "DP-1"},
        {"another shape", QRect(0, 0, 2560, 1000), nullptr},
        {"another place", QRect(100, 0, 1280, 800), nullptr},
        {"an empty monitor", QRect(), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WaylandOutput* output = OutputAt(c.geometry, outputs);
        if (!c.expected) {
            EXPECT_EQ(output, nullptr);
        } else {
            ASSERT_NE(output, nullptr);
            EXPECT_EQ(output->name, QString::fromLatin1(c.expected));
        }
    }
    EXPECT_EQ(OutputAt(QRect(0, 0, 1280, 800), {}), nullptr);
}

} // namespace
