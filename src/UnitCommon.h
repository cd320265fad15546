// Small routines the windows share: the topmost band, opening documents and links, the program
// file's version text and the About box's enciphered link targets.
#pragma once

#include "ScreenServices.h"

#include <QString>
#include <functional>

class QWidget;

// Puts a window at the top of the topmost band (on) or back into the normal band (off), without
// moving, resizing or re-mapping it.
bool SetStayOnTop(QWidget* window, bool on);

// The calibration of one monitor: centimetres from its physical size, inches and picas from its
// logical pixels per inch. Every readout and scale takes its calibration from here.
ScreenCalibration CalibrateMonitor(const MonitorInfo& monitor);

// Opens a file or link with the desktop's default handler. Tests replace the handler.
void ShellOpen(const QString& target);
extern std::function<void(const QString&)> ShellOpenHandler;

// The "FileVersion" text of the program file at `path`, or an empty text.
QString GetFileVersionText(const QString& path);

// Hexadecimal digit pairs, each exclusive-ored with the next byte of an eight-byte key that starts
// again after every eighth character; a last unpaired digit is ignored.
QString DecipherText(const QString& text);
// The same with a key given, so that other keys can be tried.
QString DecipherText(const QString& text, const unsigned char (&key)[8]);

// The key of the stored link targets.
extern const unsigned char LinkKey[8];
