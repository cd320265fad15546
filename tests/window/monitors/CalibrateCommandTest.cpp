// Calibrate…: a monitor's centimetres from a bar matched to a real object, stored per monitor in
// the options file's own section; other monitors, inches and picas keep what they had.
#include "TwoMonitorsFixture.h"

#include "MonitorCalibration.h"

#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

class CalibrateCommandTest : public TwoMonitorsFixture {
protected:
    // Starts with the ruler's top-left at `place` and `options` after the placement.
    void StartWith(QPoint place, const std::string& unit, const std::string& more) {
        Start("[Options]\r\nMeasurement=" + unit + "\r\nLeft=" + std::to_string(place.x()) +
                  "\r\nTop=" + std::to_string(place.y()) + "\r\n" + more,
              3200, 1080, Layout());
        if (HasFatalFailure()) return;
        ShowRuler();
    }
    // Answers the dialog with `answer` and keeps the request it was opened with.
    void Answer(TCalibrationAnswer answer) {
        AnswerCalibrate([this, answer](const TCalibrationRequest& request, QPoint) {
            requests_.push_back(request);
            return answer;
        });
    }
    std::vector<TCalibrationRequest> requests_;
};

constexpr QPoint OnA{1500, 300}, OnB{100, 300};

TEST_F(CalibrateCommandTest, AStoredCalibrationChangesCentimetresOnItsMonitorOnly) {
    // B reports 270 mm for 1280 pixels; calibrated to 320 mm it has 4 pixels a millimetre.
    const std::string storedForB = "[Calibration]\r\nB@1280x1024=320.000x256.000\r\n";
    struct Case {
        const char* name;
        QPoint place;
        const char* unit;
        std::string stored;
        const char* length;
    } const cases[] = {
        {"B calibrated", OnB, "1", storedForB, "W=12.5 cm"},
        {"B as reported", OnB, "1", "", "W=10.5 cm"},
        {"A keeps its own", OnA, "1", storedForB, "W=13.2 cm"},
        {"inches on B unchanged", OnB, "2", storedForB, "W=5.21 in"},
        {"picas on B unchanged", OnB, "3", storedForB, "W=31.25 pc"},
        {"a damaged value keeps the reported size", OnB, "1",
         "[Calibration]\r\nB@1280x1024=320,0x256\r\n", "W=10.5 cm"},
        {"another size of B is another monitor", OnB, "1",
         "[Calibration]\r\nB@1920x1080=320.000x256.000\r\n", "W=10.5 cm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(c.place, c.unit, c.stored);
        EXPECT_EQ(Readout(), c.length);
        ProgramFixture::TearDown();
    }
}

TEST_F(CalibrateCommandTest, PointToPointOnTheCalibratedMonitorMeasuresInItsCentimetres) {
    struct Case {
        const char* name;
        QPoint pointer;
        const char* distance; // of a 500-pixel line
    } const cases[] = {
        {"on B, calibrated to 4 pixels a millimetre", {300, 600}, "D=12.5 cm"},
        {"on A, as reported", {2000, 600}, "D=13.2 cm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(OnA, "1", "[Calibration]\r\nB@1280x1024=320.000x256.000\r\n");
        Desktop().Pointer = c.pointer;
        Ruler().btnP2PClick();
        Overlay().FormMouseDown(100, 100);
        Overlay().FormMouseMove(true, false, 400, 500);
        EXPECT_EQ(MagnifierLabel(), c.distance);
        Overlay().FormMouseUp(400, 500);
        ProgramFixture::TearDown();
    }
}

TEST_F(CalibrateCommandTest, TheDialogsAnswerCalibratesTheRulersMonitorAndIsSavedUnderItsKey) {
    StartWith(OnB, "1", "");
    Answer({TCalibrationAnswer::Accept, 340, 85.60});
    State().menuCalibrate->trigger();
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].monitorName.toStdString(), "B");
    EXPECT_DOUBLE_EQ(requests_[0].pixelsPerMM, 1280 / 270.0);
    EXPECT_FALSE(requests_[0].calibrated);
    // 340 pixels are 85.60 mm: 500 pixels are 125.9 mm.
    EXPECT_EQ(Readout(), "W=12.6 cm");
    Ruler().SetLeft(OnA.x());
    EXPECT_EQ(Readout(), "W=13.2 cm");
    Ruler().SetLeft(OnB.x());
    EXPECT_EQ(Readout(), "W=12.6 cm");

    ASSERT_TRUE(Ruler().SaveOptions());
    const std::string saved =
        "B@1280x1024=" + FormatPhysicalSize(*CalibratedSize(1280, 1024, 340, 85.60));
    EXPECT_NE(ReadOptionsFile().find("\r\n[Calibration]\r\n" + saved + "\r\n"), std::string::npos)
        << ReadOptionsFile();

    // The next start reads it back; Reset goes back to the reported size.
    const std::string file = ReadOptionsFile();
    ProgramFixture::TearDown();
    Start(file, 3200, 1080, Layout());
    ShowRuler();
    EXPECT_EQ(Readout(), "W=12.6 cm");
    Answer({TCalibrationAnswer::Reset, 0, 0});
    State().menuCalibrate->trigger();
    EXPECT_TRUE(requests_.back().calibrated);
    EXPECT_EQ(Readout(), "W=10.5 cm");
    ASSERT_TRUE(Ruler().SaveOptions());
    EXPECT_NE(ReadOptionsFile().find("\r\nB@1280x1024=\r\n"), std::string::npos);
}

