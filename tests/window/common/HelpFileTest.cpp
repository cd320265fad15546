// Which help file F1 hands to the desktop: the CHM file when an application opens it, else the
// same guide as HTML, so that help shows on a desktop without a CHM viewer.
#include "UnitCommon.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The desktop's applications live in the base directories given by the environment.
class HelpFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldHome_ = qgetenv("XDG_DATA_HOME");
        oldDirs_ = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_HOME", (data_.path() + QStringLiteral("/home")).toUtf8());
        qputenv("XDG_DATA_DIRS", (data_.path() + QStringLiteral("/system")).toUtf8());
    }
    void TearDown() override {
        qputenv("XDG_DATA_HOME", oldHome_);
        qputenv("XDG_DATA_DIRS", oldDirs_);
    }
    QTemporaryDir data_;
    QTemporaryDir program_;
    QByteArray oldHome_, oldDirs_;
};

TEST_F(HelpFileTest, TheGuideAsHtmlWhenNoApplicationOpensChmFiles) {
    struct Case {
        const char* what;
        bool guide;               // help/index.html beside the program
        const char* desktopEntry; // an installed application, or none
        const char* expected;
    } const cases[] = {
        {"no viewer", true, nullptr, "help/index.html"},
        {"a viewer of other types", true,
         "[Desktop Entry]\nType=Application\nMimeType=text/html;image/png;\n", "help/index.html"},
        {"a CHM type outside the main group", true,
         "[Desktop Entry]\nType=Application\n[Desktop Action x]\nMimeType=application/x-chm;\n",
         "help/index.html"},
        {"a viewer under its registered type", true,
         "[Desktop Entry]\nType=Application\nMimeType=application/vnd.ms-htmlhelp;\n", "help.chm"},
        {"a viewer under the older type", true,
         "[Desktop Entry]\nType=Application\nMimeType = text/plain;application/x-chm\n",
         "help.chm"},
        {"no HTML guide to fall back on", false, nullptr, "help.chm"},
    };
    const QString dir = program_.path() + QLatin1Char('/');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(data_.path()).removeRecursively();
        QFile::remove(dir + QStringLiteral("help/index.html"));
        if (c.guide) WriteFile(dir + QStringLiteral("help/index.html"), "<html></html>");
        if (c.desktopEntry)
            WriteFile(data_.path() + QStringLiteral("/system/applications/vendor/viewer.desktop"),
                      c.desktopEntry);
        EXPECT_EQ(HelpFileToOpen(dir), dir + QLatin1String(c.expected));
    }
}

} // namespace
