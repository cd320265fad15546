// Menus and dialogs at a desktop scale: the program turns Qt's own scaling off, so it sets their
// text sizes (and the places of widgets it lays out by hand) itself.
#pragma once

#include <QFont>

class QWidget;

// `font`, as it is at 100 %, at `scale`: its pixel height (a point size taken at 96 pixels per
// inch) times the scale, rounded to whole pixels; a face of fixed sizes gives way to a sans face
// that scales, as wide as the fixed one times the scale. At scale 1 the font itself.
QFont ScaledFont(const QFont& font, double scale);

// Puts the window `root` and its widgets at `scale`: every font that is set on a widget, or that a
// window (root, a submenu) takes from the application, becomes ScaledFont of its 100 % self, the
// style's margins and the room around texts follow (ScaledStyle), and
// widgets that no layout places get their 100 % place and size times the scale, as does a window
// of fixed size without a layout. The 100 % values are kept on the widgets, so it may be called
// again with another scale (scale 1 gives them back).
void ScaleWidgetTree(QWidget* root, double scale);

// Tool tips' text at `scale`, from the application's tip font at 100 %.
void ScaleToolTips(double scale);
