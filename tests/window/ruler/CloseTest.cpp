// Closing the ruler: the options are written with the window already hidden, and the magnifier
// goes with it.
#include "RulerDriver.h"

#include <QDir>

namespace {

class CloseTest : public ShownRulerFixture {};

TEST_F(CloseTest, ClosingWritesTheOptionsAndFreesTheMagnifier) {
    StartShown(1920, 1080);
    Ruler().menuVerticalClick(1);
    Magnifier().show();

    Ruler().close();

    EXPECT_FALSE(Ruler().isVisible());
    EXPECT_EQ(frmMagnifier, nullptr);
    const std::string written = ReadOptionsFile();
    EXPECT_NE(written.find("Orientation=1"), std::string::npos) << written;
    EXPECT_NE(written.find("Height=350"), std::string::npos) << written;
    EXPECT_NE(written.find("PreviousWidth=500"), std::string::npos) << written;
}

// A save that fails is reported while the ruler is already hidden and the magnifier still
// exists; the close goes on all the same.
TEST_F(CloseTest, AFailedSaveIsReportedFromAHiddenRulerAndTheCloseGoesOn) {
    StartShown(1920, 1080);
    // A directory where the file should be cannot be written over.
    ASSERT_TRUE(QDir().mkdir(ProgramDir() + QStringLiteral("Options.ini")));
    bool rulerVisible = true;
    bool magnifierExisted = false;
    OnError = [&](const QString&) {
        rulerVisible = Ruler().isVisible();
        magnifierExisted = frmMagnifier != nullptr;
    };

    Ruler().close();

    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].contains(QStringLiteral("Options.ini"))) << Errors[0].toStdString();
    EXPECT_FALSE(rulerVisible);
    EXPECT_TRUE(magnifierExisted);
    EXPECT_EQ(frmMagnifier, nullptr);
    EXPECT_FALSE(Ruler().isVisible());
}

} // namespace
