// Sharing the bench: the picture with its measurements saved as a new PNG in the pictures folder
// or where the user says, never over an existing file, and put on the clipboard.
#include "BenchFixture.h"

#include "BenchPictureFile.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>

namespace {

// A home folder of its own for the test, with the user's directories file as given.
class ScratchHome {
public:
    explicit ScratchHome(const QByteArray& userDirs) {
        oldHome_ = qgetenv("HOME");
        oldConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", dir_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (dir_.path() + "/.config").toUtf8());
        if (!userDirs.isEmpty()) {
            QDir(dir_.path()).mkpath(QStringLiteral(".config"));
            QFile file(dir_.path() + QStringLiteral("/.config/user-dirs.dirs"));
            if (file.open(QIODevice::WriteOnly)) file.write(userDirs);
        }
    }
    ~ScratchHome() {
        qputenv("HOME", oldHome_);
        qputenv("XDG_CONFIG_HOME", oldConfig_);
    }
    QString Path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray oldHome_, oldConfig_;
};

class BenchShareTest : public BenchFixture {
protected:
    // One line and one box kept on the bench.
    void MeasureTwo() {
        Drag({500, 400}, {700, 400});
        Key(Qt::Key_B);
        Drag({100, 100}, {400, 300});
        ASSERT_EQ(Bench().Measurements().size(), 2u);
    }
    static QStringList PngsIn(const QString& folder) {
        return QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    }
};

TEST_F(BenchShareTest, CtrlSSavesANewPictureWithTheMeasurementsInThePicturesFolder) {
    struct Case {
        const char* name;
        QByteArray userDirs;
        QString folder; // under the home folder
    };
    const Case cases[] = {
        {"the user's pictures folder", "XDG_PICTURES_DIR=\"$HOME/Shots\"\n", "Shots"},
        {"no directories file: ~/Pictures", "", "Pictures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchHome home(c.userDirs);
        OpenBench();
        MeasureTwo();
        Key(Qt::Key_S, Qt::ControlModifier);
        const QString folder = home.Path() + "/" + c.folder;
        const QStringList saved = PngsIn(folder);
        ASSERT_EQ(saved.size(), 1);
        EXPECT_TRUE(saved[0].startsWith(QStringLiteral("Measurements 2")));
        // It says where the picture went.
        EXPECT_TRUE(Bench().Notice().contains(QDir(folder).filePath(saved[0])));
        EXPECT_TRUE(Magnifier().lblTip1->text().contains(saved[0]));
        // The frozen monitor with both measurements drawn on it.
        const QImage picture(QDir(folder).filePath(saved[0]));
        ASSERT_EQ(picture.size(), Bench().Image1.size());
        EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32),
                  Bench().SharedPicture().convertToFormat(QImage::Format_RGB32));
        EXPECT_EQ(picture.pixel(600, 400) & 0xFFFFFFu, 0xFF0000u);
        EXPECT_EQ(picture.pixel(250, 100) & 0xFFFFFFu, 0xFF0000u);
        EXPECT_EQ(picture.pixel(800, 700), Bench().Image1.pixel(800, 700));
        // A second save in the same second makes a second file.
        Key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_GE(PngsIn(folder).size(), 2);
        DestroyProgramWindows();
    }
}

TEST_F(BenchShareTest, ANewPictureNeverReplacesAFile) {
    QTemporaryDir folder;
    const QDateTime when(QDate(2026, 12, 13), QTime(15, 42, 7));
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    struct Case {
        QStringList existing;
        QString made;
    };
    const Case cases[] = {
        {{}, "Measurements 2026-12-13 15-42-07.png"},
        {{"Measurements 2026-12-13 15-42-07.png"}, "Measurements 2026-12-13 15-42-07 (2).png"},
        {{"Measurements 2026-12-13 15-42-07.png", "Measurements 2026-12-13 15-42-07 (2).png"},
         "Measurements 2026-12-13 15-42-07 (3).png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.made.toStdString());
        QDir dir(folder.path());
        for (const QString& name : dir.entryList(QDir::Files))
            dir.remove(name);
        for (const QString& name : c.existing) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("kept");
        }
        EXPECT_EQ(SaveNewPicture(picture, folder.path(), when), dir.filePath(c.made));
        EXPECT_EQ(QImage(dir.filePath(c.made)).pixel(0, 0), QColor(Qt::red).rgb());
        for (const QString& name : c.existing) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), "kept");
        }
    }
    // A folder that cannot be made (a file stands in its place): nothing is written.
    const QString blocked = QDir(folder.path()).filePath(QStringLiteral("Measurements 2026-12-13 15-42-07.png"));
    EXPECT_EQ(SaveNewPicture(picture, blocked + QStringLiteral("/inside"), when), QString());
}

TEST_F(BenchShareTest, CtrlShiftSSavesWhereTheUserSaysButNeverOverAFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mine.png"));
    OpenBench();
    MeasureTwo();
    QString offered;
    Bench().AskSavePath = [&](QWidget*, const QString& start) {
        offered = start;
        return path;
    };
    Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(offered.isEmpty());
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32),
              Bench().SharedPicture().convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(Bench().Notice().contains(path));
    // The same name again: the file stays as it was, and the user hears why.
    Drag({500, 600}, {700, 600});
    const QByteArray before = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_TRUE(Bench().Notice().startsWith(QStringLiteral("Not saved")));
    // A cancelled dialog saves nothing and says nothing new.
    Bench().AskSavePath = [](QWidget*, const QString&) { return QString(); };
    const QString notice = Bench().Notice();
    Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Bench().Notice(), notice);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(BenchShareTest, CtrlAltCPutsThePictureOnTheClipboard) {
    OpenBench();
    MeasureTwo();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    Key(Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32),
              Bench().SharedPicture().convertToFormat(QImage::Format_RGB32));
    // Ctrl+C still copies the readings as text.
    EXPECT_EQ(Copied(), "200 px\n\nW=300 px, H=200 px");
}

} // namespace
