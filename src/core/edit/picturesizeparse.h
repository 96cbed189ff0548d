#pragma once

#include <QSize>
#include <QString>

// The picture size, as shown, of the first video stream the tool described in its output;
// 0 for what was not found.
QSize PictureSizeParse(QString consoleText);
