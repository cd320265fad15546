// Closing the ruler: the options are written with the window already hidden, and the magnifier
// goes with it.
#include "RulerDriver.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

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

// A stop asked from outside (a signal at logout) with a file that cannot be written: the failure
// is told without a box nobody may answer, the file stays, and the program ends. A box that an
// earlier close left waiting goes too.
TEST_F(CloseTest, AnUnattendedCloseThatCannotSaveTellsWithoutABoxAndEnds) {
    for (const bool boxWaiting : {false, true}) {
        SCOPED_TRACE(boxWaiting ? "a box waiting" : "no box");
        StartShown();
        const QString path = ProgramDir() + QStringLiteral("Options.ini");
        QDir().rmdir(path);
        ASSERT_TRUE(QDir().mkdir(path));
        QStringList told;
        // The box a close shows when the user closed the ruler, waiting for an answer.
        OnError = [&](const QString& message) {
            QMessageBox box(QMessageBox::Critical, QString(), message, QMessageBox::Ok);
            box.exec();
        };
        QTimer::singleShot(0, &Ruler(), [&] {
            if (boxWaiting) Ruler().close();
        });
        QTimer::singleShot(50, &Ruler(), [&] {
            Ruler().CloseUnattended([&](const QString& message) { told << message; });
        });
        EXPECT_TRUE(RunUntilTheLoopEnds().has_value()) << "the close waited for an answer";

        if (!boxWaiting) EXPECT_EQ(told, QStringList{QStringLiteral("Unable to write to ") + path});
        EXPECT_FALSE(Ruler().isVisible());
        EXPECT_EQ(frmMagnifier, nullptr);
        EXPECT_TRUE(QFileInfo(path).isDir());
        StopProgram();
    }
}

} // namespace
