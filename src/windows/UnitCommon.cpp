#include "UnitCommon.h"

#include "DesktopHandlers.h"
#include "FormWindow.h"
#include "VersionData.h"

#include <algorithm>

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStyle>
#include <QUrl>
#include <QWidget>
#include <QWindow>

const unsigned char LinkKey[8] = {0x5A, 0x17, 0xC3, 0x2E, 0x91, 0x4B, 0x08, 0xE6};

bool SetStayOnTop(FormWindow* window, bool on) {
    if (!window) return false;
    Qt::WindowFlags wanted = window->windowFlags();
    if (wanted.testFlag(Qt::WindowStaysOnTopHint) != on) {
        wanted.setFlag(Qt::WindowStaysOnTopHint, on);
        // QWidget::setWindowFlags would re-create and hide the window; the QWindow changes the
        // window manager state (_NET_WM_STATE_ABOVE) of the live window instead.
        window->overrideWindowFlags(wanted);
        if (QWindow* handle = window->windowHandle()) handle->setFlags(wanted);
        // Window managers that keep the older layer convention first (icewm) need it said there.
        if (!on && window->isVisible()) window->Screen().Placement().RequestNormalLayer(*window);
    }
    if (on && window->isVisible()) window->raise();
    return true;
}

ScreenCalibration CalibrateMonitor(const MonitorInfo& monitor) {
    return CalibrateScreen(monitor.metrics);
}

void KeepAboveOwner(QWidget* dialog, QWidget* owner) {
    if (!dialog) return;
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (!owner) return;
    dialog->winId(); // the native window, to which the transient hint belongs
    if (QWindow* handle = dialog->windowHandle()) handle->setTransientParent(owner->windowHandle());
}

void CentreOn(QWidget* dialog, QPoint centre) {
    // Not QRect::moveCenter, which lands one pixel up and left of the middle of an even size.
    QRect frame(centre - QPoint(dialog->width() / 2, dialog->height() / 2), dialog->size());
    if (const QScreen* screen = QGuiApplication::screenAt(centre)) {
        const QRect usable = screen->availableGeometry();
        frame.moveLeft(std::clamp(frame.left(), usable.left(),
                                  std::max(usable.left(), usable.right() + 1 - frame.width())));
        // Room above for the window manager's title bar: some (fluxbox) place a window
        // themselves when its frame would reach over the monitor's edge.
        const int top = usable.top() + dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight);
        frame.moveTop(
            std::clamp(frame.top(), top, std::max(top, usable.bottom() + 1 - frame.height())));
    }
    dialog->move(frame.topLeft());
}

std::function<bool(const QString&)> ShellOpenHandler = [](const QString& target) {
    return QDesktopServices::openUrl(QUrl::fromUserInput(target));
};

bool ShellOpen(const QString& target) {
    return ShellOpenHandler && ShellOpenHandler(target);
}

QString HelpFileToOpen(const QString& appDir) {
    const QString chm = appDir + QStringLiteral("help.chm");
    const QString guide = appDir + QStringLiteral("help/index.html");
    if (!QFileInfo::exists(guide)) return chm;
    const bool viewer = DesktopHasApplicationFor(
        {QStringLiteral("application/vnd.ms-htmlhelp"), QStringLiteral("application/x-chm")});
    return viewer ? chm : guide;
}

namespace {

// Where xdg-open finds a browser: a desktop entry for HTML, $BROWSER, Debian's alternative.
bool BrowserAvailable() {
    return DesktopHasApplicationFor(
               {QStringLiteral("text/html"), QStringLiteral("application/xhtml+xml")}) ||
           !qEnvironmentVariableIsEmpty("BROWSER") ||
           !QStandardPaths::findExecutable(QStringLiteral("x-www-browser")).isEmpty();
}

} // namespace

bool OpenHelpFile(const QString& file) {
    return (!file.endsWith(QStringLiteral(".html")) || BrowserAvailable()) && ShellOpen(file);
}

QString GetFileVersionText(const QString& path) {
    return QString::fromStdString(ReadFileVersionString(path.toStdString()));
}

QString DecipherText(const QString& text, const unsigned char (&key)[8]) {
    const QByteArray digits = text.toLatin1();
    QByteArray plain;
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2) {
        bool ok = false;
        const int byte = digits.mid(i, 2).toInt(&ok, 16);
        // A pair that is no hexadecimal number counts as 0, as a plain digit reader gives.
        plain.append(char((ok ? byte : 0) ^ key[(i / 2) % 8]));
    }
    return QString::fromLatin1(plain);
}

QString DecipherText(const QString& text) {
    return DecipherText(text, LinkKey);
}
