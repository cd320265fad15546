// The file a screenshot reply names: an absolute path on this machine, or none.
#include "PortalReplies.h"

#include <gtest/gtest.h>

namespace {

TEST(PortalReplies, AScreenshotNamesAnAbsoluteLocalFileOrNone) {
    const std::pair<QVariant, QString> cases[] = {
        {QStringLiteral("file:///tmp/shot.png"), QStringLiteral("/tmp/shot.png")},
        {QStringLiteral("file://localhost/tmp/shot.png"), QStringLiteral("/tmp/shot.png")},
        {QStringLiteral("file:///tmp/a%20b.png"), QStringLiteral("/tmp/a b.png")},
        // Relative to wherever the program runs.
        {QStringLiteral("file:0//home/user/shot.png"), QString()},
        {QStringLiteral("file:shot.png"), QString()},
        {QStringLiteral("file://elsewhere/tmp/shot.png"), QString()},
        {QStringLiteral("https://example.org/shot.png"), QString()},
        {QStringLiteral("/tmp/shot.png"), QString()},
        {42, QString()},
        {QVariant(), QString()},
    };
    for (const auto& [uri, path] : cases) {
        SCOPED_TRACE(uri.toString().toStdString());
        EXPECT_EQ(ScreenshotPath({{QStringLiteral("uri"), uri}}).toStdString(), path.toStdString());
    }
}

} // namespace
