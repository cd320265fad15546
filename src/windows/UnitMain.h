// The ruler window: start-up, state, orientation, painting and readout, pointer and keys,
// commands and the options file. Its methods are spread over the UnitMain*.cpp files by concern.
#pragma once

#include "BenchMeasures.h"
#include "Fonts.h"
#include "FormWindow.h"
#include "MonitorCalibration.h"
#include "ProgramInstance.h"
#include "RulerChrome.h"
#include "ScaleLayout.h"
#include "UnitCalibrate.h"
#include "Units.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QToolButton;
class TfrmMagnifier;
class TfrmFullScreen;
class TfrmMeasureBench;
class TFrozenScreen;

// The program-wide values: the program's directory (ending in "/") and the three windows.
extern QString AppDir;
extern TfrmMagnifier* frmMagnifier;
class TScreenRuler;
extern TScreenRuler* ScreenRuler;
extern TfrmFullScreen* frmFullScreen;
extern TfrmMeasureBench* frmMeasureBench;

// The program's directory for a program file path, with exactly one separator at its end.
QString DirectoryOf(const QString& programPath);

// The colour dialog's memory for the run: the colour last accepted and the custom colours.
struct TColorDialog {
    // The window the dialog stands above while it is open.
    QWidget* Owner = nullptr;
    // The desktop's scale at the owner, for the dialog's text.
    double Scale = 1;
    QColor Color = Qt::black;
    std::vector<QColor> CustomColors;
    // Shows the dialog on Color; on accept stores the choice and returns true. Tests replace it.
    std::function<bool(TColorDialog&)> Execute;
};

// The ruler's data, kept private by the ruler; ProgramWindows (tests/support) is the tests' one
// door to it.
struct TScreenRulerState {
    bool FStartPointSet = false;
    int FMouseDownX = 0;
    int FMouseDownY = 0;
    MeasurementUnit FUnit = MeasurementUnit::Pixels;
    Orientation FOrientation = Orientation::Horizontal;
    int FPreviousWidth = 0;
    int FPreviousHeight = 0;
    TRect FReadoutRect;
    std::string FReadoutTemplate;
    int FReadoutValue = 0;
    // The parts of the line that Point to Point measured last, while its distance is the
    // readout; none once another reading has replaced it.
    std::optional<TPoint> FLineParts;
    // The calibration of the monitor that line was measured on: its centimetres stay true when
    // the ruler stands on another monitor.
    ScreenCalibration FLineCalibration;
    TRect FBandRect;
    bool FBandActive = false;
    QImage FBandBitmap;
    int FLabelStep = 0;
    bool FShowMagnifier = false;

    ScreenCalibration Calibration;
    // The chrome at the scale of the monitor the ruler is on.
    RulerChrome Chrome;
    ReadoutTemplates Templates;
    std::string DecimalSeparator = ".";
    FoundFont RulerFont{QStringLiteral("Tahoma"), 13};
    FoundFont ReadoutFont{QStringLiteral("Tahoma"), 13, true};

    // Tool buttons.
    QToolButton* btnVertical = nullptr;
    QToolButton* btnHorizontal = nullptr;
    QToolButton* btnP2P = nullptr;
    QToolButton* btnOptions = nullptr;
    QToolButton* btnMini = nullptr;
    QToolButton* btnClose = nullptr;

    // The popup menu and its items.
    QMenu* PopupMenu1 = nullptr;
    QAction *menuHorizontal = nullptr, *menuVertical = nullptr, *menuResetPosition = nullptr;
    QAction *menuPixels = nullptr, *menuCentimeters = nullptr, *menuInches = nullptr,
            *menuPicas = nullptr, *menuDesktopPixels = nullptr;
    QAction *menuAlwaysontop = nullptr, *menuCustomiseColor = nullptr;
    QMenu* menuTransparency = nullptr;
    QAction* menuTransparencyLevels[7] = {};
    QAction *menuIncrease = nullptr, *menuDecrease = nullptr;
    // The Transparency submenu's disabled first line while no compositing manager runs, which
    // is what makes transparency visible on X11.
    QAction* menuTransparencyNote = nullptr;
    QAction *menuShowMagnifier = nullptr, *menuCopyReading = nullptr, *menuCopyColour = nullptr,
            *menuCalibrate = nullptr;
    QAction* menuFreezeAndMeasure = nullptr;
    QAction *menuAbout = nullptr, *menuHelp = nullptr, *menuExit = nullptr;
    TColorDialog ColorDialog1;

    // The Calibrate dialog, opened centred on a point; tests replace it.
    std::function<TCalibrationAnswer(const TCalibrationRequest&, QPoint)> ExecuteCalibrate;
    // The physical sizes calibrated per monitor, by options key; none: back to the reported size.
    std::map<std::string, std::optional<PhysicalSize>> FMonitorSizes;

    // Shows an error to the user; tests replace it.
    std::function<void(const QString&)> ReportError;

    // The program file, for the About box's version line.
    QString ProgramPath;
};

class TScreenRuler : public FormWindow, private TScreenRulerState {
    Q_OBJECT
    friend class ProgramWindows;
    // The start-up gives the overlay the ruler's copy commands.
    friend void CreateOtherWindows();

public:
    // Drawn when shown, its picture waits for the first paint (see FormWindow::DrawWhenShown).
    TScreenRuler(ScreenServices& screen, const QString& programPath, bool drawWhenShown = false);
    ~TScreenRuler() override;

    // The monitor with its calibrated size in place of the reported one, when it has one.
    MonitorInfo WithCalibratedSize(MonitorInfo monitor) const;

