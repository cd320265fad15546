// The shared routines: enciphered link targets and the program file's version text, read back
// from the executable the build made.
#include "UnitCommon.h"
#include "UnitAbout.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString Executable = QStringLiteral(TESSERY_EXECUTABLE);

TEST(DecipherTextTest, ReadsDigitPairsAgainstTheKeyRestartingAfterEightCharacters) {
    const unsigned char key[8] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
    struct Case {
        const char* stored;
        const char* plain;
    } const cases[] = {
        {"", ""},
        {"4", ""},                           // shorter than one pair
        {"00", "A"},                         // zero bytes give the key itself
        {"000", "A"},                        // a last unpaired digit is ignored
        {"000000000000000000", "ABCDEFGHA"}, // the ninth character uses key[0] again
        {"2020202020202020", "abcdefgh"},    // case bit flipped by the stored bytes
        {"0a0B", "KI"},                      // either case of hexadecimal digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(DecipherText(QString::fromLatin1(c.stored), key), QString::fromLatin1(c.plain));
    }
}

TEST(DecipherTextTest, TheStoredLinksAreTheMakersAddresses) {
    EXPECT_EQ(DecipherText(QString::fromLatin1(StoredWebSite)),
              QStringLiteral("https://www.example.org/"));
    EXPECT_EQ(DecipherText(QString::fromLatin1(StoredEmail)),
              QStringLiteral("mailto:support@example.org"));
}

TEST(FileVersionTest, TheBuiltProgramCarriesItsProjectVersion) {
    EXPECT_EQ(GetFileVersionText(Executable), QStringLiteral(TESSERY_VERSION));
    TFrmAbout about(Executable, QPoint(400, 300));
    EXPECT_EQ(about.lblVersion->text(), QStringLiteral("Version ") + TESSERY_VERSION);
}

TEST(FileVersionTest, FilesWithoutOrWithDamagedVersionDataGiveAnEmptyText) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile program(Executable);
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    const QByteArray bytes = program.readAll();

    const auto write = [&](const char* name, const QByteArray& content) {
        const QString path = dir.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    };
    const QString paths[] = {
        dir.filePath(QStringLiteral("missing")),
        write("text", "[Options]\r\nWidth=500\r\n"),
        write("empty", {}),
        // The section table stands at the end of the file: without it the data cannot be found.
        write("truncated", bytes.left(bytes.size() / 2)),
        write("header only", bytes.left(64)),
    };
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(GetFileVersionText(path), QString());
    }
}

} // namespace
