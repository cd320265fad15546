// The Calibrate dialog: the user matches an on-screen bar to a real object held against the
// screen (a bank card by default, or anything of a length typed in millimetres) to give one
// monitor its true size for centimetres.
#pragma once

#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;

// What the dialog is opened on, and what the user chose in it.
struct TCalibrationRequest {
    QString monitorName;
    // Pixels here are the monitor's own, as px counts them: where the compositor stretches X
    // windows, devicePixelsPerPixel of them to a window pixel.
    int maximumBar = 0;      // the longest bar the monitor can show, in pixels
    double pixelsPerMM = 0;  // the monitor's calibration in force: it sets the bar's length
    bool calibrated = false; // whether the monitor has a calibration of its own
    QWidget* owner = nullptr; // the window the dialog stands above while it is open
    double scale = 1;         // the desktop's scale there, for the dialog's text
    double devicePixelsPerPixel = 1;
};
struct TCalibrationAnswer {
    enum Kind { Cancel, Accept, Reset } kind = Cancel;
    int barPixels = 0;
    double lengthMM = 0;
};

class TfrmCalibrate : public QDialog {
    Q_OBJECT

public:
    TfrmCalibrate(const TCalibrationRequest& request, QPoint centre);

    QDoubleSpinBox* edtLength;
    QSpinBox* edtBar;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnReset;

    TCalibrationAnswer Answer() const;

private:
    class TCalibrationBar* bar_;
    double pixelsPerMM_;
    bool reset_ = false;
};

// Opens the dialog modally, centred on `centre`, and returns the user's choice.
TCalibrationAnswer RunCalibrateDialog(const TCalibrationRequest& request, QPoint centre);
