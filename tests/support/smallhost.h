#pragma once

#include "settings/settingsfile.h"
#include "shell/jobtabhost.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <QWidget>

class ProgressArea;

// The least a job tab needs to live in: it records what the tab told it.
class SmallHost : public JobTabHost
{
public:
    SmallHost();
    // Waits for the tab's workers, as a window that closes does.
    ~SmallHost() override;

    QWidget* dialogParent() override { return &m_window; }
    SettingsFile& settings() override { return m_settings; }
    ProgressArea* progressArea() const override { return m_progress; }
    QString globalToolOptions() const override { return {}; }
    EditOptions toolChoices() const override { return {}; }
    void showStatus(const QString& text) override { notices << text; }
    void setJobRunning(int tabIndex, bool running) override
    {
        runningChanges << std::pair{tabIndex, running};
        m_running = running;
    }
    bool jobRunning() const override { return m_running; }
    void keepWorker(QThread* worker) override { workers << worker; }
    void saveLists() override { ++listSaves; }
    void notify(const QString& title, const QString& text) override
    {
        notices << title + u'：' + text;
    }
    const StopToken& closingToken() const override { return m_closing; }

    QList<std::pair<int, bool>> runningChanges;
    QList<QPointer<QThread>> workers; // a finished worker deletes itself
    int listSaves = 0;
    QStringList notices;

private:
    QWidget m_window;
    SettingsFile m_settings;
    ProgressArea* m_progress;
    bool m_running = false;
    StopToken m_closing;
};
