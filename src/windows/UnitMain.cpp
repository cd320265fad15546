// The ruler window's start-up, orientation, resize rules, pointer-leave handling and shutdown.
#include "UnitMain.h"

#include "Cursors.h"
#include "Pictures.h"
#include "ScaledWidgets.h"
#include "UnitCommon.h"
#include "UnitFullScreen.h"
#include "UnitMagnifier.h"
#include "UnitMeasureBench.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>
#include <utility>

QString AppDir;
TfrmMagnifier* frmMagnifier = nullptr;
TScreenRuler* ScreenRuler = nullptr;
TfrmFullScreen* frmFullScreen = nullptr;
TfrmMeasureBench* frmMeasureBench = nullptr;

namespace {

// The desktop the other windows are built on, until they are.
ScreenServices* otherWindowsScreen = nullptr;

} // namespace

QString DirectoryOf(const QString& programPath) {
    if (programPath.isEmpty()) return QString();
    QString dir = QFileInfo(programPath).absolutePath();
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    return dir;
}

TScreenRuler::TScreenRuler(ScreenServices& screen, const QString& programPath, bool drawWhenShown)
    : FormWindow(screen) {
    if (drawWhenShown) DrawWhenShown();
    ProgramPath = programPath;
    setWindowTitle(QStringLiteral("Tessery Screen Ruler"));
    setWindowIcon(QIcon(LoadXpm(QStringLiteral(":/icon.xpm"))));
    setFocusPolicy(Qt::StrongFocus);
    SetScreenSnap(true);
    labelMeasure_ = [this](std::string_view text) { return MeasureLabel(text); };
    ReportError = [this](const QString& message) {
        QMessageBox box(QMessageBox::Critical, windowTitle(), message, QMessageBox::Ok);
        ScaleWidgetTree(&box, Chrome.scale);
        KeepAboveOwner(&box, this);
        box.exec();
    };
    resize(500, 100);
    CreateButtons();
    CreateMenu();
    FormCreate();
    Screen().MonitorsChanged = [this] { MonitorsChanged(); };
    // Heard of while a read is under way (the magnifier's first read asks the desktop): the
    // handler that reads finishes first.
    Screen().Reader().AskingUserChanged = [this] {
        QMetaObject::invokeMethod(this, [this] { DesktopQuestionChanged(); }, Qt::QueuedConnection);
    };
}

TScreenRuler::~TScreenRuler() {
    delete buttonMoveFilter_;
    Screen().MonitorsChanged = nullptr;
    Screen().Reader().AskingUserChanged = nullptr;
    if (ScreenRuler == this) ScreenRuler = nullptr;
}

void TScreenRuler::FormCreate() {
    // Qt gives every top-level window an opacity of its own, so the window is ready for the
    // transparency levels from the start.
    AppDir = DirectoryOf(ProgramPath);
    Calibration = CalibrateMonitor(Screen().PrimaryMonitor());
    ApplyChrome();
    DecimalSeparator = Screen().DecimalSeparator().toStdString();
    LoadCursors();
    LoadOptions();
    // The options put the ruler on its monitor; its scale is that monitor's from the first paint.
    FollowMonitor();
}

void TScreenRuler::LoadCursors() {
    struct CursorResource {
        int id;
        const char* name;
        QPoint hotSpot;
    };
    static const CursorResource cursors[] = {
        {crHand, "hand", {5, 0}},
        {crCloseHand, "closehand", {15, 15}},
        {crOpenHand, "openhand", {15, 15}},
        {crLeftStick, "leftstick", {28, 15}},
        {crRightStick, "rightstick", {4, 15}},
        {crTopStick, "topstick", {15, 28}},
        {crBottomStick, "bottomstick", {15, 4}},
    };
    for (const CursorResource& c : cursors)
        Cursors::Register(c.id, QStringLiteral(":/cursors/%1.xpm").arg(QLatin1String(c.name)),
                          c.hotSpot);
}

void TScreenRuler::SetOrientation(Orientation value) {
    FOrientation = value;
    UpdateReadoutTemplates();
    FBandRect = {};
    FBandActive = false;
    const QPoint p = Screen().CursorPos() - QPoint(Left(), Top());
    const bool edge = IsEdgeCursor(CursorId());
    switch (value) {
    case Orientation::Horizontal:
        btnVertical->setVisible(true);
        btnHorizontal->setVisible(false);
        menuHorizontal->setChecked(true);
        FPreviousHeight = ClientHeight();
        SetClientHeight(Chrome.thickness);
        SetClientWidth(FPreviousWidth);
        FReadoutValue = edge ? p.x() : ClientWidth();
        break;
    case Orientation::Vertical:
        btnVertical->setVisible(false);
        btnHorizontal->setVisible(true);
        menuVertical->setChecked(true);
        FPreviousWidth = ClientWidth();
        SetClientHeight(FPreviousHeight);
        SetClientWidth(Chrome.thickness);
        FReadoutValue = edge ? p.y() : ClientHeight();
        break;
    }
    PlaceButtons();
}

