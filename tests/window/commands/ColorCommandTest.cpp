// "Customize Color": the dialog opens on the colour it last accepted (black at first), an accepted
// colour repaints the ruler in it, a cancel changes nothing.
#include "Colors.h"
#include "ProgramFixture.h"

#include <QApplication>
#include <QColorDialog>
#include <QTimer>
#include <vector>

namespace {

int PixelsOf(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour;
    return count;
}

class ColorCommandTest : public ProgramFixture {};

TEST_F(ColorCommandTest, DialogOpensOnItsOwnMemoryAndOnlyAnAcceptRecolours) {
    Start();
    TScreenRuler& ruler = Ruler();
    struct Opening {
        bool accept;
        QColor choice;
        QColor opensOn;    // what the dialog shows when it opens
        TColor rulerAfter; // $00BBGGRR
    };
    const Opening openings[] = {
        {true, QColor(255, 255, 192), Qt::black, 0x00C0FFFF},
        {false, QColor(0, 0, 255), QColor(255, 255, 192), 0x00C0FFFF},
        {true, QColor(10, 20, 30), QColor(255, 255, 192), 0x001E140A},
        {false, QColor(0, 255, 0), QColor(10, 20, 30), 0x001E140A},
    };
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.choice.name().toStdString());
        QColor shown;
        AnswerColorDialog([&](TColorDialog& dialog) {
            shown = dialog.Color;
            if (o.accept) dialog.Color = o.choice;
            return o.accept;
        });
        const QImage before = ruler.BackBuffer().copy();
        const QRgb oldBackground = ToQRgb(ruler.Color());
        State().menuCustomiseColor->trigger();
        EXPECT_EQ(shown, o.opensOn);
        EXPECT_EQ(ruler.Color(), o.rulerAfter);
        if (o.accept) {
            // Repainted: the new background is there and nothing of the old one is left.
            EXPECT_GT(PixelsOf(ruler.BackBuffer(), o.choice.rgb()), 0);
            EXPECT_EQ(PixelsOf(ruler.BackBuffer(), oldBackground), 0);
        } else {
            EXPECT_EQ(ruler.BackBuffer(), before);
        }
    }
}

// The dialog as the ruler builds it (the fixture swaps it out; a second ruler still has it).
TEST_F(ColorCommandTest, RealDialogStartsOnBlackAndRemembersTheAcceptedColour) {
    Start();
    TScreenRuler& ruler = Ruler();
    {
        TScreenRuler designed(Desktop(), ProgramDir() + QStringLiteral("tessery-ruler"));
        AnswerColorDialog(StateOf(designed).ColorDialog1.Execute);
    }
    ASSERT_TRUE(State().ColorDialog1.Execute);

    struct Opening {
        bool accept;
        QColor choice;
        QColor opensOn;
        TColor rulerAfter;
    };
    const Opening openings[] = {
        {true, QColor(255, 255, 192), Qt::black, 0x00C0FFFF},
        {false, QColor(0, 0, 255), QColor(255, 255, 192), 0x00C0FFFF},
        {true, QColor(10, 20, 30), QColor(255, 255, 192), 0x001E140A},
    };
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.choice.name().toStdString());
        QColor shown;
        bool handled = false;
        std::function<void()> answer = [&] {
            auto* box = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            if (!box) return QTimer::singleShot(10, answer);
            shown = box->currentColor();
            box->setCurrentColor(o.choice);
            handled = true;
            if (o.accept)
                box->accept();
            else
                box->reject();
        };
        QTimer::singleShot(0, answer);
        ruler.menuCustomiseColorClick();
        ASSERT_TRUE(handled);
        EXPECT_EQ(shown, o.opensOn);
        EXPECT_EQ(ruler.Color(), o.rulerAfter);
    }
}

} // namespace
