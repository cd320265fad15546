// Conversions between Qt rectangles and the measurement core's.
#pragma once

#include "Geometry.h"

#include <QRect>

inline QRect ToQRect(const TRect& r) {
    const TRect n = r.Normalized();
    return QRect(n.Left, n.Top, n.Width(), n.Height());
}
inline TRect ToTRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}
