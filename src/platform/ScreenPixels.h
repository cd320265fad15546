// One way of reading the screen's pixels. DesktopScreen holds the one that fits the session;
// windows never learn which it is.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>

class ScreenPixels {
public:
    virtual ~ScreenPixels() = default;

    // Copies the newest pixels of `area` (X screen coordinates) into `target` with the area's
    // top-left at `at`; pixels it cannot read leave the target as it was.
    virtual void Copy(const QRect& area, QImage& target, const QPoint& at) = 0;
    // Takes a picture of the screen as it is now, for the following copies. False on failure.
    virtual bool Refresh() = 0;
    // Empty while the screen can be read; otherwise a sentence that tells the user why not.
    virtual QString Problem() const = 0;
    // The same for the live pixels the magnifier reads, which may come another way.
    virtual QString LiveProblem() const { return Problem(); }
    // What the desktop gave so that it need not ask the user again when the program next
    // starts; kept with the options.
    virtual QString Grant() const { return {}; }
    virtual void SetGrant(const QString& grant) { (void)grant; }
    // Whether the desktop is asking the user, in a window of its own, whether the program may
    // read the live pixels; AskingChanged is called whenever that may have changed.
    virtual bool AskingUser() const { return false; }
    std::function<void()> AskingChanged;
};

// The way of reading the screen that fits the session, or none where X sees the whole screen.
std::unique_ptr<ScreenPixels> ChooseScreenPixels();

// The sentence for a session in which no way of reading the screen works.
QString NoScreenPixelsNotice();
