#include "ProgramFixture.h"

#include "Cursors.h"
#include "UnitCommon.h"

#include <QFile>

void ProgramFixture::Start(std::optional<std::string> options, int screenWidth, int screenHeight,
                           std::vector<MonitorInfo> layout) {
    ASSERT_TRUE(dir_.isValid());
    if (options) {
        QFile file(ProgramDir() + QStringLiteral("Options.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(options->data(), qint64(options->size()));
    }
    screen_ = std::make_unique<SyntheticScreen>(screenWidth, screenHeight);
    screen_->Metrics.logicalDpiX = screen_->Metrics.logicalDpiY = PixelsPerInch;
    screen_->Layout = std::move(layout);
    ShellOpenHandler = [this](const QString& target) {
        Opened << target;
        return OpenSucceeds;
    };
    CreateProgramWindows(*screen_, ProgramDir() + QStringLiteral("tessery-ruler"));
    ScreenRuler->ReportError = [this](const QString& message) { Errors << message; };
    ScreenRuler->ColorDialog1.Execute = [](TColorDialog&) { return false; };
}

void ProgramFixture::TearDown() {
    DestroyProgramWindows();
    ShellOpenHandler = nullptr;
}

std::string ProgramFixture::ReadOptionsFile() const {
    QFile file(ProgramDir() + QStringLiteral("Options.ini"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

void ProgramFixture::PointAtClient(int x, int y) {
    screen_->Pointer = QPoint(Ruler().Left() + x, Ruler().Top() + y);
}
