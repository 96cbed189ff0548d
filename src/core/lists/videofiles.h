#pragma once

#include <QString>
#include <QStringList>

#include "tool/stoptoken.h"

// True for the video extensions (the common ones, and the other containers phones, cameras,
// discs and the web use), in any letter case.
bool IsVideoFile(const QString& path);

// The new-video count of the merge tab: each list counts as one when it is joined whole first.
int MergeOutputCount(int rowsA, bool joinAllA, int rowsB, bool joinAllB);

inline const QString kVideoFileFilter =
    QStringLiteral("视频文件 (*.mp4 *.wmv *.flv *.ts *.mov *.mkv *.avi *.m4v *.webm *.3gp *.mts "
                   "*.m2ts *.vob *.ogv);;所有格式 (*)");

// Every video file below a folder, at any depth, in scan order: the files of all sub-folders
// (direct ones first, then those below the first of them, and so on), then the folder's own.
// Folders whose names begin with a dot are passed over; a folder reached twice (through a
// link) is scanned once; unreadable folders give nothing. Stops early when asked to.
QStringList ScanFolderForVideos(const QString& folder, const StopToken& stop = {});
