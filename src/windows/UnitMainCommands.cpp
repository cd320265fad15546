// The ruler's tool buttons, popup menu and commands.
#include "UnitMain.h"

#include "Colors.h"
#include "Pictures.h"
#include "Readings.h"
#include "ScaledWidgets.h"
#include "UnitAbout.h"
#include "UnitCommon.h"
#include "UnitFullScreen.h"
#include "UnitMagnifier.h"
#include "UnitMeasureBench.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <functional>
#include <map>
#include <span>

namespace {

int TagOf(const QAction* action) {
    return action ? action->data().toInt() : -1;
}

} // namespace

// Turns pointer moves over the tool buttons into the ruler's btnCloseMouseMove.
class TScreenRuler::ButtonMoveFilter : public QObject {
public:
    ButtonMoveFilter(TScreenRuler* ruler) : QObject(ruler), ruler_(ruler) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The freeze reads a whole monitor: the screen gets ready while the pointer rests on
        // the button that starts it.
        if (watched == ruler_->btnP2P && event->type() == QEvent::Enter)
            ruler_->Screen().Reader().ExpectGrab(
                ruler_->Screen().MonitorUnder(ruler_->Screen().CursorPos()).geometry);
        // Hiding the ruler for the freeze takes the pointer off the button too.
        if (watched == ruler_->btnP2P && event->type() == QEvent::Leave && ruler_->isVisible())
            ruler_->Screen().Reader().ExpectGrab({});
        if (event->type() != QEvent::MouseMove) return false;
        ruler_->btnCloseMouseMove();
        // A button ignores moves without its left button, and Qt would pass those on to the
        // ruler, whose zone cursor would replace the arrow again; the button needs none of them.
        return !static_cast<QMouseEvent*>(event)->buttons().testFlag(Qt::LeftButton);
    }

private:
    TScreenRuler* ruler_;
};

namespace {

bool RunColorDialog(TColorDialog& dialog) {
    for (int i = 0; i < int(dialog.CustomColors.size()) && i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, dialog.CustomColors[i]);
    QColorDialog box(dialog.Color);
    box.setOption(QColorDialog::DontUseNativeDialog);
    box.setWindowTitle(QStringLiteral("Color"));
    ScaleWidgetTree(&box, dialog.Scale);
    KeepAboveOwner(&box, dialog.Owner);
    if (dialog.Owner) {
        // Over the ruler's middle, as every dialog of the ruler; window managers that place new
        // windows themselves (fluxbox) would put it anywhere.
        box.adjustSize();
        const QRect owner = dialog.Owner->geometry();
        CentreOn(&box, owner.topLeft() + QPoint(owner.width() / 2, owner.height() / 2));
    }
    const bool accepted = box.exec() == QDialog::Accepted;
    if (accepted) {
        dialog.Color = box.selectedColor();
        dialog.CustomColors.clear();
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            dialog.CustomColors.push_back(QColorDialog::customColor(i));
    } else {
        // The custom colours stay as they stood when a colour was last accepted.
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            QColorDialog::setCustomColor(i, i < int(dialog.CustomColors.size())
                                                ? dialog.CustomColors[i]
                                                : QColor(Qt::white));
    }
    return accepted;
}

} // namespace

void TScreenRuler::CreateButtons() {
    struct ButtonDesign {
        QToolButton** button;
        const char* hint;
        const char* glyph;
        void (*click)(TScreenRuler&);
    };
    const ButtonDesign designs[] = {
        {&btnVertical, "Vertical", "vertical", [](TScreenRuler& r) { r.btnHorizontalClick(1); }},
        {&btnHorizontal, "Horizontal", "horizontal",
         [](TScreenRuler& r) { r.btnHorizontalClick(0); }},
        {&btnP2P, "Point to Point Distance", "p2p", [](TScreenRuler& r) { r.btnP2PClick(); }},
        {&btnOptions, "Options", "options", [](TScreenRuler& r) { r.btnOptionsClick(); }},
        {&btnMini, "Minimize", "mini", [](TScreenRuler& r) { r.btnMiniClick(); }},
        {&btnClose, "Close", "close", [](TScreenRuler& r) { r.btnCloseClick(); }},
    };
    auto* filter = new ButtonMoveFilter(this);
    buttonMoveFilter_ = filter;
    for (const ButtonDesign& d : designs) {
        auto* button = new QToolButton(this);
        // SetOrientation places and shows the buttons for the orientation.
        button->resize(20, 20);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        const QString glyph = QStringLiteral(":/glyphs/%1.xpm").arg(QLatin1String(d.glyph));
        button->setIcon(QIcon(LoadXpm(glyph)));
        button->setIconSize(QSize(16, 16));
        button->setToolTip(QLatin1String(d.hint));
        button->setMouseTracking(true);
        button->installEventFilter(filter);
        connect(button, &QToolButton::clicked, this, [this, click = d.click] { click(*this); });
        *d.button = button;
    }
    btnOptions->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(btnOptions, &QToolButton::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenuAt(btnOptions->mapToGlobal(at)); });
}

