// Reading the screen through the desktop portal as a whole: a screenshot for each freeze, mapped
// onto the X screen pixel for pixel and left nowhere on disk, a plain word when there is none,
// and the cast asked for when the magnifier reads.
#include "DesktopPortal.h"
#include "PortalDesktop.h"
#include "PortalTestMain.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr QRgb Untouched = 0xFF808080;

// A screenshot of the whole X screen at `scale`, every pixel a colour of its own.
QImage Screenshot(int scale) {
    const QSize size = QGuiApplication::primaryScreen()->virtualGeometry().size() * scale;
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x / 256 + 16 * (y / 256)) & 0xFF));
    return picture;
}

class DesktopPortalTest : public ::testing::Test {
protected:
    void SetUp() override { desktop->SetPresent(true); }
    // The portal's answers: a screenshot at `scale` unless `config` says otherwise.
    void Configure(int scale, QJsonObject config = {}) {
        file_ = folder_.filePath(QStringLiteral("screenshot.png"));
        ASSERT_TRUE(Screenshot(scale).save(file_));
        config.insert("screenshot_file", file_);
        desktop->Configure(config);
    }
    // What the portal left in its folder besides the file it copies from.
    QStringList Leftovers() const {
        QStringList files = QDir(folder_.path()).entryList(QDir::Files);
        files.removeAll(QStringLiteral("screenshot.png"));
        return files;
    }
    int CallsOf(const QString& method) const {
        int count = 0;
        for (const QJsonValue call : desktop->Calls())
            count += call[QLatin1String("method")].toString() == method;
        return count;
    }

    QTemporaryDir folder_;
    QString file_;
};

TEST_F(DesktopPortalTest, AFreezeReadsItsOwnScreenshotPixelForPixelOnEveryScale) {
    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        Configure(scale);
        DesktopPortal portal;
        ASSERT_TRUE(portal.Refresh());
        EXPECT_TRUE(portal.Problem().isEmpty());
        // The picture was taken for this freeze alone.
        EXPECT_EQ(Leftovers(), QStringList());
        const QImage expected = Screenshot(scale);
        QImage target(30, 20, QImage::Format_RGB32);
        target.fill(Untouched);
        const QRect area(290, 270, 30, 20);
        portal.Copy(area, target, {0, 0});
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                ASSERT_EQ(target.pixel(x, y),
                          expected.pixel((area.x() + x) * scale, (area.y() + y) * scale))
                    << x << "," << y;
        EXPECT_EQ(CallsOf(QStringLiteral("Screenshot")), 1);
        const QJsonObject options = desktop->Calls()[0][QLatin1String("options")].toObject();
        EXPECT_FALSE(options[QLatin1String("interactive")].toBool(true));
    }
}

TEST_F(DesktopPortalTest, WithoutAScreenshotTheUserIsToldAndNothingIsCopied) {
    struct Case {
        const char* what;
        QJsonObject config;
    };
    const Case cases[] = {
        {"the user says no", {{"answers", QJsonObject{{"Screenshot", 1}}}}},
        {"the portal fails", {{"answers", QJsonObject{{"Screenshot", 2}}}}},
        {"no screenshot on this desktop", {{"screenshot", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Configure(1, c.config);
        DesktopPortal portal;
        EXPECT_FALSE(portal.Refresh());
        EXPECT_FALSE(portal.Problem().isEmpty());
        QImage target(4, 4, QImage::Format_RGB32);
        target.fill(Untouched);
        portal.Copy({10, 10, 4, 4}, target, {0, 0});
        EXPECT_EQ(target.pixel(1, 1), Untouched);
    }
    desktop->SetPresent(false);
    DesktopPortal absent;
    EXPECT_FALSE(absent.Refresh());
    EXPECT_FALSE(absent.Problem().isEmpty());
}

TEST_F(DesktopPortalTest, TheMagnifiersFirstReadAsksForTheCastOnceAndARefusalIsShown) {
    Configure(1, {{"answers", QJsonObject{{"Start", 1}}}});
    DesktopPortal portal;
    portal.SetScreenCastToken(QStringLiteral("kept-token"));
    ASSERT_TRUE(portal.Refresh());
    QImage target(4, 4, QImage::Format_RGB32);
    // The freeze's own read comes from the screenshot and asks for nothing more.
    portal.Copy({0, 0, 4, 4}, target, {0, 0});
    EXPECT_EQ(CallsOf(QStringLiteral("CreateSession")), 0);
    EXPECT_TRUE(portal.LiveProblem().isEmpty());

    portal.Copy({0, 0, 4, 4}, target, {0, 0});
    ASSERT_TRUE(WaitFor([&] { return !portal.LiveProblem().isEmpty(); }));
    // The token kept with the options went with the question.
    QJsonObject selected;
    for (const QJsonValue call : desktop->Calls())
        if (call[QLatin1String("method")].toString() == QLatin1String("SelectSources"))
            selected = call[QLatin1String("options")].toObject();
    EXPECT_EQ(selected[QLatin1String("restore_token")].toString(), "kept-token");
    // Refused once, not asked again while the program runs.
    portal.Copy({0, 0, 4, 4}, target, {0, 0});
    QCoreApplication::processEvents();
    EXPECT_EQ(CallsOf(QStringLiteral("CreateSession")), 1);
}

} // namespace
