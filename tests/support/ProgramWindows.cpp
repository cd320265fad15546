/*
 * Creates the program's windows in a temporary program directory, hooks the opener, error reports
 * and dialogs to recorders and stubs, and gives tests typed access to the windows and the ruler's
 * state. CreateWindows must run before the accessors, which dereference ScreenRuler and the other
 * window pointers unchecked.
 */
#include "ProgramWindows.h"

#include "UnitCommon.h"
#include "UnitFullScreen.h"
#include "UnitMagnifier.h"
#include "UnitMeasureBench.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>

// Frees the windows even when no fixture TearDown ran.
ProgramWindows::~ProgramWindows() {
    DestroyWindows();
}

bool ProgramWindows::CreateWindows(ScreenServices& screen,
                                   const std::optional<std::string>& options,
                                   const QString& programPath) {
    if (!dir_.isValid()) return false;
    if (options) {
        QFile file(ProgramDir() + QStringLiteral("Options.ini"));
        // A short write counts as failure, so the program never starts from a truncated file.
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(options->data(), qint64(options->size())) != qint64(options->size()))
            return false;
    }
    // OpenSucceeds is read at each open, so a test may change it after start-up.
    ShellOpenHandler = [this](const QString& target) {
        Opened << target;
        return OpenSucceeds;
    };
    CreateProgramWindows(screen, programPath.isEmpty()
                                     ? ProgramDir() + QStringLiteral("tessery-ruler")
                                     : programPath);
    // Each error is added to Errors before OnError runs, so the callback already sees it listed.
    ScreenRuler->ReportError = [this](const QString& message) {
        Errors << message;
        if (OnError) OnError(message);
    };
    // The colour dialog answers as cancelled until a test replaces it through AnswerColorDialog.
    AnswerColorDialog([](TColorDialog&) { return false; });
    return true;
}

void ProgramWindows::DestroyWindows() {
    DestroyProgramWindows();
    ShellOpenHandler = nullptr;
}

std::string ProgramWindows::ReadOptionsFile() const {
    QFile file(ProgramDir() + QStringLiteral("Options.ini"));
    // A missing file reads as an empty string, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

TScreenRuler& ProgramWindows::Ruler() {
    return *ScreenRuler;
}
TfrmMagnifier& ProgramWindows::Magnifier() {
    return *frmMagnifier;
}
TfrmFullScreen& ProgramWindows::Overlay() {
    return *frmFullScreen;
}
TfrmMeasureBench& ProgramWindows::Bench() {
    return *frmMeasureBench;
}

std::string ProgramWindows::Readout() {
    return Ruler().FormatReadout(State().FReadoutTemplate, State().FReadoutValue);
}

std::string ProgramWindows::MagnifierLabel() {
    return Magnifier().lblDistance->text().toStdString();
}

void ProgramWindows::HandleEvents() {
    QCoreApplication::processEvents();
}

void ProgramWindows::ShowRuler() {
    Ruler().show();
    HandleEvents();
}

void ProgramWindows::AnswerColorDialog(std::function<bool(TColorDialog&)> answer) {
    Ruler().ColorDialog1.Execute = std::move(answer);
}

void ProgramWindows::AnswerCalibrate(
    std::function<TCalibrationAnswer(const TCalibrationRequest&, QPoint)> answer) {
    Ruler().ExecuteCalibrate = std::move(answer);
}
