#include "UnitCalibrate.h"

#include "DesktopScale.h"
#include "MonitorCalibration.h"
#include "ScaledWidgets.h"
#include "UnitCommon.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

// The bar the user lays the object against: its length in the monitor's pixels is the spin
// box's value; a press or drag in it moves its right end to the pointer. Its height and margins
// take the desktop's scale; its length and end marks are pixels, `stretch` monitor pixels to
// one of the window's where the compositor stretches it.
class TCalibrationBar : public QWidget {
public:
    TCalibrationBar(QSpinBox* length, double scale, double stretch, QWidget* parent)
        : QWidget(parent), length_(length), scale_(scale), stretch_(stretch),
          margin_(ScaledPixels(10, scale)) {
        setFixedHeight(ScaledPixels(40, scale));
        setCursor(Qt::SizeHorCursor);
        connect(length, &QSpinBox::valueChanged, this, [this] { Fit(); });
        Fit();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const int length = std::max(int(std::lround(length_->value() / stretch_)), 1);
        painter.fillRect(margin_, ScaledPixels(12, scale_), length, ScaledPixels(16, scale_),
                         QColor(0, 90, 200));
        // One-pixel end marks across the whole height, to line the object's edges up with.
        painter.fillRect(margin_, 0, 1, height(), Qt::black);
        painter.fillRect(margin_ + length - 1, 0, 1, height(), Qt::black);
    }
    void mousePressEvent(QMouseEvent* event) override { Follow(event); }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (event->buttons() & Qt::LeftButton) Follow(event);
    }

private:
    void Follow(QMouseEvent* event) {
        length_->setValue(
            int(std::lround((event->position().toPoint().x() - margin_ + 1) * stretch_)));
    }
    // Wide enough for the bar and some room to drag it longer; the dialog grows with it.
    void Fit() {
        const int room = int(std::min(length_->value() * 5 / 4, length_->maximum()) / stretch_);
        if (minimumWidth() < room + 2 * margin_)
            setMinimumWidth(std::max(room, ScaledPixels(400, scale_)) + 2 * margin_);
        update();
    }
    QSpinBox* length_;
    double scale_;
    double stretch_;
    int margin_;
};

TfrmCalibrate::TfrmCalibrate(const TCalibrationRequest& request, QPoint centre)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      pixelsPerMM_(request.pixelsPerMM) {
    setWindowTitle(QStringLiteral("Calibrate"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    const QString monitor =
        request.monitorName.isEmpty() ? QStringLiteral("this monitor") : request.monitorName;
    auto* text = new QLabel(
        QStringLiteral("Hold a real object against the screen on %1 and make the bar as long as "
                       "it: drag the bar's end or set its length in pixels. A bank card is "
                       "85.60 mm wide; for anything else, type its length.%2")
            .arg(monitor, request.calibrated ? QStringLiteral(" Reset goes back to the size "
                                                              "the monitor reports.")
                                             : QString()),
        this);
    text->setWordWrap(true);
    text->setTextFormat(Qt::PlainText);
    layout->addWidget(text);

    edtLength = new QDoubleSpinBox(this);
    edtLength->setDecimals(2);
    edtLength->setRange(1, 2000);
    edtLength->setSuffix(QStringLiteral(" mm"));
    edtLength->setValue(BankCardWidthMM);
    edtBar = new QSpinBox(this);
    edtBar->setRange(1, std::max(request.maximumBar, 1));
    edtBar->setSuffix(QStringLiteral(" px"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Object's length:"), edtLength);
    form->addRow(QStringLiteral("Bar's length:"), edtBar);
    layout->addLayout(form);
    bar_ = new TCalibrationBar(edtBar, request.scale,
                               std::max(request.devicePixelsPerPixel, 1.0), this);
    layout->addWidget(bar_);

    // A new length starts the bar at what the calibration in force makes of it.
    const auto fitBar = [this] {
        edtBar->setValue(int(std::lround(edtLength->value() * pixelsPerMM_)));
    };
    fitBar();
    connect(edtLength, &QDoubleSpinBox::valueChanged, this, fitBar);

    auto* buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QDialogButtonBox::Ok);
    btnCancel = buttons->addButton(QDialogButtonBox::Cancel);
    btnReset = buttons->addButton(QDialogButtonBox::Reset);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(btnReset, &QPushButton::clicked, this, [this] {
        reset_ = true;
        accept();
    });
    layout->addWidget(buttons);
    adjustSize();
    CentreOn(this, centre);
}

TCalibrationAnswer TfrmCalibrate::Answer() const {
    if (result() != QDialog::Accepted) return {};
    if (reset_) return {TCalibrationAnswer::Reset, 0, 0};
    return {TCalibrationAnswer::Accept, edtBar->value(), edtLength->value()};
}

TCalibrationAnswer RunCalibrateDialog(const TCalibrationRequest& request, QPoint centre) {
    TfrmCalibrate dialog(request, centre);
    ScaleWidgetTree(&dialog, request.scale);
    dialog.adjustSize();
    CentreOn(&dialog, centre);
    // Above an always-on-top ruler too, which it is centred on.
    KeepAboveOwner(&dialog, request.owner);
    dialog.exec();
    return dialog.Answer();
}
