#include "ProgramFixture.h"

#include <QToolButton>

namespace {

class StartUpTest : public ProgramFixture {};

TEST_F(StartUpTest, NoOptionsFileGivesTheDesignedRulerCentredAboveTheMiddle) {
    Start();
    const TScreenRuler& ruler = Ruler();
    EXPECT_EQ(ruler.FUnit, MeasurementUnit::Pixels);
    EXPECT_EQ(ruler.FOrientation, Orientation::Horizontal);
    EXPECT_EQ(ruler.ClientWidth(), 500);
    EXPECT_EQ(ruler.ClientHeight(), 100);
    EXPECT_EQ(ruler.Left(), 262);
    EXPECT_EQ(ruler.Top(), 134);
    EXPECT_EQ(ruler.FPreviousWidth, 500);
    EXPECT_EQ(ruler.FPreviousHeight, 350);
    EXPECT_TRUE(ruler.FShowMagnifier);
    EXPECT_EQ(ruler.Alpha(), 255);
    EXPECT_EQ(ruler.FormatReadout(ruler.FReadoutTemplate, ruler.FReadoutValue), "W=500 px");
    EXPECT_EQ(AppDir, ProgramDir());
}

}  // namespace
