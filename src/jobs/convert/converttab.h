#pragma once

#include "jobs/jobview.h"

#include <QObject>

class ConvertPage;
class JobThread;
class MainWindow;

// Wires the convert tab to the conversion job: start and stop, the save place, adding videos.
class ConvertTab : public QObject
{
    Q_OBJECT
public:
    ConvertTab(MainWindow* window, ConvertPage* page);

    bool isRunning() const { return m_worker != nullptr; }

public slots:
    void startOrStop();
    void chooseSaveFolder();
    void openSaveFolder();
    void addVideos();

private:
    void finished();

    MainWindow* m_window;
    ConvertPage* m_page;
    JobThread* m_worker = nullptr;
    StopFlag m_stopRequested{false};
};
