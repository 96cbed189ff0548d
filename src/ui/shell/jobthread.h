#pragma once

#include <QThread>

#include <functional>

// A batch job's worker thread: runs one piece of work and ends.
class JobThread : public QThread
{
    Q_OBJECT
public:
    JobThread(std::function<void()> work, QObject* parent = nullptr)
        : QThread(parent), m_work(std::move(work))
    {
    }

protected:
    void run() override { m_work(); }

private:
    std::function<void()> m_work;
};