namespace {

// What a menu item runs: one of the ruler's handlers, given nothing, the item, or the item's tag.
class MenuCommand {
public:
    MenuCommand() = default;
    MenuCommand(void (TScreenRuler::*handler)())
        : run_([handler](TScreenRuler& ruler, QAction*) { (ruler.*handler)(); }) {}
    MenuCommand(void (TScreenRuler::*handler)(QAction*))
        : run_([handler](TScreenRuler& ruler, QAction* item) { (ruler.*handler)(item); }) {}
    MenuCommand(void (TScreenRuler::*handler)(int))
        : run_([handler](TScreenRuler& ruler, QAction* item) { (ruler.*handler)(TagOf(item)); }) {}
    void operator()(TScreenRuler& ruler, QAction* item) const {
        if (run_) run_(ruler, item);
    }

private:
    std::function<void(TScreenRuler&, QAction*)> run_;
};

enum class Check { None, Checkable, Checked };

// One line of a popup menu: an item, a separator (no caption) or a submenu (with items).
struct MenuDesign {
    const char* caption = nullptr;
    // Where the ruler keeps the item.
    QAction** item = nullptr;
    MenuCommand command = {};
    int tag = 0;
    // Works while the ruler has the focus, with the menu closed too.
    QKeySequence shortcut = {};
    // The items of one group (above 0) exclude each other.
    int radioGroup = 0;
    Check check = Check::None;
    // Where the ruler keeps the submenu, and its lines.
    QMenu** submenu = nullptr;
    std::span<const MenuDesign> items = {};
};

void AddMenuItems(TScreenRuler& ruler, QMenu* menu, std::span<const MenuDesign> designs,
                  std::map<int, QActionGroup*>& groups) {
    for (const MenuDesign& d : designs) {
        if (!d.caption) {
            menu->addSeparator();
        } else if (d.submenu) {
            *d.submenu = menu->addMenu(QString::fromUtf8(d.caption));
            AddMenuItems(ruler, *d.submenu, d.items, groups);
        } else {
            QAction* item = menu->addAction(QString::fromUtf8(d.caption));
            item->setData(d.tag);
            if (!d.shortcut.isEmpty()) {
                item->setShortcut(d.shortcut);
                item->setShortcutContext(Qt::WindowShortcut);
                ruler.addAction(item);
            }
            item->setCheckable(d.radioGroup > 0 || d.check != Check::None);
            if (d.radioGroup > 0) {
                QActionGroup*& group = groups[d.radioGroup];
                if (!group) {
                    group = new QActionGroup(&ruler);
                    group->setExclusive(true);
                }
                group->addAction(item);
            }
            item->setChecked(d.check == Check::Checked);
            QObject::connect(item, &QAction::triggered, &ruler,
                             [&ruler, item, command = d.command] { command(ruler, item); });
            *d.item = item;
        }
    }
}

} // namespace