void TScreenRuler::PlaceButtons() {
    // The orientation button first, then the others in a row (or column) across the ruler's end.
    if (FOrientation != Orientation::Horizontal && FOrientation != Orientation::Vertical) return;
    QToolButton* const first = FOrientation == Orientation::Vertical ? btnHorizontal : btnVertical;
    const int offset = (Chrome.thickness - first->height()) / 2;
    first->move(offset, offset);
    QToolButton* const rest[] = {btnP2P, btnOptions, btnMini, btnClose};
    for (int i = 0; i < 4; ++i) {
        const int along = offset + (i + 1) * first->width();
        if (FOrientation == Orientation::Vertical)
            rest[i]->move(offset, along);
        else
            rest[i]->move(along, offset);
    }
}

void TScreenRuler::btnHorizontalClick(int tag) {
    if (tag == static_cast<int>(FOrientation)) return;
    SetOrientation(static_cast<Orientation>(tag));
    Repaint();
}

void TScreenRuler::menuVerticalClick(int tag) {
    btnHorizontalClick(tag);
}

void TScreenRuler::menuResetPositionClick() {
    if (FOrientation == Orientation::Horizontal) SetClientWidth(Chrome.horizontalLength);
    if (FOrientation == Orientation::Vertical) SetClientHeight(Chrome.verticalLength);
    const TPoint place = CentredPlace(PrimaryMonitor(), ClientWidth(), ClientHeight(), 0);
    SetTop(place.Y);
    SetLeft(place.X);
}

MonitorArea TScreenRuler::PrimaryMonitor() const {
    const MonitorInfo primary = Screen().PrimaryMonitor();
    return {ToTRect(primary.geometry), ToTRect(primary.workArea)};
}

void TScreenRuler::DesktopQuestionChanged() {
    // The desktop asks in a window of its own (which monitors to share), which the ruler and
    // the magnifier could cover wherever they stand, on top or not (a desktop may put a window
    // that does not take the focus under the one that has it): they step aside until the user
    // has answered, and come back as they were.
    const bool asking = Screen().Reader().AskingUser();
    if (asking == steppedAside_) return;
    if (asking) {
        if (!isVisible() || isMinimized()) return;
        steppedAside_ = true;
        magnifierSteppedAside_ = frmMagnifier && frmMagnifier->isVisible();
        if (magnifierSteppedAside_) frmMagnifier->hide();
        hide();
        return;
    }
    steppedAside_ = false;
    show();
    if (std::exchange(magnifierSteppedAside_, false) && frmMagnifier) frmMagnifier->show();
}

void TScreenRuler::MonitorsChanged() {
    const TPoint place =
        PlaceOnMonitors(Left(), Top(), ClientWidth(), ClientHeight(), Screen().MonitorAreas());
    if (place.X != Left()) SetLeft(place.X);
    if (place.Y != Top()) SetTop(place.Y);
}

MonitorInfo TScreenRuler::WithCalibratedSize(MonitorInfo monitor) const {
    DisplayMetrics& metrics = monitor.metrics;
    const auto found = FMonitorSizes.find(MonitorCalibrationKey(
        monitor.name.toStdString(), metrics.widthPixels, metrics.heightPixels));
    if (found != FMonitorSizes.end() && found->second) {
        metrics.widthMM = found->second->widthMM;
        metrics.heightMM = found->second->heightMM;
    }
    return monitor;
}

void TScreenRuler::UseCalibrationOf(const MonitorInfo& monitor) {
    // Only the millimetres change: inches and picas keep the logical pixels per inch.
    const ScreenCalibration calibration = CalibrateMonitor(WithCalibratedSize(monitor));
    if (calibration == Calibration) return;
    Calibration = calibration;
    ApplyChrome();
    UpdateReadoutTemplates();
    Repaint();
}

void TScreenRuler::ApplyChrome() {
    const RulerChrome chrome = ChromeAt(Calibration.PixelsPerDesktopPixel);
    if (chrome == Chrome && btnClose->width() == chrome.buttonSize) return;
    Chrome = chrome;
    RulerFont = FoundFont(QStringLiteral("Tahoma"), Chrome.fontPixels);
    ReadoutFont = FoundFont(QStringLiteral("Tahoma"), Chrome.fontPixels, true);
    ScaleToolTips(Chrome.scale);
    for (QToolButton* button :
         {btnVertical, btnHorizontal, btnP2P, btnOptions, btnMini, btnClose}) {
        button->resize(Chrome.buttonSize, Chrome.buttonSize);
        button->setIconSize(QSize(Chrome.glyphSize, Chrome.glyphSize));
    }
    FPreviousWidth = std::max(FPreviousWidth, Chrome.minimumHorizontal);
    FPreviousHeight = std::max(FPreviousHeight, Chrome.minimumVertical);
    switch (FOrientation) {
    case Orientation::Horizontal:
        SetClientWidth(std::max(ClientWidth(), Chrome.minimumHorizontal));
        SetClientHeight(Chrome.thickness);
        break;
    case Orientation::Vertical:
        SetClientHeight(std::max(ClientHeight(), Chrome.minimumVertical));
        SetClientWidth(Chrome.thickness);
        break;
    }
    PlaceButtons();
}

