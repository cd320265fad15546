// Reading the screen through the desktop portal as a whole: a screenshot for each freeze, mapped
// onto the X screen pixel for pixel and left nowhere on disk, a plain word when there is none,
// and the cast asked for when the magnifier reads.
#include "DesktopPortal.h"
#include "PortalDesktop.h"
#include "PortalTestMain.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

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

        // Where the screenshot is finer than X, the same area at its own pixels, and a cover of
        // as many pixels; none where it is not.
        QSize coverPixels;
        portal.MakeCoversWith([&](const QRect& coverArea, const QSize& pixels, CoverLevel) {
            EXPECT_EQ(coverArea, area);
            coverPixels = pixels;
            return std::unique_ptr<DeviceCover>();
        });
        const QImage fine = portal.DevicePicture(area);
        portal.CoverAtDevicePixels(area, CoverLevel::Screen);
        if (scale == 1) {
            EXPECT_TRUE(fine.isNull());
            EXPECT_FALSE(coverPixels.isValid());
            continue;
        }
        EXPECT_EQ(coverPixels, area.size() * scale);
        ASSERT_EQ(fine.size(), area.size() * scale);
        for (const QPoint p : {QPoint(0, 0), QPoint(1, 1), QPoint(59, 39)})
            EXPECT_EQ(fine.pixel(p), expected.pixel(area.topLeft() * scale + p));
    }
}

bool Exists(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// Opens `fifo` as a writer, and so ends any read waiting on it, unless `done` comes first.
class FifoWatch {
public:
    explicit FifoWatch(const QString& fifo)
        : thread_([this, name = QFile::encodeName(fifo)] {
              for (int waited = 0; waited < 500 && !done_; ++waited)
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              if (done_) return;
              fired_ = true;
              const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
              if (fd >= 0) ::close(fd);
          }) {}
    ~FifoWatch() { Stop(); }
    // Whether a read had to be freed.
    bool Stop() {
        done_ = true;
        if (thread_.joinable()) thread_.join();
        return fired_;
    }

private:
    std::atomic<bool> done_{false}, fired_{false};
    std::thread thread_;
};

// A reply may name anything: only the portal's own new picture in a place where portals write is
// removed, nothing else is opened but a regular file, and nothing makes the freeze wait.
TEST_F(DesktopPortalTest, AReplyRemovesNothingButThePortalsNewPicture) {
    Configure(1);
    const QDir dir(folder_.path());
    QFile notes(dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly) && notes.write("mine") == 4);
    notes.close();
    const QString fifo = dir.filePath(QStringLiteral("fifo.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(dir.mkpath(QStringLiteral("folder.png")));
    const QString link = dir.filePath(QStringLiteral("link.png"));
    ASSERT_TRUE(QFile::link(file_, link));
    const QString pictures = QDir::homePath() + QStringLiteral("/Pictures");
    ASSERT_TRUE(QDir().mkpath(pictures));
    const QString outside = dir.filePath(QStringLiteral("outside"));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("outside")) && dir.mkpath(QStringLiteral("tmp")));
    // A device node of our own (only root may make one); the real ones are never named.
    const QString device = dir.filePath(QStringLiteral("device.png"));
    const bool haveDevice =
        ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;

    struct Case {
        const char* what;
        // The uri answered, or empty for a new copy of the picture in `folder`.
        QString uri;
        QString folder;
        bool picture;
        // Whether the named file, or the portal's new copy, is gone afterwards.
        bool removed;
    };
    const auto named = [](const QString& path) { return QUrl::fromLocalFile(path).toString(); };
    std::vector<Case> cases = {
        {"a text file", named(notes.fileName()), {}, false, false},
        {"a picture that was there before the request", named(file_), {}, true, false},
        {"a FIFO", named(fifo), {}, false, false},
        {"a folder", named(dir.filePath(QStringLiteral("folder.png"))), {}, false, false},
        {"a link to a picture", named(link), {}, false, false},
        {"a new picture outside the places portals write", {}, outside, true, false},
        {"a new picture in the pictures folder", {}, pictures, true, true},
    };
    if (haveDevice)
        cases.push_back({"a device", named(device), {}, false, false});
    else
        std::fprintf(stderr, "not root: the device case needs a device node of its own\n");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString into = c.folder.isEmpty() ? folder_.path() : c.folder;
        desktop->Configure(
            {{"screenshot_file", file_}, {"screenshot_uri", c.uri}, {"screenshot_folder", into}});
        const QStringList before =
            QDir(into).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        // The temporary folder is elsewhere for the while: "outside" is outside every place.
        const QByteArray tmpdir = qgetenv("TMPDIR");
        qputenv("TMPDIR", dir.filePath(QStringLiteral("tmp")).toUtf8());
        FifoWatch watch(fifo);
        DesktopPortal portal;
        const bool read = portal.Refresh();
        EXPECT_FALSE(watch.Stop()) << "the freeze waited for a writer";
        tmpdir.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmpdir);

        EXPECT_EQ(read, c.picture);
        const QStringList after =
            QDir(into).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        if (c.uri.isEmpty()) {
            EXPECT_EQ(after.size(), before.size() + (c.removed ? 0 : 1));
        } else {
            EXPECT_TRUE(Exists(QUrl(c.uri).toLocalFile()));
            EXPECT_EQ(after.join(u' ').toStdString(), before.join(u' ').toStdString());
        }
    }
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    EXPECT_EQ(notes.readAll(), "mine");
    EXPECT_TRUE(Exists(file_));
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

TEST_F(DesktopPortalTest, AScreenshotThatStillShowsAWindowWhereItStoodIsTakenAgainAFewTimesAtMost) {
    Configure(1);
    const QRect ruler(40, 50, 200, 60);
    struct Case {
        const char* what;
        // How the window looked as it left.
        QImage looks;
        int screenshots;
    };
    QImage elsewhere(ruler.size(), QImage::Format_RGB32);
    elsewhere.fill(qRgb(1, 2, 3));
    const Case cases[] = {
        {"the screenshot shows the window as it looked", Screenshot(1).copy(ruler), 4},
        {"the screenshot shows what lay under it", elsewhere, 1},
        {"a window of another size tells nothing", Screenshot(1).copy(ruler.adjusted(0, 0, 1, 0)), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Configure(1);
        DesktopPortal portal;
        portal.Leaving(ruler, c.looks);
        EXPECT_TRUE(portal.Refresh());
        EXPECT_EQ(CallsOf(QStringLiteral("Screenshot")), c.screenshots);
    }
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
