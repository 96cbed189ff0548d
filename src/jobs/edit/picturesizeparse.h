#pragma once

#include <QSize>
#include <QString>

// The picture size of the first yuv420p video stream the tool described in a console text;
// 0 for what was not found.
QSize PictureSizeParse(QString consoleText);
