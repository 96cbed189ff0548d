#pragma once

#include <QList>
#include <QString>

// The four source lists as the window last showed them, kept in a file of the run directory so
// that a crash, a power cut or a closed window loses no row, and a job that did not end can be
// taken up again.
struct StoredRow
{
    QString path;
    QString duration;
    QString status;
    QString reason; // the row's tooltip
    QString log;    // what "查看日志" shows
    QString scanRoot;
    QString outcome; // how its entry ended ("done", "failed", …); empty when not run or unknown
};

struct StoredLists
{
    static constexpr int kListCount = 4; // convert, merge 1, merge 2, edit
    QList<StoredRow> lists[kListCount];
    int runningTab = -1; // the tab whose job was running when the file was written, or -1
};

enum class ListLoad { Loaded, Missing, Damaged };

// Written to a temporary file and renamed over the old one: a torn write never replaces a good
// file.
bool SaveLists(const QString& path, const StoredLists& lists);
// A damaged file is moved aside (to "<path>.damaged-<time>") and reported, never read half;
// `setAside` is left empty when it could be neither moved nor copied there.
ListLoad LoadLists(const QString& path, StoredLists* lists, QString* setAside = nullptr);