TEST_F(CalibrateCommandTest, WhereTheCompositorStretchesTheWindowTheBarCountsTheMonitorsPixels) {
    // Monitor B shown at twice its X pixels (sway at 2): the dialog speaks of its own pixels, as
    // px does, and 680 of them over 85.60 mm calibrate as 340 X pixels would.
    Start("[Options]\r\nMeasurement=1\r\nLeft=100\r\nTop=300\r\n", 3200, 1080, Layout());
    ASSERT_FALSE(HasFatalFailure());
    Desktop().Layout[0].metrics.devicePixelsPerPixel = 2;
    ShowRuler();
    Answer({TCalibrationAnswer::Accept, 680, 85.60});
    State().menuCalibrate->trigger();
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_DOUBLE_EQ(requests_[0].pixelsPerMM, 2 * 1280 / 270.0);
    EXPECT_EQ(requests_[0].maximumBar, 2 * (1280 - 80));
    EXPECT_EQ(requests_[0].devicePixelsPerPixel, 2);
    EXPECT_EQ(Readout(), "W=12.6 cm");

    // In the dialog a drag to the window's pixel 340 of the bar is 680 of the monitor's.
    TfrmCalibrate dialog(requests_[0], QPoint(400, 300));
    dialog.show();
    QWidget* bar = nullptr;
    for (QWidget* child : dialog.findChildren<QWidget*>())
        if (child->cursor().shape() == Qt::SizeHorCursor) bar = child;
    ASSERT_TRUE(bar);
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(10 + 339, 20));
    EXPECT_EQ(dialog.edtBar->value(), 680);
}

TEST_F(CalibrateCommandTest, ACancelledDialogChangesNothing) {
    StartWith(OnB, "1", "");
    Answer({TCalibrationAnswer::Cancel, 340, 85.60});
    State().menuCalibrate->trigger();
    EXPECT_EQ(Readout(), "W=10.5 cm");
    ASSERT_TRUE(Ruler().SaveOptions());
    EXPECT_EQ(ReadOptionsFile().find("[Calibration]"), std::string::npos);
}

TEST_F(CalibrateCommandTest, TheDialogStartsOnABankCardAtTheCalibrationInForce) {
    const TCalibrationRequest request{QStringLiteral("B"), 1200, 4.0, true};
    struct Case {
        const char* name;
        std::function<void(TfrmCalibrate&)> act;
        TCalibrationAnswer::Kind kind;
        int bar;
        double length;
    } const cases[] = {
        {"OK as it opens", [](TfrmCalibrate& d) { QTest::mouseClick(d.btnOK, Qt::LeftButton); },
         TCalibrationAnswer::Accept, 342, 85.60}, // 85.6 mm at 4 a millimetre: 342.4
        {"another object's length",
         [](TfrmCalibrate& d) {
             d.edtLength->setValue(150);
             QTest::mouseClick(d.btnOK, Qt::LeftButton);
         },
         TCalibrationAnswer::Accept, 600, 150},
        {"the bar set by hand",
         [](TfrmCalibrate& d) {
             d.edtBar->setValue(355);
             QTest::mouseClick(d.btnOK, Qt::LeftButton);
         },
         TCalibrationAnswer::Accept, 355, 85.60},
        {"Reset", [](TfrmCalibrate& d) { QTest::mouseClick(d.btnReset, Qt::LeftButton); },
         TCalibrationAnswer::Reset, 0, 0},
        {"Cancel", [](TfrmCalibrate& d) { QTest::mouseClick(d.btnCancel, Qt::LeftButton); },
         TCalibrationAnswer::Cancel, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmCalibrate dialog(request, QPoint(400, 300));
        dialog.show();
        c.act(dialog);
        const TCalibrationAnswer answer = dialog.Answer();
        EXPECT_EQ(answer.kind, c.kind);
        EXPECT_EQ(answer.barPixels, c.bar);
        EXPECT_DOUBLE_EQ(answer.lengthMM, c.length);
    }
}

TEST_F(CalibrateCommandTest, DraggingInTheBarMovesItsEndToThePointer) {
    // At a desktop scale the bar is as high and as far in as the scale makes it; its length
    // stays in pixels.
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        TCalibrationRequest request{QStringLiteral("A"), 1200, 4.0, false};
        request.scale = scale;
        TfrmCalibrate dialog(request, QPoint(400, 300));
        dialog.show();
        QWidget* target = nullptr;
        for (QWidget* child : dialog.findChildren<QWidget*>())
            if (child->cursor().shape() == Qt::SizeHorCursor) target = child;
        ASSERT_TRUE(target);
        EXPECT_EQ(target->height(), int(40 * scale));
        const int margin = int(10 * scale);
        QTest::mousePress(target, Qt::LeftButton, {}, QPoint(margin + 299, 20));
        EXPECT_EQ(dialog.edtBar->value(), 300);
        QTest::mouseMove(target, QPoint(margin + 399, 20));
        QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(margin + 399, 20));
        EXPECT_EQ(dialog.edtBar->value(), 400);
    }
}

} // namespace
