// Where the measuring bench saves its picture: a new PNG file in the user's pictures folder,
// named with the date and time, never over an existing file.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

// The user's pictures folder: XDG_PICTURES_DIR from the user's directories file, else
// ~/Pictures.
QString PicturesFolder();

// Writes `picture` as PNG to a new file in `folder` (made when missing) named from `when`
// ("Measurements 2026-12-13 15-42-07.png", then " (2)" and so on when taken); returns its path,
// or an empty text when nothing could be written.
QString SaveNewPicture(const QImage& picture, const QString& folder, const QDateTime& when);

// Writes `picture` as PNG to a new file at `path`, chosen by the user; false when it could not
// be written or the file exists (it is never replaced).
bool SavePictureAs(const QImage& picture, const QString& path);
