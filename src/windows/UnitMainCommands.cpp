// The ruler's tool buttons, popup menu and commands.
#include "UnitMain.h"

#include "Colors.h"
#include "Pictures.h"
#include "Readings.h"
#include "UnitAbout.h"
#include "UnitCommon.h"
#include "UnitFullScreen.h"
#include "UnitMagnifier.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <array>
#include <span>

namespace {

int TagOf(const QAction* action) {
    return action ? action->data().toInt() : -1;
}

// Turns pointer moves over the tool buttons into the ruler's btnCloseMouseMove.
class ButtonMoveFilter : public QObject {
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

bool RunColorDialog(TColorDialog& dialog) {
    for (int i = 0; i < int(dialog.CustomColors.size()) && i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, dialog.CustomColors[i]);
    QColorDialog box(dialog.Color);
    box.setOption(QColorDialog::DontUseNativeDialog);
    box.setWindowTitle(QStringLiteral("Color"));
    KeepAboveOwner(&box, dialog.Owner);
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
        int tag;
    };
    const ButtonDesign designs[] = {
        {&btnVertical, "Vertical", "vertical", 1},
        {&btnHorizontal, "Horizontal", "horizontal", 0},
        {&btnP2P, "Point to Point Distance", "p2p", 0},
        {&btnOptions, "Options", "options", 0},
        {&btnMini, "Minimize", "mini", 0},
        {&btnClose, "Close", "close", 0},
    };
    auto* filter = new ButtonMoveFilter(this);
    buttonMoveFilter_ = filter;
    for (const ButtonDesign& d : designs) {
        auto* button = new QToolButton(this);
        button->setGeometry(0, 0, 20, 20);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        const QString glyph = QStringLiteral(":/glyphs/%1.xpm").arg(QLatin1String(d.glyph));
        button->setIcon(QIcon(LoadXpm(glyph)));
        button->setIconSize(QSize(16, 16));
        button->setToolTip(QLatin1String(d.hint));
        button->setProperty("Tag", d.tag);
        button->setMouseTracking(true);
        button->installEventFilter(filter);
        *d.button = button;
    }
    btnHorizontal->hide();
    // As designed: a row at top 40 (SetOrientation lays it out anew).
    btnVertical->move(40, 40);
    btnHorizontal->move(40, 40);
    btnP2P->move(60, 40);
    btnOptions->move(80, 40);
    btnMini->move(100, 40);
    btnClose->move(120, 40);

    connect(btnVertical, &QToolButton::clicked, this, [this] { btnHorizontalClick(1); });
    connect(btnHorizontal, &QToolButton::clicked, this, [this] { btnHorizontalClick(0); });
    connect(btnP2P, &QToolButton::clicked, this, [this] { btnP2PClick(); });
    connect(btnOptions, &QToolButton::clicked, this, [this] { btnOptionsClick(); });
    connect(btnMini, &QToolButton::clicked, this, [this] { btnMiniClick(); });
    connect(btnClose, &QToolButton::clicked, this, [this] { btnCloseClick(); });
    btnOptions->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(btnOptions, &QToolButton::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(btnOptions->mapToGlobal(at)); });
}

