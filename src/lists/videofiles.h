#pragma once

#include <QString>
#include <QStringList>

// True for the seven video extensions, in any letter case.
bool IsVideoFile(const QString& path);

// The new-video count of the merge tab: each list counts as one when it is joined whole first.
int MergeOutputCount(int rowsA, bool joinAllA, int rowsB, bool joinAllB);

inline const QString kVideoFileFilter =
    QStringLiteral("视频文件 (*.mp4 *.wmv *.flv *.ts *.mov *.mkv *.avi);;所有格式 (*)");
