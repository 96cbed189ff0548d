/*
 * Checks that the picture-size helpers read the width and height of a 37×21 image saved as PNG,
 * JPG and BMP. They also read a file through a UTF-8 path with a space and non-Latin characters,
 * and give zero for bytes that are no picture or empty.
 */
#include "picturesize.h"
#include "support/testsupport.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

TEST(PictureSize, ReadsBytesAndFilesAndRefusesGarbage)
{
    for (const char* format : {"PNG", "JPG", "BMP"}) {
        SCOPED_TRACE(format);
        QImage image(37, 21, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, format));
        EXPECT_EQ(PictureWidthOf(bytes), 37);
        EXPECT_EQ(PictureHeightOf(bytes), 21);
    }
    QTemporaryDir dir;
    const QString file = dir.filePath("水 印.png");
    QImage(9, 4, QImage::Format_ARGB32).save(file);
    EXPECT_EQ(PictureSizeOf(file.toUtf8()), QSize(9, 4));
    EXPECT_EQ(PictureWidthOf("not a picture"), 0);
    EXPECT_EQ(PictureHeightOf(QByteArray()), 0);
}