void TScreenRuler::CreateMenu() {
    PopupMenu1 = new QMenu(this);
    const auto item = [this](QMenu* menu, const char* caption, int tag,
                             QKeySequence shortcut = {}) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        action->setData(tag);
        if (!shortcut.isEmpty()) {
            action->setShortcut(shortcut);
            // Shortcuts work while the ruler has the focus, with the menu closed too.
            action->setShortcutContext(Qt::WindowShortcut);
            addAction(action);
        }
        return action;
    };
    const auto radio = [this](std::span<QAction* const> actions) {
        auto* group = new QActionGroup(this);
        group->setExclusive(true);
        for (QAction* a : actions) {
            a->setCheckable(true);
            group->addAction(a);
        }
    };

    menuHorizontal = item(PopupMenu1, "Horizontal", 0, QKeySequence(Qt::Key_H));
    menuVertical = item(PopupMenu1, "Vertical", 1, QKeySequence(Qt::Key_V));
    radio(std::array{menuHorizontal, menuVertical});
    menuHorizontal->setChecked(true);
    menuResetPosition = item(PopupMenu1, "Reset Position", 0);
    PopupMenu1->addSeparator();
    menuPixels = item(PopupMenu1, "Pixels", 0, QKeySequence(Qt::Key_P));
    menuCentimeters = item(PopupMenu1, "Centimeters", 1, QKeySequence(Qt::Key_C));
    menuInches = item(PopupMenu1, "Inches", 2, QKeySequence(Qt::Key_I));
    menuPicas = item(PopupMenu1, "Picas", 3, QKeySequence(Qt::Key_A));
    radio(std::array{menuPixels, menuCentimeters, menuInches, menuPicas});
    menuPixels->setChecked(true);
    PopupMenu1->addSeparator();
    menuAlwaysontop = item(PopupMenu1, "Always on Top", 0);
    menuAlwaysontop->setCheckable(true);
    menuCustomiseColor = item(PopupMenu1, "Customize Color", 0);
    menuTransparency = PopupMenu1->addMenu(QStringLiteral("Transparency"));
    const char* const levels[] = {"0%", "10%", "20%", "30%", "40%", "50%", "60%"};
    for (int i = 0; i < 7; ++i)
        menuTransparencyLevels[i] = item(menuTransparency, levels[i], i * 10);
    radio(menuTransparencyLevels);
    menuTransparencyLevels[0]->setChecked(true);
    menuTransparency->addSeparator();
    menuIncrease = item(menuTransparency, "Increase    +", 1);
    menuDecrease = item(menuTransparency, "Decrease    -", 2);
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
    menuShowMagnifier = item(PopupMenu1, "Show Magnifier Window", 0);
    menuShowMagnifier->setCheckable(true);
    menuShowMagnifier->setChecked(true);
    menuCopyReading = item(PopupMenu1, "Copy Reading", 0, QKeySequence(Qt::CTRL | Qt::Key_C));
    menuCopyColour =
        item(PopupMenu1, "Copy Colour", 0, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    menuCalibrate = item(PopupMenu1, "Calibrate\u2026", 0);
    PopupMenu1->addSeparator();
    menuAbout = item(PopupMenu1, "About", 0);
    menuHelp = item(PopupMenu1, "Help", 0, QKeySequence(Qt::Key_F1));
    PopupMenu1->addSeparator();
    menuExit = item(PopupMenu1, "Exit", 0);

    connect(menuHorizontal, &QAction::triggered, this, [this] { menuVerticalClick(0); });
    connect(menuVertical, &QAction::triggered, this, [this] { menuVerticalClick(1); });
    connect(menuResetPosition, &QAction::triggered, this, [this] { menuResetPositionClick(); });
    for (QAction* unit : {menuPixels, menuCentimeters, menuInches, menuPicas})
        connect(unit, &QAction::triggered, this, [this, unit] { menuPicasClick(unit); });
    connect(menuAlwaysontop, &QAction::triggered, this, [this] { menuAlwaysontopClick(); });
    connect(menuCustomiseColor, &QAction::triggered, this, [this] { menuCustomiseColorClick(); });
    for (QAction* level : menuTransparencyLevels)
        connect(level, &QAction::triggered, this, [this, level] { TransparentByNum(level); });
    connect(menuIncrease, &QAction::triggered, this,
            [this] { TransparentByKeyboard(menuIncrease); });
    connect(menuDecrease, &QAction::triggered, this,
            [this] { TransparentByKeyboard(menuDecrease); });
    connect(menuShowMagnifier, &QAction::triggered, this, [this] { menuShowMagnifierClick(); });
    connect(menuCopyReading, &QAction::triggered, this, [this] { menuCopyReadingClick(); });
    connect(menuCopyColour, &QAction::triggered, this, [this] { menuCopyColourClick(); });
    connect(menuCalibrate, &QAction::triggered, this, [this] { menuCalibrateClick(); });
    connect(menuAbout, &QAction::triggered, this, [this] { menuAboutClick(); });
    connect(menuHelp, &QAction::triggered, this, [this] { menuHelpClick(); });
    connect(menuExit, &QAction::triggered, this, [this] { btnCloseClick(); });

    ColorDialog1.Owner = this;
    ColorDialog1.Execute = RunColorDialog;
    ExecuteCalibrate = RunCalibrateDialog;
}

