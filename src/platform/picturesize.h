#pragma once

#include <QByteArray>
#include <QSize>

// Pixel size of a picture, read from its header only: the data is a picture file's bytes, or the
// UTF-8 path of an existing picture file. 0 × 0 when it cannot be read.
QSize PictureSizeOf(const QByteArray& data);
int PictureWidthOf(const QByteArray& data);
int PictureHeightOf(const QByteArray& data);
