// The ruler's chrome (its thickness, usual and least lengths, zones, text and glyph sizes, the
// magnifier) at a desktop scale, in whole device pixels. At scale 1 these are the 100 % measures.
#pragma once

struct RulerChrome {
    double scale = 1;
    int thickness = 100;
    // The length at first start and after Reset Position.
    int horizontalLength = 500;
    int verticalLength = 350;
    // The sizing minimums.
    int minimumHorizontal = 300;
    int minimumVertical = 200;
    // The measuring strip along each long edge, where labels start.
    int edgeStrip = 16;
    // The ends: a resize cursor within endZone, resizing within the resize depths.
    int endZone = 10;
    int resizeDepthHorizontal = 5;
    int resizeDepthVertical = 10;
    // How far the readout keeps clear of the tool buttons.
    int readoutClearance = 50;
    // Text and glyphs.
    int fontPixels = 13;
    int buttonSize = 20;
    int glyphSize = 16;
    // The magnifier window and the square of screen it enlarges five-fold.
    int magnifierWidth = 206;
    int magnifierHeight = 300;
    int magnifierArea = 40;

    bool operator==(const RulerChrome&) const = default;
};

// The chrome at a desktop scale; an unusable scale gives the 100 % chrome.
RulerChrome ChromeAt(double scale);

// Tick lengths of the scale (16, 12, 8, 5 at 100 %) and the grips' offsets, at the chrome's scale.
int ChromeLength(const RulerChrome& chrome, int pixelsAt100);