void TScreenRuler::contextMenuEvent(QContextMenuEvent* event) {
    // On X11 the menu opens on the right press and its popup takes the release, so the ruler
    // handles that release here; otherwise a press in the body would leave the closed hand set
    // and turn the next drag along an edge into a move of the ruler.
    if (event->reason() == QContextMenuEvent::Mouse) FormMouseUp();
    PopupMenu1->popup(event->globalPos());
}

void TScreenRuler::btnOptionsClick() {
    PopupMenu1->popup(QPoint(Left() + btnOptions->x() + btnOptions->width() / 2,
                             Top() + btnOptions->y() + btnOptions->height() / 2));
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
    TFrmAbout about(ProgramPath, QPoint(Left() + ClientWidth() / 2, Top() + ClientHeight() / 2));
    FrmAbout = &about;
    KeepAboveOwner(&about, this);
    about.exec();
    FrmAbout = nullptr;
}

void TScreenRuler::menuHelpClick() {
    ShellOpen(HelpFileToOpen(AppDir));
}

void TScreenRuler::menuCopyReadingClick() {
    std::string reading;
    if (frmFullScreen && frmFullScreen->isVisible()) {
        const TPoint parts = frmFullScreen->LineParts();
        reading = PointToPointReading(Templates.UnitTemplate, frmFullScreen->FDistance, parts.X,
                                      parts.Y, FUnit, Calibration, DecimalSeparator);
    } else {
        reading = FormatReadout(Templates.UnitTemplate, FReadoutValue);
    }
    QGuiApplication::clipboard()->setText(QString::fromStdString(reading));
}

void TScreenRuler::menuCopyColourClick() {
    if (frmMagnifier) QGuiApplication::clipboard()->setText(frmMagnifier->CentreColourText());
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
    request.maximumBar = std::max(monitor.geometry.width() - 80, 100);
    request.pixelsPerMM = CalibrateMonitor(WithCalibratedSize(monitor)).PixelsPerMMX;
    request.calibrated = stored != FMonitorSizes.end() && stored->second;
    const TCalibrationAnswer answer =
        ExecuteCalibrate(request, QPoint(Left() + ClientWidth() / 2, Top() + ClientHeight() / 2));
    switch (answer.kind) {
    case TCalibrationAnswer::Cancel:
        return;
    case TCalibrationAnswer::Accept: {
        const auto size = CalibratedSize(metrics.widthPixels, metrics.heightPixels,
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
    hide();
    Screen().Placement().WaitUntilUnmapped(*this);
    // The screen as it is now, without the ruler; where the desktop keeps its pixels from the
    // ruler, the user hears why before the freeze.
    Screen().Reader().Refresh();
    const QString problem = Screen().Reader().Problem();
    if (!problem.isEmpty() && ReportError) ReportError(problem);
    // The monitor the pointer is on is the one measured on, in its own calibration.
    const MonitorInfo monitor = Screen().MonitorUnder(Screen().CursorPos());
    UseCalibrationOf(monitor);
    frmFullScreen->Freeze(monitor.geometry);
    frmFullScreen->Start();
    frmMagnifier->move(monitor.geometry.topLeft());
    QCoreApplication::processEvents();
    frmMagnifier->show();
    ShowReadout(Templates.DistanceTemplate, 0, false);
}
