// Writing the options file when the ruler closes: the exact text of a first save, foreign content
// kept byte for byte, and a file that cannot be written.
#include "OptionsFixture.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace {

// Uses OptionsFixture for OptionsFile and Restart.
class SaveOptionsTest : public OptionsFixture {};

TEST_F(SaveOptionsTest, FirstSaveOnExitWritesEveryKeyInOrder) {
    Start();
    TScreenRuler& ruler = Ruler();
    // Sets a 640-wide client at (100,50); the height keeps its 100, as the geometry check below
    // shows.
    ruler.SetClientWidth(640);
    ruler.SetLeft(100);
    ruler.SetTop(50);
    ruler.show();
    // Inches is saved as Measurement=2, and Picas as 3 in a later test.
    State().menuInches->trigger();
    // The scripted dialog answer picks (255,255,192) and accepts. It is saved as $00C0FFFF: blue
    // C0, green FF, red FF.
    AnswerColorDialog([](TColorDialog& dialog) {
        dialog.Color = QColor(255, 255, 192);
        return true;
    });
    State().menuCustomiseColor->trigger();
    // Level 2 is 20%, saved as Transparency=20.
    State().menuTransparencyLevels[2]->trigger();
    ASSERT_EQ(ruler.geometry(), QRect(100, 50, 640, 100));

    // Exit closes the ruler, and the close writes the file.
    State().menuExit->trigger();

    // With no file before, every key is written in this fixed order. AlwaysOnTop=1 and
    // ShowMagnifier=1 are the states of a fresh start.
    EXPECT_EQ(ReadOptionsFile(), "[Options]\r\n"
                                 "Orientation=0\r\n"
                                 "Left=100\r\n"
                                 "Top=50\r\n"
                                 "Width=640\r\n"
                                 "Height=100\r\n"
                                 "PreviousWidth=500\r\n"
                                 "PreviousHeight=350\r\n"
                                 "Measurement=2\r\n"
                                 "AlwaysOnTop=1\r\n"
                                 "ShowMagnifier=1\r\n"
                                 "Color=$00C0FFFF\r\n"
                                 "Transparency=20\r\n");
    EXPECT_TRUE(Errors.isEmpty());
    EXPECT_FALSE(ruler.isVisible());
    // The close also ends the magnifier window, whose pointer becomes null.
    EXPECT_EQ(frmMagnifier, nullptr);
}

TEST_F(SaveOptionsTest, VerticalRulerSavesBothSizesAndItsSwitchesFromTheMenu) {
    // The key already in the file keeps its first place; the keys it lacked follow in the usual
    // order.
    Start(OptionsFile({"AlwaysOnTop=0"}));
    TScreenRuler& ruler = Ruler();
    // In the vertical ruler, width and height become 100 and 350, while PreviousWidth and
    // PreviousHeight stay 500 and 350.
    State().menuVertical->trigger();
    State().menuShowMagnifier->trigger();
    State().menuTransparencyLevels[6]->trigger();
    // SaveOptions is called directly, without closing, and must report success.
    ASSERT_TRUE(ruler.SaveOptions());
    EXPECT_EQ(ReadOptionsFile(), "[Options]\r\n"
                                 "AlwaysOnTop=0\r\n"
                                 "Orientation=1\r\n"
                                 "Left=262\r\n"
                                 "Top=134\r\n"
                                 "Width=100\r\n"
                                 "Height=350\r\n"
                                 "PreviousWidth=500\r\n"
                                 "PreviousHeight=350\r\n"
                                 "Measurement=0\r\n"
                                 "ShowMagnifier=0\r\n"
                                 "Color=clWhite\r\n"
                                 "Transparency=60\r\n");
}

TEST_F(SaveOptionsTest, TheDesktopsLeaveToReadTheScreenIsKeptForTheNextStart) {
    Start(OptionsFile({"ScreenCastToken=first-token"}));
    EXPECT_EQ(Desktop().ScreenCastToken, "first-token");
    // The desktop gives a new token each time it restores a screen cast.
    Desktop().ScreenCastToken = QStringLiteral("second-token");
    // Only the newest token is saved; the old one leaves the file entirely.
    ASSERT_TRUE(Ruler().SaveOptions());
    EXPECT_NE(ReadOptionsFile().find("ScreenCastToken=second-token\r\n"), std::string::npos);
    EXPECT_EQ(ReadOptionsFile().find("first-token"), std::string::npos);
}