void TScreenRuler::CreateMenu() {
    using R = TScreenRuler;
    using K = QKeySequence;
    enum { Orientations = 1, Units, Levels };
    constexpr Check Checked = Check::Checked;
    const MenuCommand level = &R::TransparentByNum, step = &R::TransparentByKeyboard;
    QAction** const levels = menuTransparencyLevels;
    // clang-format off
    const MenuDesign transparency[] = {
        {"0%",  &levels[0], level, 0,  {}, Levels, Checked},
        {"10%", &levels[1], level, 10, {}, Levels},
        {"20%", &levels[2], level, 20, {}, Levels},
        {"30%", &levels[3], level, 30, {}, Levels},
        {"40%", &levels[4], level, 40, {}, Levels},
        {"50%", &levels[5], level, 50, {}, Levels},
        {"60%", &levels[6], level, 60, {}, Levels},
        {},
        {"Increase    +", &menuIncrease, step, 1},
        {"Decrease    -", &menuDecrease, step, 2},
    };
    const MenuDesign popup[] = {
        {"Horizontal",            &menuHorizontal,     &R::menuVerticalClick,       0, K(Qt::Key_H), Orientations, Checked},
        {"Vertical",              &menuVertical,       &R::menuVerticalClick,       1, K(Qt::Key_V), Orientations},
        {"Reset Position",        &menuResetPosition,  &R::menuResetPositionClick},
        {},
        {"Pixels",                &menuPixels,         &R::menuPicasClick,          0, K(Qt::Key_P), Units, Checked},
        {"Centimeters",           &menuCentimeters,    &R::menuPicasClick,          1, K(Qt::Key_C), Units},
        {"Inches",                &menuInches,         &R::menuPicasClick,          2, K(Qt::Key_I), Units},
        {"Picas",                 &menuPicas,          &R::menuPicasClick,          3, K(Qt::Key_A), Units},
        {"Desktop Pixels",        &menuDesktopPixels,  &R::menuPicasClick,          4, K(Qt::Key_D), Units},
        {},
        {"Always on Top",         &menuAlwaysontop,    &R::menuAlwaysontopClick,    0, {}, 0, Check::Checkable},
        {"Customize Color",       &menuCustomiseColor, &R::menuCustomiseColorClick},
        {.caption = "Transparency", .submenu = &menuTransparency, .items = transparency},
        {"Show Magnifier Window", &menuShowMagnifier,  &R::menuShowMagnifierClick,  0, {}, 0, Checked},
        {"Copy Reading",          &menuCopyReading,    &R::menuCopyReadingClick,    0, K(Qt::CTRL | Qt::Key_C)},
        {"Copy Color",            &menuCopyColour,     &R::menuCopyColourClick,     0, K(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
        {"Calibrate\u2026",       &menuCalibrate,      &R::menuCalibrateClick},
        {"Freeze and Measure",    &menuFreezeAndMeasure, &R::menuFreezeAndMeasureClick, 0, K(Qt::Key_F)},
        {},
        {"About",                 &menuAbout,          &R::menuAboutClick},
        {"Help",                  &menuHelp,           &R::menuHelpClick,           0, K(Qt::Key_F1)},
        {},
        {"Exit",                  &menuExit,           &R::btnCloseClick},
    };
    // clang-format on
    PopupMenu1 = new QMenu(this);
    std::map<int, QActionGroup*> groups;
    AddMenuItems(*this, PopupMenu1, popup, groups);

    menuTransparencyNote = new QAction(QStringLiteral("Needs a compositing manager"), this);
    menuTransparencyNote->setEnabled(false);
    connect(menuTransparency, &QMenu::aboutToShow, this, [this] {
        // Asked at each opening: a compositing manager may start or stop while the ruler runs.
        const bool shown = menuTransparency->actions().contains(menuTransparencyNote);
        if (Screen().CompositingActive() == !shown) return;
        if (shown)
            menuTransparency->removeAction(menuTransparencyNote);
        else
            menuTransparency->insertAction(menuTransparencyLevels[0], menuTransparencyNote);
    });

    ColorDialog1.Owner = this;
    ColorDialog1.Execute = RunColorDialog;
    ExecuteCalibrate = RunCalibrateDialog;
}

void TScreenRuler::contextMenuEvent(QContextMenuEvent* event) {
    // On X11 the menu opens on the right press and its popup takes the release, so the ruler
    // handles that release here; otherwise a press in the body would leave the closed hand set
    // and turn the next drag along an edge into a move of the ruler.
    if (event->reason() == QContextMenuEvent::Mouse) FormMouseUp();
    PopupMenuAt(event->globalPos());
}

void TScreenRuler::btnOptionsClick() {
    PopupMenuAt(QPoint(Left() + btnOptions->x() + btnOptions->width() / 2,
                       Top() + btnOptions->y() + btnOptions->height() / 2));
}

void TScreenRuler::PopupMenuAt(const QPoint& at) {
    // Its text at the scale of the ruler's monitor.
    ScaleWidgetTree(PopupMenu1, Chrome.scale);
    PopupMenu1->popup(at);
}

void TScreenRuler::btnMiniClick() {
    if (frmMagnifier) frmMagnifier->hide();
    showMinimized();
}

void TScreenRuler::btnCloseClick() {
    close();
}

void TScreenRuler::menuPicasClick(QAction* sender) {
    FUnit = static_cast<MeasurementUnit>(TagOf(sender));
    sender->setChecked(true);
    UpdateReadoutTemplates();
    Repaint();
}

void TScreenRuler::menuAlwaysontopClick() {
    SetStayOnTop(this, menuAlwaysontop->isChecked());
}

void TScreenRuler::menuShowMagnifierClick() {
    FShowMagnifier = menuShowMagnifier->isChecked();
}

void TScreenRuler::menuCustomiseColorClick() {
    ColorDialog1.Scale = Chrome.scale;
    if (ColorDialog1.Execute && ColorDialog1.Execute(ColorDialog1))
        SetColor(FromQRgb(ColorDialog1.Color.rgb()));
}

void TScreenRuler::TransparentByNum(QAction* sender) {
    SetAlpha(AlphaOfTransparency(TagOf(sender)));
}

void TScreenRuler::TransparentByKeyboard(QAction* sender) {
    const int direction = TagOf(sender);
    if (direction != 1 && direction != 2) return;
    int i = 0;
    while (i < 7 && !menuTransparencyLevels[i]->isChecked())
        ++i;
    if (i == 7) return; // no level checked: nothing to step from
    const int next = direction == 1 ? i + 1 : i - 1;
    if (next < 0 || next > 6) return;
    menuTransparencyLevels[next]->setChecked(true);
    TransparentByNum(menuTransparencyLevels[next]);
}

void TScreenRuler::menuAboutClick() {
    // QRect::center() lands one pixel up and left of the middle of an even-sized ruler.
    const QPoint centre(Left() + ClientWidth() / 2, Top() + ClientHeight() / 2);
    TFrmAbout about(ProgramPath, centre);
    ScaleWidgetTree(&about, Chrome.scale);
    CentreOn(&about, centre);
    FrmAbout = &about;
    KeepAboveOwner(&about, this);
    about.exec();
    FrmAbout = nullptr;
}

void TScreenRuler::menuHelpClick() {
    const QString file = HelpFileToOpen(AppDir);
    if (OpenHelpFile(file)) return;
    if (ReportError)
        ReportError(QStringLiteral("No application on this desktop opens the user guide. "
                                   "It is at %1")
                        .arg(QDir::toNativeSeparators(file)));
}

void TScreenRuler::menuCopyReadingClick() {
    std::string reading;
    if (frmFullScreen && frmFullScreen->isVisible()) {
        const TPoint parts = frmFullScreen->LineParts();
        reading = PointToPointReading(Templates.UnitTemplate, frmFullScreen->FDistance, parts.X,
                                      parts.Y, FUnit, Calibration, DecimalSeparator);
    } else if (frmMeasureBench && frmMeasureBench->isVisible()) {
        reading = frmMeasureBench->ReadingText();
        // Nothing kept: the clipboard keeps what it held.
        if (reading.empty()) return;
    } else if (FLineParts) {
        reading = PointToPointReading(Templates.UnitTemplate, FReadoutValue, FLineParts->X,
                                      FLineParts->Y, FUnit, FLineCalibration, DecimalSeparator);
    } else {
        reading = FormatReadout(Templates.UnitTemplate, FReadoutValue);
    }
    QGuiApplication::clipboard()->setText(QString::fromStdString(reading));
}

void TScreenRuler::menuCopyColourClick() {
    // A colour that is not known is not copied: the clipboard keeps what it held.
    if (!frmMagnifier) return;
    const QString colour = frmMagnifier->CentreColourText();
    if (!colour.isEmpty()) QGuiApplication::clipboard()->setText(colour);
}

void TScreenRuler::menuCalibrateClick() {
    const MonitorInfo monitor = Screen().MonitorOf(geometry());
    const DisplayMetrics& metrics = monitor.metrics;
    const std::string key = MonitorCalibrationKey(monitor.name.toStdString(), metrics.widthPixels,
                                                  metrics.heightPixels);
    const auto stored = FMonitorSizes.find(key);
    TCalibrationRequest request;
    request.owner = this;
    request.monitorName = monitor.name;
    // In the monitor's own pixels, as px counts them, where the compositor stretches X windows.
    const double stretch = SaneDesktopScale(metrics.devicePixelsPerPixel);
    request.maximumBar = int(std::max(monitor.geometry.width() - 80, 100) * stretch);
    request.pixelsPerMM = CalibrateMonitor(WithCalibratedSize(monitor)).PixelsPerMMX * stretch;
    request.devicePixelsPerPixel = stretch;
    request.calibrated = stored != FMonitorSizes.end() && stored->second;
    request.scale = Chrome.scale;
    const TCalibrationAnswer answer =
        ExecuteCalibrate(request, QPoint(Left() + ClientWidth() / 2, Top() + ClientHeight() / 2));
    switch (answer.kind) {
    case TCalibrationAnswer::Cancel:
        return;
    case TCalibrationAnswer::Accept: {
        const auto size = CalibratedSize(int(std::lround(metrics.widthPixels * stretch)),
                                         int(std::lround(metrics.heightPixels * stretch)),
                                         answer.barPixels, answer.lengthMM);
        if (!size) return;
        FMonitorSizes[key] = size;
        break;
    }
    case TCalibrationAnswer::Reset:
        FMonitorSizes[key] = std::nullopt;
        break;
    }
    UseCalibrationOf(monitor);
}

void TScreenRuler::btnP2PClick() {
    CreateOtherWindows();
    FreezeMonitorUnderPointer(*frmFullScreen);
    ShowDistance(0);
}

void TScreenRuler::menuFreezeAndMeasureClick() {
    CreateOtherWindows();
    FreezeMonitorUnderPointer(*frmMeasureBench);
    frmMeasureBench->MagnifierShown();
}

void TScreenRuler::AnswerLaterStart(InstanceCommand command) {
    // A dialog waiting for an answer, or a measurement under way, keeps the screen: the user
    // finishes it first.
    if (QWidget* dialog = QApplication::activeModalWidget()) {
        dialog->raise();
        dialog->activateWindow();
        return;
    }
    for (TFrozenScreen* frozen : {static_cast<TFrozenScreen*>(frmFullScreen),
                                  static_cast<TFrozenScreen*>(frmMeasureBench)})
        if (frozen && frozen->isVisible()) return frozen->activateWindow();
    // Whichever way it goes, the ruler that comes back is not minimised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    if (command == InstanceCommand::Measure) return menuFreezeAndMeasureClick();
    show();
    raise();
    activateWindow();
}

void TScreenRuler::FreezeMonitorUnderPointer(TFrozenScreen& frozen) {
    // Neither of the program's windows may stand in the picture of the screen.
    if (frmMagnifier && frmMagnifier->isVisible())
        Screen().Reader().Leaving(ToQRect(frmMagnifier->BoundsRect()), frmMagnifier->BackBuffer());
    Screen().Reader().Leaving(ToQRect(BoundsRect()), BackBuffer());
    if (frmMagnifier) frmMagnifier->HideAtOnce();
    HideAtOnce();
    Screen().Placement().WaitUntilUnmapped(*this);
    // The screen as it is now, without the ruler; where the desktop keeps its pixels from the
    // ruler, the user hears why before the freeze.
    Screen().Reader().Refresh();
    const QString problem = Screen().Reader().Problem();
    if (!problem.isEmpty() && ReportError) ReportError(problem);
    // The monitor the pointer is on is the one measured on, in its own calibration.
    const MonitorInfo monitor = Screen().MonitorUnder(Screen().CursorPos());
    UseCalibrationOf(monitor);
    frozen.Freeze(monitor.geometry);
    frozen.Start();
    frmMagnifier->move(monitor.geometry.topLeft());
    frmMagnifier->TakeScaleOf(monitor.geometry);
    QCoreApplication::processEvents();
    frmMagnifier->show();
}
