// Small routines the windows share: the topmost band, opening documents and links, the program
// file's version text and the About box's enciphered link targets.
#pragma once

#include "ScreenServices.h"

#include <QString>
#include <functional>

class FormWindow;
class QPoint;
class QWidget;

// Puts a window at the top of the topmost band (on) or back into the normal band (off), without
// moving, resizing or re-mapping it.
bool SetStayOnTop(FormWindow* window, bool on);

// The calibration of one monitor: centimetres from its physical size, inches and picas from its
// logical pixels per inch. Every readout and scale takes its calibration from here.
ScreenCalibration CalibrateMonitor(const MonitorInfo& monitor);

// Keeps a dialog above its owner while it is open, whatever the owner's on-top state: the window
// manager stacks it with the owner as its transient and in the topmost band.
void KeepAboveOwner(QWidget* dialog, QWidget* owner);

// Centres a dialog at its present size on `centre`, kept inside the usable area of the monitor
// there, so that its title and buttons stay on the screen.
void CentreOn(QWidget* dialog, QPoint centre);

// Opens a file or link with the desktop's default handler; false when it could not be handed
// over. Tests replace the handler.
bool ShellOpen(const QString& target);
extern std::function<bool(const QString&)> ShellOpenHandler;

// The help file in the program's directory `appDir`: "help.chm" when some application of the
// desktop opens CHM files, else the same guide as HTML ("help/index.html") when it is there, so
// that a desktop without a CHM viewer still shows help in the browser.
QString HelpFileToOpen(const QString& appDir);
// Opens that help file; false when nothing on the desktop will show it: the handler failed, or
// the guide is HTML and there is no web browser (the desktop's opener may still say it worked).
bool OpenHelpFile(const QString& file);

// The "FileVersion" text of the program file at `path`, or an empty text.
QString GetFileVersionText(const QString& path);

// Hexadecimal digit pairs, each exclusive-ored with the next byte of an eight-byte key that starts
// again after every eighth character; a last unpaired digit is ignored.
QString DecipherText(const QString& text);
// The same with a key given, so that other keys can be tried.
QString DecipherText(const QString& text, const unsigned char (&key)[8]);

// The key of the stored link targets.
extern const unsigned char LinkKey[8];
