// The desktop's scale as the real desktop screen reports it for each monitor, on an X server of
// the test's own (Xvfb) with two monitors and the resource database set as desktops set it.
#include "PublishedScale.h"
#include "ScreenServices.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryFile>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Xvfb on a display number it picks itself, ended with the test.
class OwnXServer {
public:
    OwnXServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        server_.setProgram("Xvfb");
        server_.setArguments({"-displayfd", QString::number(fds[1]), "-screen", "0", "3840x1080x24",
                              "-nolisten", "tcp", "-noreset"});
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.setChildProcessModifier([fds] { ::close(fds[0]); });
        server_.start();
        ::close(fds[1]);
        char buffer[16] = {};
        ssize_t got = 0;
        for (ssize_t n; got < ssize_t(sizeof buffer - 1) &&
                        (n = ::read(fds[0], buffer + got, sizeof buffer - 1 - got)) > 0;) {
            got += n;
            if (buffer[got - 1] == '\n') break;
        }
        ::close(fds[0]);
        if (got > 0) display_ = ":" + QString::fromLatin1(buffer, got).trimmed();
    }
    ~OwnXServer() {
        server_.terminate();
        server_.waitForFinished(5000);
    }
    const QString& Display() const { return display_; }

    // Runs an X client against the server; true when it succeeded.
    bool Run(const QString& program, const QStringList& arguments) const {
        QProcess client;
        QStringList environment = QProcess::systemEnvironment();
        environment << "DISPLAY=" + display_;
        client.setEnvironment(environment);
        client.start(program, arguments);
        return client.waitForFinished(10000) && client.exitStatus() == QProcess::NormalExit &&
               client.exitCode() == 0;
    }

    // Replaces the resource database by `text`; an empty text removes it.
    bool SetResources(const QString& text) const {
        if (text.isEmpty()) return Run("xrdb", {"-remove"});
        QTemporaryFile file;
        if (!file.open()) return false;
        file.write(text.toUtf8());
        file.close();
        return Run("xrdb", {"-nocpp", "-load", file.fileName()});
    }

private:
    QProcess server_;
    QString display_;
};

OwnXServer* Server = nullptr;

class PublishedScaleTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        Server = new OwnXServer;
        ASSERT_FALSE(Server->Display().isEmpty()) << "Xvfb gave no display";
        // Two monitors side by side, named as their outputs would be; the first takes Xvfb's
        // one output, the other is a monitor of no output.
        ASSERT_TRUE(
            Server->Run("xrandr", {"--setmonitor", "DP-1", "1920/508x1080/286+0+0", "screen"}));
        ASSERT_TRUE(
            Server->Run("xrandr", {"--setmonitor", "HDMI-1", "1920/508x1080/286+1920+0", "none"}));
        qputenv("DISPLAY", Server->Display().toUtf8());
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
        static int argc = 1;
        static char name[] = "platform_scale_tests";
        static char* argv[] = {name, nullptr};
        app_ = new QGuiApplication(argc, argv);
    }
    static void TearDownTestSuite() {
        delete app_;
        app_ = nullptr;
        delete Server;
        Server = nullptr;
    }

    static QGuiApplication* app_;
};
QGuiApplication* PublishedScaleTest::app_ = nullptr;

TEST_F(PublishedScaleTest, EachMonitorTakesTheScaleTheDesktopPublishes) {
    const struct {
        const char* name;
        const char* screenScaleFactors;
        const char* gdkScale;
        const char* resources;
        double left;
        double right;
    } cases[] = {
        {"nothing published", "", "", "", 1, 1},
        {"GNOME or XFCE at 200 %", "", "", "Xft.dpi:\t192\nXft.antialias:\t1\n", 2, 2},
        {"at 150 %", "", "", "Xcursor.size:\t36\nXft.dpi:\t144\n", 1.5, 1.5},
        {"at 125 %", "", "", "Xft.dpi:\t120\n", 1.25, 1.25},
        {"KDE, named per screen", "HDMI-1=2;DP-1=1", "", "Xft.dpi:\t192\n", 1, 2},
        {"KDE, plain list", "1.5;1", "", "", 1.5, 1},
        {"GDK_SCALE alone", "", "2", "", 2, 2},
        {"a broken list falls back on Xft.dpi", "DP-1=0;HDMI-1=nan", "", "Xft.dpi:\t144\n", 1.5,
         1.5},
        {"absurd values give 100 %", "DP-1=40;HDMI-1=-2", "0", "Xft.dpi:\t9600\n", 1, 1},
        {"a database that is not text", "", "", "Xft.dpi:\t\x01\x02\n", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qputenv("QT_SCREEN_SCALE_FACTORS", c.screenScaleFactors);
        qputenv("GDK_SCALE", c.gdkScale);
        RememberDesktopScaleVariables();
        ASSERT_TRUE(Server->SetResources(QString::fromLatin1(c.resources)));
        DesktopScreen screen;
        const std::vector<MonitorInfo> monitors = screen.Monitors();
        ASSERT_EQ(monitors.size(), 2u);
        const MonitorInfo& left = monitors[0].geometry.x() == 0 ? monitors[0] : monitors[1];
        const MonitorInfo& right = monitors[0].geometry.x() == 0 ? monitors[1] : monitors[0];
        EXPECT_EQ(left.metrics.scale, c.left);
        EXPECT_EQ(right.metrics.scale, c.right);
        // The scale never changes what a monitor measures in device pixels.
        EXPECT_EQ(left.geometry, QRect(0, 0, 1920, 1080));
        EXPECT_EQ(right.geometry, QRect(1920, 0, 1920, 1080));
    }
}

} // namespace
