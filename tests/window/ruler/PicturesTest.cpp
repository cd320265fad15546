// The compiled-in pictures decode as the toolkit's own image reader decodes them, and a damaged
// or missing one gives a null picture, never a crash.
#include "Pictures.h"

#include <QDirIterator>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every .xpm under the resource root, including subfolders, is read both by QImageReader with the
// xpm format forced and by LoadXpm. The two images are compared after converting both to ARGB32,
// so a difference in pixel format alone does not fail the test.
TEST(PicturesTest, EveryCompiledInPictureDecodesAsTheImageReaderDecodesIt) {
    int pictures = 0;
    QDirIterator resources(QStringLiteral(":/"), {QStringLiteral("*.xpm")}, QDir::Files,
                           QDirIterator::Subdirectories);
    while (resources.hasNext()) {
        const QString resource = resources.next();
        SCOPED_TRACE(resource.toStdString());
        QImageReader reader(resource, QByteArrayLiteral("xpm"));
        const QImage expected = reader.read();
        // If the reference reader cannot decode a picture, there is nothing to compare against, so
        // that picture stops the test.
        ASSERT_FALSE(expected.isNull());
        const QImage decoded = LoadXpm(resource).toImage();
        ASSERT_EQ(decoded.size(), expected.size());
        EXPECT_TRUE(decoded.convertToFormat(QImage::Format_ARGB32) ==
                    expected.convertToFormat(QImage::Format_ARGB32));
        // The count lets the check after the loop fail when the pattern matched no resources at
        // all.
        ++pictures;
    }
    // The pictures were found at all.
    EXPECT_GT(pictures, 0);
}

TEST(PicturesTest, ADamagedOrMissingPictureIsNull) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const struct {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"nothing", QByteArray()},
        {"no strings", QByteArrayLiteral("/* XPM */\nstatic const char *const x[] = {};\n")},
        {"fewer rows than named",
         QByteArrayLiteral("{\"2 3 1 1\", \". c #000000\", \"..\", \"..\"}")},
        {"fewer colours than named", QByteArrayLiteral("{\"2 1 3 1\", \". c #000000\", \"..\"}")},
        {"values missing", QByteArrayLiteral("{\"2 1\", \". c #000000\", \"..\"}")},
        {"values not numbers", QByteArrayLiteral("{\"2 x 1 1\", \". c #000000\", \"..\"}")},
        {"no rows", QByteArrayLiteral("{\"2 0 1 1\", \". c #000000\"}")},
        {"a huge row count", QByteArrayLiteral("{\"2 2147483647 1 1\", \". c #000000\", \"..\"}")},
        {"an unclosed string", QByteArrayLiteral("{\"2 1 1 1\", \". c #000000\", \"..")},
    };
    // Every case is written to the same path in turn and must load as a null picture.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = folder.filePath(QStringLiteral("damaged.xpm"));
        QFile file(path);
        // Truncate makes the file hold only this case's bytes, with nothing left over from a
        // longer earlier case.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text);
        file.close();
        EXPECT_TRUE(LoadXpm(path).isNull());
    }
    // This path is never created, so it covers the missing file.
    EXPECT_TRUE(LoadXpm(folder.filePath(QStringLiteral("missing.xpm"))).isNull());
    // The same picture whole decodes.
    QFile whole(folder.filePath(QStringLiteral("whole.xpm")));
    ASSERT_TRUE(whole.open(QIODevice::WriteOnly));
    // This is a well-formed 2 x 1 picture with one colour, so the test also shows that the loader
    // does not reject everything. Its pixel must come out red.
    whole.write("{\"2 1 1 1\", \". c #FF0000\", \"..\"}");
    whole.close();
    const QImage decoded = LoadXpm(whole.fileName()).toImage();
    ASSERT_EQ(decoded.size(), QSize(2, 1));
    EXPECT_EQ(decoded.pixel(1, 0), qRgb(255, 0, 0));
}

} // namespace
