#pragma once

#include <QString>

class QWidget;
class SettingsFile;
class SourceListView;

// The "添加视频" dialog of a source list: appends the chosen files (paths kept whole) and
// remembers the folder of the first one under "原视频"/"打开位置{listNumber}". Returns whether
// anything was added.
bool AddVideosByDialog(QWidget* owner, SourceListView* list, int listNumber, const QString& title,
                       SettingsFile& settings, QString& lastOpenFolder);
