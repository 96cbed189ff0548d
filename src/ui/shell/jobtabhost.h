#pragma once

#include "edit/editoptions.h"
#include "tool/stoptoken.h"

#include <QString>

class ProgressArea;
class QThread;
class QWidget;
class SettingsFile;

// What a job tab needs of the window that holds it, and nothing more: the tabs are made and
// tested against this, not against the main window.
class JobTabHost
{
public:
    virtual ~JobTabHost() = default;

    // The parent of the tab's dialogs and messages.
    virtual QWidget* dialogParent() = 0;
    virtual SettingsFile& settings() = 0;
    virtual ProgressArea* progressArea() const = 0;
    // The "多线程" and "GPU加速" options every run of the tool takes.
    virtual QString globalToolOptions() const = 0;
    // The edit options as they are now (the threads and decoding choices among them).
    virtual EditOptions toolChoices() const = 0;
    // A short word in the status line ("命令已复制到剪贴板").
    virtual void showStatus(const QString& text) = 0;
    // Which tab's job runs (the others' start buttons wait for it).
    virtual void setJobRunning(int tabIndex, bool running) = 0;
    virtual bool jobRunning() const = 0;
    // A job's worker thread, waited for when the program closes.
    virtual void keepWorker(QThread* worker) = 0;
    // The lists, stored now (at the end of every entry: what a crash recovery reads).
    virtual void saveLists() = 0;
    // A message from the tray when the window is not in front.
    virtual void notify(const QString& title, const QString& text) = 0;
    // Ends when the program closes: every job, preview and scan is made from it.
    virtual const StopToken& closingToken() const = 0;
};
