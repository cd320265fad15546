#include "ScaledWidgets.h"

#include "DesktopScale.h"
#include "Fonts.h"
#include "ScaledStyle.h"
#include "Units.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLayout>
#include <QToolTip>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <optional>

namespace {

// The widget's own values at 100 %, kept on it at the first scaling.
const char* const BaseFont = "tesseryFontAt100";
const char* const BaseGeometry = "tesseryGeometryAt100";
const char* const BaseFixedSize = "tesseryFixedSizeAt100";

// Its pixel height: a point size counts at the desktop's 96 pixels per inch, whatever Qt takes
// the screen's to be.
int PixelsAt100(const QFont& font) {
    if (font.pixelSize() > 0) return font.pixelSize();
    if (font.pointSizeF() > 0) return RoundHalfEven(font.pointSizeF() * 96 / 72);
    return 0;
}

QRect ScaledRect(const QRect& r, double scale) {
    const int left = ScaledPixels(r.left(), scale), top = ScaledPixels(r.top(), scale);
    return {left, top, ScaledPixels(r.left() + r.width(), scale) - left,
            ScaledPixels(r.top() + r.height(), scale) - top};
}

QSize ScaledSize(const QSize& size, double scale) {
    return {ScaledPixels(size.width(), scale), ScaledPixels(size.height(), scale)};
}

template <typename T, typename Read>
T KeptAt100(QWidget* widget, const char* name, Read read) {
    const QVariant kept = widget->property(name);
    if (kept.isValid()) return kept.value<T>();
    const T value = read();
    widget->setProperty(name, QVariant::fromValue(value));
    return value;
}

bool PlacedByLayout(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(widget) >= 0;
}

bool FixedWithoutLayout(const QWidget* window) {
    return !window->layout() && window->minimumSize() == window->maximumSize() &&
           !window->minimumSize().isEmpty();
}

void ScaleWidget(QWidget* widget, bool window, double scale) {
    const bool kept = widget->property(BaseFont).isValid();
    if (window || kept || widget->testAttribute(Qt::WA_SetFont)) {
        const QFont font = KeptAt100<QFont>(widget, BaseFont, [widget] { return widget->font(); });
        widget->setFont(ScaledFont(font, scale));
    }
    if (window) {
        ScaledStyle::SetScale(widget, scale);
        if (!widget->property(BaseFixedSize).isValid() && !FixedWithoutLayout(widget)) return;
        const QSize size =
            KeptAt100<QSize>(widget, BaseFixedSize, [widget] { return widget->minimumSize(); });
        widget->setFixedSize(ScaledSize(size, scale));
    } else if (!PlacedByLayout(widget)) {
        const QRect place =
            KeptAt100<QRect>(widget, BaseGeometry, [widget] { return widget->geometry(); });
        widget->setGeometry(ScaledRect(place, scale));
    }
}

// A face of fixed sizes does not grow (MS Sans Serif draws every size at its 13-pixel strike):
// a sans face that scales takes its place, at the largest whole-pixel size whose text is no
// wider than the fixed face's times the scale, so that lines break where they did at 100 %.
QFont ScalableInPlaceOf(const QFont& font, double scale) {
    const QString sample = QStringLiteral("The quick brown fox jumps over the lazy dog 0123456789");
    const qreal wanted = QFontMetricsF(font).horizontalAdvance(sample) * SaneDesktopScale(scale);
    QFont scalable = FindFont(QStringLiteral("Tahoma"), 1, font.bold());
    scalable.setItalic(font.italic());
    scalable.setUnderline(font.underline());
    scalable.setStrikeOut(font.strikeOut());
    const auto width = [&scalable, &sample](int pixels) {
        scalable.setPixelSize(pixels);
        return QFontMetricsF(scalable).horizontalAdvance(sample);
    };
    int fits = 1, tooWide = std::max(4 * ScaledPixels(QFontInfo(font).pixelSize(), scale), 2);
    while (tooWide - fits > 1) {
        const int middle = (fits + tooWide) / 2;
        (width(middle) <= wanted ? fits : tooWide) = middle;
    }
    scalable.setPixelSize(fits);
    return scalable;
}

} // namespace

QFont ScaledFont(const QFont& font, double scale) {
    const int pixels = PixelsAt100(font);
    if (SaneDesktopScale(scale) == 1 || pixels <= 0) return font;
    if (!QFontDatabase::isSmoothlyScalable(QFontInfo(font).family()))
        return ScalableInPlaceOf(font, scale);
    QFont scaled = font;
    scaled.setPixelSize(std::max(ScaledPixels(pixels, scale), 1));
    return scaled;
}

void ScaleToolTips(double scale) {
    // Not even looked at while the desktop is at 100 %.
    static std::optional<QFont> at100;
    if (!at100) {
        if (SaneDesktopScale(scale) == 1) return;
        at100 = QToolTip::font();
    }
    QToolTip::setFont(ScaledFont(*at100, scale));
}

void ScaleWidgetTree(QWidget* root, double scale) {
    if (!root) return;
    // Nothing to keep or change while the desktop is at 100 % and nothing was scaled before.
    if (SaneDesktopScale(scale) == 1 && !root->property(BaseFont).isValid()) return;
    ScaledStyle::Install();
    ScaleWidget(root, true, scale);
    for (QWidget* widget : root->findChildren<QWidget*>())
        ScaleWidget(widget, widget->isWindow(), scale);
}