// A token is the desktop's to choose: line breaks or a length beyond what a plain value reads
// back must neither stop the other keys being saved nor come back changed.
TEST_F(SaveOptionsTest, AnyTokenTheDesktopGivesComesBackWholeAndEveryKeyIsSaved) {
    // A token with CR LF inside, one of 3000 characters, and one with edge blanks and a non-ASCII
    // letter.
    const QString tokens[] = {
        QStringLiteral("line\r\nbreak"),
        QString(3000, QLatin1Char('t')),
        QStringLiteral(" blanks and \u00FCmlauts "),
    };
    for (const QString& token : tokens) {
        // Only the first 20 characters are traced, so the long token does not flood the output.
        SCOPED_TRACE(token.left(20).toStdString());
        Restart(OptionsFile({}));
        Ruler().SetClientWidth(640);
        Desktop().ScreenCastToken = token;
        EXPECT_TRUE(Ruler().SaveOptions());
        EXPECT_TRUE(Errors.isEmpty());
        EXPECT_NE(ReadOptionsFile().find("Width=640\r\n"), std::string::npos);
        // Clearing the token first means that a match after the restart can come only from the
        // saved file.
        Desktop().ScreenCastToken.clear();

        // Starts again on exactly the bytes just written.
        Restart(ReadOptionsFile());
        EXPECT_EQ(Desktop().ScreenCastToken, token);
        EXPECT_EQ(Ruler().ClientWidth(), 640);
    }
}

TEST_F(SaveOptionsTest, OtherSectionsKeysAndCommentsSurviveAndKeysKeepTheirOrder) {
    // LF-only lines, comments, other sections and an unknown key, with no newline after the last
    // line.
    const std::string before = "; written by hand\r\n"
                               "[Window]\n"
                               "Theme=dark\n"
                               "\r\n"
                               "[Options]\r\n"
                               "Transparency=10\r\n"
                               "color = clRed\r\n"
                               "; the user's note\r\n"
                               "Width=640\r\n"
                               "Extra=keep me\r\n"
                               "Left=100\r\n"
                               "Top=50\r\n"
                               "\r\n"
                               "[Tail]\r\n"
                               "x = y";
    // Only the Measurement and Transparency values vary. Keys the section lacked are appended
    // after Top, before the blank line that ends it. "color = clRed" is kept as written, so no
    // second Color line is added.
    const auto expected = [](const char* measurement, const char* transparency) {
        return std::string("; written by hand\r\n"
                           "[Window]\n"
                           "Theme=dark\n"
                           "\r\n"
                           "[Options]\r\n"
                           "Transparency=") +
               transparency +
               "\r\n"
               "color = clRed\r\n"
               "; the user's note\r\n"
               "Width=640\r\n"
               "Extra=keep me\r\n"
               "Left=100\r\n"
               "Top=50\r\n"
               "Orientation=0\r\n"
               "Height=100\r\n"
               "PreviousWidth=500\r\n"
               "PreviousHeight=350\r\n"
               "Measurement=" +
               measurement +
               "\r\n"
               "AlwaysOnTop=1\r\n"
               "ShowMagnifier=1\r\n"
               "\r\n"
               "[Tail]\r\n"
               "x = y";
    };
    Start(before);
    TScreenRuler& ruler = Ruler();
    // The lower-case key with blanks around '=' was still read as the colour.
    ASSERT_EQ(ruler.Color(), clRed);
    ASSERT_TRUE(ruler.SaveOptions());
    EXPECT_EQ(ReadOptionsFile(), expected("0", "10"));

    // The second save changes values in place and keeps every other line.
    State().menuPicas->trigger();
    State().menuTransparencyLevels[3]->trigger();
    ASSERT_TRUE(ruler.SaveOptions());
    EXPECT_EQ(ReadOptionsFile(), expected("3", "30"));
}

TEST_F(SaveOptionsTest, UnwritableFileIsReportedAndTheCloseStillEndsTheProgram) {
    // A folder named Options.ini stands where the file would go, so writing it fails.
    ASSERT_TRUE(QDir(ProgramDir()).mkdir(QStringLiteral("Options.ini")));
    Start();
    TScreenRuler& ruler = Ruler();
    ruler.show();
    Magnifier().show();

    // The close runs inside the event loop, which must end by itself.
    QTimer::singleShot(0, &ruler, [&] { State().menuExit->trigger(); });
    EXPECT_EQ(RunUntilTheLoopEnds(), 0);

    // Exactly one error, naming the full path.
    EXPECT_EQ(Errors, QStringList{QStringLiteral("Unable to write to ") + ProgramDir() +
                                  QStringLiteral("Options.ini")});
    EXPECT_FALSE(ruler.isVisible());
    EXPECT_EQ(frmMagnifier, nullptr);
    // The failed save leaves the folder in place.
    EXPECT_TRUE(QFileInfo(ProgramDir() + QStringLiteral("Options.ini")).isDir());
}

} // namespace
