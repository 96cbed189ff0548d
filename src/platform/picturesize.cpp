/*
 * Reads a picture's pixel size through QImageReader, from a path held in the bytes or from the
 * picture bytes themselves.
 */
#include "picturesize.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

QSize PictureSizeOf(const QByteArray& data)
{
    const QString asPath = QString::fromUtf8(data);
    // Short data that names an existing file is read as a path; anything else, including 4096
    // bytes or more, is decoded from memory.
    if (!data.isEmpty() && data.size() < 4096 && QFileInfo(asPath).isFile()) {
        QImageReader reader(asPath);
        return reader.size().isValid() ? reader.size() : QSize(0, 0);
    }
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    return size.isValid() ? size : QSize(0, 0);
}

int PictureWidthOf(const QByteArray& data)
{
    return PictureSizeOf(data).width();
}

int PictureHeightOf(const QByteArray& data)
{
    return PictureSizeOf(data).height();
}