void TScreenRuler::FollowMonitor() {
    UseCalibrationOf(Screen().MonitorOf(geometry()));
}

void TScreenRuler::moveEvent(QMoveEvent* event) {
    FormWindow::moveEvent(event);
    FollowMonitor();
}

void TScreenRuler::resizeEvent(QResizeEvent* event) {
    FormWindow::resizeEvent(event);
    FollowMonitor();
}

void TScreenRuler::paintEvent(QPaintEvent* event) {
    FormWindow::paintEvent(event);
    // Built from the event loop, once this paint has reached the screen.
    if (otherWindowsScreen) QTimer::singleShot(0, this, [] { CreateOtherWindows(); });
}

void TScreenRuler::showEvent(QShowEvent* event) {
    FormWindow::showEvent(event);
    // Back from measuring on another monitor, or moved while hidden.
    FollowMonitor();
}

HitResult TScreenRuler::HitTest(int x, int y) {
    const HitResult zone =
        HitTestResizeZone(FOrientation, ClientWidth(), ClientHeight(), x, y, Chrome);
    if (zone != HitClient && FShowMagnifier && frmMagnifier) frmMagnifier->hide();
    return zone;
}

void TScreenRuler::Sizing(TRect& proposed) {
    const int length = ApplySizingRule(FOrientation, proposed, BoundsRect(), Chrome);
    if (length >= 0 && !FBandActive) ShowReadout(Templates.LengthTemplate, length, true);
}

QSize TScreenRuler::MinimumResize() const {
    return {Chrome.minimumHorizontal, Chrome.minimumVertical};
}

void TScreenRuler::MouseLeave() {
    if (!FBandActive && isVisible()) {
        const int length = FOrientation == Orientation::Vertical ? ClientHeight() : ClientWidth();
        ShowReadout(Templates.LengthTemplate, length, true);
    }
    if (isVisible() && frmMagnifier && frmMagnifier->isVisible()) frmMagnifier->hide();
}

void TScreenRuler::closeEvent(QCloseEvent* event) {
    if (!closed_) {
        closed_ = true;
        FormClose();
    }
    event->accept();
    QCoreApplication::quit();
}

void TScreenRuler::CloseUnattended(std::function<void(const QString&)> report) {
    ReportError = std::move(report);
    // A close already under way may wait in a message box for an answer that will not come:
    // ending every event loop ends that box too.
    if (closed_) return QCoreApplication::quit();
    close();
}

void TScreenRuler::FormClose() {
    hide();
    // A failed save has already told the user; the program ends all the same, never staying
    // behind with its window hidden.
    SaveOptions();
    FBandBitmap = QImage();
    delete frmMagnifier;
    frmMagnifier = nullptr;
}

namespace {

void StartRuler(ScreenServices& screen, const QString& programPath, bool drawWhenShown) {
    // The program's title is the ruler's window title, its task-bar entry. It is not set as Qt's
    // display name, which Qt would append to every title on X11: the About box and the colour
    // dialog carry their own titles alone.
    ScreenRuler = new TScreenRuler(screen, programPath, drawWhenShown);
    otherWindowsScreen = &screen;
}

} // namespace

void CreateRulerWindow(ScreenServices& screen, const QString& programPath) {
    StartRuler(screen, programPath, true);
}

void CreateOtherWindows() {
    if (!otherWindowsScreen || !ScreenRuler) return;
    ScreenServices& screen = *otherWindowsScreen;
    otherWindowsScreen = nullptr;
    frmMagnifier = new TfrmMagnifier(screen);
    frmMagnifier->OverlayVisible = [] { return frmFullScreen && frmFullScreen->isVisible(); };
    frmFullScreen = new TfrmFullScreen(screen);
    // The copy commands work during point to point as on the ruler.
    frmFullScreen->addAction(ScreenRuler->menuCopyReading);
    frmFullScreen->addAction(ScreenRuler->menuCopyColour);
    frmMeasureBench = new TfrmMeasureBench(screen);
    frmMeasureBench->addAction(ScreenRuler->menuCopyReading);
    frmMeasureBench->addAction(ScreenRuler->menuCopyColour);
}

void CreateProgramWindows(ScreenServices& screen, const QString& programPath) {
    StartRuler(screen, programPath, false);
    CreateOtherWindows();
}

void DestroyProgramWindows() {
    otherWindowsScreen = nullptr;
    delete frmMeasureBench;
    frmMeasureBench = nullptr;
    delete frmFullScreen;
    frmFullScreen = nullptr;
    delete ScreenRuler;
    ScreenRuler = nullptr;
    delete frmMagnifier;
    frmMagnifier = nullptr;
    Cursors::SetProgramCursor(crDefault);
}
