// Saving the four lists with 5,000 rows: the time per save (target under 50 ms, so that a save
// while a job runs costs the window nothing a person notices) and the size of the file.
#include "lists/liststore.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

int main()
{
    StoredLists lists;
    for (int row = 0; row < 5000; ++row) {
        StoredRow stored;
        stored.path = QStringLiteral("/home/用户/视频/素材 %1/第 %1 集 原片.mp4").arg(row);
        stored.duration = QStringLiteral("00:03:21");
        stored.status = row % 10 == 0 ? QStringLiteral("转换失败") : QStringLiteral("任务完成");
        if (row % 10 == 0) {
            stored.reason = QStringLiteral("源文件不完整或已损坏，无法读取");
            stored.log = QString(2000, u'x'); // a failed row's command and console
        }
        lists.lists[row % StoredLists::kListCount] << stored;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lists.json"));
    constexpr int kSaves = 20;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kSaves; ++i)
        SaveLists(path, lists);
    const double each = static_cast<double>(clock.nsecsElapsed()) / 1e6 / kSaves;
    std::printf("5000 rows: %.1f ms per save (target < 50), file %.0f kB\n", each,
                static_cast<double>(QFileInfo(path).size()) / 1024);
    StoredLists back;
    clock.restart();
    LoadLists(path, &back);
    std::printf("load %.1f ms\n", static_cast<double>(clock.nsecsElapsed()) / 1e6);
    return 0;
}
