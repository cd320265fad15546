// The program's windows started in-process over a desktop given to them, in a program directory
// of their own (so that no options file carries over), with the dialogs and the desktop's opener
// answered by stubs. What the window tests and the benchmarks share, and their one door to the
// ruler's private state.
#pragma once

#include "UnitMain.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <string>

class TfrmMagnifier;
class TfrmFullScreen;
class TfrmMeasureBench;

class ProgramWindows {
public:
    ProgramWindows() = default;
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    // Writes "Options.ini" with `options` (when given) and runs the program's start-up over
    // `screen`, as the program file `programPath` (by default one in the program directory). The
    // colour dialog is cancelled; errors are noted in Errors, opened files in Opened. False when
    // the program directory or the options file cannot be made.
    bool CreateWindows(ScreenServices& screen, const std::optional<std::string>& options = {},
                       const QString& programPath = {});
    // Frees the windows without the ruler's close, so nothing is saved.
    void DestroyWindows();

    QString ProgramDir() const { return dir_.path() + QLatin1Char('/'); }
    std::string ReadOptionsFile() const;

    static TScreenRuler& Ruler();
    static TfrmMagnifier& Magnifier();
    static TfrmFullScreen& Overlay();
    static TfrmMeasureBench& Bench();
    // The running ruler's state, to read; StateOf reads that of any ruler.
    static const TScreenRulerState& State() { return StateOf(Ruler()); }
    static const TScreenRulerState& StateOf(const TScreenRuler& ruler) { return ruler; }

    // The readout the ruler shows, and the distance label of the magnifier.
    static std::string Readout();
    static std::string MagnifierLabel();
    // Lets the windows handle what is waiting (paints, shows), as the event loop would.
    static void HandleEvents();
    // Shows the ruler and lets it handle what that brings, as the event loop does.
    static void ShowRuler();

    // Stand-ins for the ruler's dialogs, until the windows are destroyed.
    void AnswerColorDialog(std::function<bool(TColorDialog&)> answer);
    void
    AnswerCalibrate(std::function<TCalibrationAnswer(const TCalibrationRequest&, QPoint)> answer);

    // What the program asked the desktop to open, and the errors it reported.
    QStringList Opened;
    // Whether the desktop takes what the program hands it to open.
    bool OpenSucceeds = true;
    QStringList Errors;
    // Called with each error as it is reported, to see the windows at that moment.
    std::function<void(const QString&)> OnError;

private:
    QTemporaryDir dir_;
};
