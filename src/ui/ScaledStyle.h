// Qt's own chrome at a desktop scale: the program turns Qt's scaling off, so the style's margins,
// spacings, indicators and the room it gives above and below a menu row's or a button's text
// are scaled here, for the windows that ScaleWidgetTree put at a scale. At 100 % the style's own
// values.
#pragma once

#include <QProxyStyle>

class ScaledStyle final : public QProxyStyle {
public:
    // The scale a window was put at (1 when none); its widgets share it.
    static double ScaleOf(const QWidget* widget);
    static void SetScale(QWidget* window, double scale);
    // Makes the application's style a ScaledStyle over the one it has, once.
    static void Install();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override;
};
