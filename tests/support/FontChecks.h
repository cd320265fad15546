// What text looks like once drawn: which faces really draw it and how much ink it leaves, for
// tests of the faces and weights the windows name.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QStringList>
#include <QTextLayout>

// The faces that draw `text` in `font`: a face that lacks the characters hands them to another.
inline QStringList DrawingFaces(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun& run : layout.glyphRuns())
        faces << run.rawFont().familyName();
    faces.removeDuplicates();
    return faces;
}

// The darkness of `text` drawn in black on white: the sum over its pixels of 255 minus the grey.
inline long long Ink(const QFont& font, const QString& text) {
    QImage image(400, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(4, 40, text);
    painter.end();
    long long ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += 255 - qGray(image.pixel(x, y));
    return ink;
}

// Whether bold `font` draws `text` visibly heavier than the same font at regular weight.
inline bool DrawsBold(const QFont& font, const QString& text) {
    QFont regular = font;
    regular.setBold(false);
    return Ink(font, text) * 100 >= Ink(regular, text) * 115;
}