    // Start-up and orientation.
    void LoadCursors();
    void SetOrientation(Orientation value);
    void btnHorizontalClick(int tag);
    void menuVerticalClick(int tag);
    void menuResetPositionClick();
    // A monitor was added, removed or changed: a ruler left off every monitor comes back.
    void MonitorsChanged();
    void DesktopQuestionChanged();

    // Readout.
    void UpdateReadoutTemplates();
    // The readout's text: in the ruler's calibration, or a kept line's.
    std::string FormatReadout(const std::string& readoutTemplate, int pixels) const;
    void ShowReadout(const std::string& readoutTemplate, int pixels, bool draw);
    // The distance measured from point to point, in the magnifier's label.
    void ShowDistance(int pixels);
    // How the ruler writes a reading now (its unit, calibration and decimal separator) and its
    // readout's font, for the readings on the frozen screens.
    ReadingFormat CurrentReadingFormat() const;
    const QFont& CurrentReadoutFont() const { return ReadoutFont; }
    // A finished Point to Point line becomes the readout ("D=…") and what Ctrl+C copies.
    void ShowLineResult(int distance, TPoint parts, const ScreenCalibration& measuredIn);
    void DrawHorizontalScale();
    void DrawVerticalScale();

    // Calibration: that of the monitor the ruler is on, or of the monitor being measured on.
    void UseCalibrationOf(const MonitorInfo& monitor);
    void FollowMonitor();
    // Draws the chrome at the calibration's desktop scale: thickness, fonts, buttons and the
    // least length. The length itself stays as many device pixels as it was, raised where the
    // least length has grown.
    void ApplyChrome();

    // Magnifier.
    void FeedMagnifier(int x, int y);

    // Pointer and keys, in client coordinates.
    void FormMouseDown(Qt::MouseButton button, int x, int y);
    void FormMouseMove(bool leftHeld, int x, int y);
    void FormMouseUp();
    void FormDblClick();
    void FormKeyDown(int key, bool ctrl);
    void btnCloseMouseMove();

    // Commands.
    void btnOptionsClick();
    void btnMiniClick();
    void btnCloseClick();
    void btnP2PClick();
    void menuPicasClick(QAction* sender);
    void menuAlwaysontopClick();
    void menuShowMagnifierClick();
    void menuCustomiseColorClick();
    void TransparentByNum(QAction* sender);
    void TransparentByKeyboard(QAction* sender);
    void menuAboutClick();
    void menuHelpClick();
    // Copy the reading the magnifier shows (as number and unit), or its centre colour, to the
    // clipboard; on the ruler and during point to point alike.
    void menuCopyReadingClick();
    void menuCopyColourClick();
    // Calibrates centimetres on the ruler's monitor from the dialog's answer, or resets them.
    void menuCalibrateClick();
    // Freezes the monitor under the pointer for the measuring bench.
    void menuFreezeAndMeasureClick();
    // A later start of the program handed its command over: come to the front, or measure.
    void AnswerLaterStart(InstanceCommand command);

    // Closes as the Close button does, when asked from outside (a signal at logout): nobody may
    // be there to answer a message box, so a save that fails is told through `report`.
    void CloseUnattended(std::function<void(const QString&)> report);

    // Options file.
    // Beside the program when it is portable, else in the user's configuration folder.
    QString OptionsPath() const;
    void LoadOptions();
    bool SaveOptions();

protected:
    void FormPaint() override;
    HitResult HitTest(int x, int y) override;
    void Sizing(TRect& proposed) override;
    QSize MinimumResize() const override;
    void MouseLeave() override;
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) override;
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y) override;
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) override;
    void DoubleClick() override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Opens the popup menu at a screen point, its text at the ruler's scale.
    void PopupMenuAt(const QPoint& at);
    // Passes pointer moves over the tool buttons to the ruler.
    class ButtonMoveFilter;

    void FormCreate();
    void FormClose();
    // The primary monitor, or the primary screen's size at the origin when none is known.
    MonitorArea PrimaryMonitor() const;
    void CreateButtons();
    // Puts the tool buttons across the ruler's near end for its orientation.
    void PlaceButtons();
    void CreateMenu();
    // Hides the ruler and freezes the monitor under the pointer in `frozen`, in that monitor's
    // calibration, with the magnifier beside it.
    void FreezeMonitorUnderPointer(TFrozenScreen& frozen);
    void RecolourBand();
    void DrawScaleItems();
    // Draws the readout without making it a new reading.
    void PaintReadout(const std::string& readoutTemplate, int pixels, bool draw);
    TextExtent MeasureLabel(std::string_view text) const;

    std::vector<ScaleItem> scaleItems_;
    TextMeasure labelMeasure_;
    bool closed_ = false;
    // Hidden while the desktop asks the user whether the screen may be read, and whether the
    // magnifier was up then.
    bool steppedAside_ = false;
    bool magnifierSteppedAside_ = false;
    // Reads this ruler's fields: it goes before the ruler becomes a plain widget, whose
    // destruction still sends the buttons events.
    QObject* buttonMoveFilter_ = nullptr;
};

// The virtual-key number of a Qt key event, the one place where Qt's keys meet the ruler's: the
// arrows, plus and minus, 0 for the keys the ruler does not handle.
int VirtualKeyOf(const QKeyEvent& event);

// Runs the fixed start-up: ruler, magnifier, overlay, measuring bench. The windows stay hidden.
void CreateProgramWindows(ScreenServices& screen, const QString& programPath);
// The same in two steps, so that the ruler reaches the screen first: the ruler alone, drawn when
// shown, which builds the other windows once it has painted; then the others, built by the first
// call that needs them (a second call does nothing).
void CreateRulerWindow(ScreenServices& screen, const QString& programPath);
void CreateOtherWindows();
// Frees what CreateProgramWindows made and the ruler's close left behind.
void DestroyProgramWindows();
