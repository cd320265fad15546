/*
 * Scales the proxied style's chrome for windows that carry a scale. SetScale stores the scale as a
 * property on a window, and ScaleOf reads it back through any widget's top-level window, passing
 * it through SaneDesktopScale and answering 1 when none is set. pixelMetric and sizeFromContents
 * first ask the proxied style, then scale only the listed metrics, or only the vertical padding of
 * the listed content types. Install wraps the current application style once.
 */
#include "ScaledStyle.h"

#include "DesktopScale.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

namespace {

// Kept on the top-level window, so every child widget reaches the same value through window().
const char* const WindowScale = "tesseryScale";

// Any metric not listed here keeps the proxied style's value at every scale.
bool ScalesWithText(QStyle::PixelMetric metric) {
    switch (metric) {
    case QStyle::PM_MenuHMargin:
    case QStyle::PM_MenuVMargin:
    case QStyle::PM_SmallIconSize:
    case QStyle::PM_ButtonIconSize:
    case QStyle::PM_IndicatorWidth:
    case QStyle::PM_IndicatorHeight:
    case QStyle::PM_ExclusiveIndicatorWidth:
    case QStyle::PM_ExclusiveIndicatorHeight:
    case QStyle::PM_CheckBoxLabelSpacing:
    case QStyle::PM_RadioButtonLabelSpacing:
    case QStyle::PM_LayoutLeftMargin:
    case QStyle::PM_LayoutTopMargin:
    case QStyle::PM_LayoutRightMargin:
    case QStyle::PM_LayoutBottomMargin:
    case QStyle::PM_LayoutHorizontalSpacing:
    case QStyle::PM_LayoutVerticalSpacing:
    case QStyle::PM_MessageBoxIconSize:
    case QStyle::PM_ScrollBarExtent:
    case QStyle::PM_MenuScrollerHeight:
        return true;
    default:
        return false;
    }
}

// Whose height the style makes of the text's and some room above and below it.
bool PaddedContents(QStyle::ContentsType type) {
    switch (type) {
    case QStyle::CT_MenuItem:
    case QStyle::CT_PushButton:
    case QStyle::CT_CheckBox:
    case QStyle::CT_RadioButton:
    case QStyle::CT_SpinBox:
    case QStyle::CT_LineEdit:
    case QStyle::CT_ComboBox:
        return true;
    default:
        return false;
    }
}

} // namespace

double ScaledStyle::ScaleOf(const QWidget* widget) {
    // A style query made without a widget stays at the unscaled value.
    if (!widget) return 1;
    const QVariant scale = widget->window()->property(WindowScale);
    return scale.isValid() ? SaneDesktopScale(scale.toDouble()) : 1;
}

void ScaledStyle::SetScale(QWidget* window, double scale) {
    window->setProperty(WindowScale, scale);
}

void ScaledStyle::Install() {
    // Repeated calls (one per ScaleWidgetTree) would otherwise stack one proxy on another.
    if (dynamic_cast<ScaledStyle*>(QApplication::style())) return;
    QApplication::setStyle(new ScaledStyle);
}

int ScaledStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                             const QWidget* widget) const {
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    const double scale = ScaleOf(widget);
    return scale == 1 || !ScalesWithText(metric) ? base : ScaledPixels(base, scale);
}

QSize ScaledStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                    const QSize& contents, const QWidget* widget) const {
    const QSize base = QProxyStyle::sizeFromContents(type, option, contents, widget);
    const double scale = ScaleOf(widget);
    // Example: base height 30 around text 16 at scale 1.5 gives 16 plus ScaledPixels(14, 1.5),
    // about 37; an empty size is returned unchanged.
    if (scale == 1 || !PaddedContents(type) || base.isEmpty()) return base;
    // The text is at the scale already; the room above and below it follows. Across, the room
    // holds columns made of the text (a menu's shortcuts) and the scaled margins already.
    return {base.width(),
            contents.height() + ScaledPixels(base.height() - contents.height(), scale)};
}
