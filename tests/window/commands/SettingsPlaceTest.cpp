// An installed ruler, whose folder cannot hold the options file, keeps it in the user's
// configuration folder: made on the first close, read at the next start, with no error shown.
#include "ProgramFixture.h"
#include "UnitCommon.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace {

class SettingsPlaceTest : public ProgramFixture {
protected:
    void SetUp() override {
        old_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }
    void TearDown() override {
        ProgramFixture::TearDown();
        qputenv("XDG_CONFIG_HOME", old_);
    }
    // A folder that does not exist stops even a user whom permissions do not stop.
    void StartInstalled() {
        DestroyWindows();
        screen_ = std::make_unique<SyntheticScreen>(1024, 768);
        ASSERT_TRUE(CreateWindows(*screen_, std::nullopt,
                                  QStringLiteral("/nonexistent-tessery/lib/tessery-ruler")));
    }
    QString UserFile() const {
        return config_.path() + QStringLiteral("/tessery-ruler/Options.ini");
    }

    QTemporaryDir config_;
    QByteArray old_;
};

TEST_F(SettingsPlaceTest, AnInstalledRulerKeepsItsSettingsInTheUsersFolder) {
    StartInstalled();
    Ruler().SetLeft(40);
    State().menuInches->trigger();
    State().menuExit->trigger();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
    QFile file(UserFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("\r\nLeft=40\r\n")) << text.toStdString();
    struct stat folder {};
    ASSERT_EQ(::stat(QFile::encodeName(config_.path() + QStringLiteral("/tessery-ruler")), &folder),
              0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u); // the user's own, as the base directory rules ask

    StartInstalled();
    EXPECT_EQ(Ruler().Left(), 40);
    EXPECT_TRUE(State().menuInches->isChecked());
}

} // namespace
