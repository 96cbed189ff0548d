#pragma once

#include <QList>
#include <QPointer>
#include <QThread>

#include "tool/stoptoken.h"

#include <functional>

// Work a window hands to threads of its own (a probe, a grab, a render), and how much of it has
// not yet reported back. The threads are ended (their tools by the token) and waited for before
// the window goes: their work reads and writes files the window owns.
class WorkerThreads
{
public:
    WorkerThreads() = default;
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;
    ~WorkerThreads() { endAll(); }

    // What the tools of the work run by: ended when the window goes.
    const StopToken& endToken() const { return m_end; }

    void run(std::function<void()> work)
    {
        ++m_pending;
        m_threads.removeIf([](const QPointer<QThread>& thread) { return thread.isNull(); });
        QThread* thread = QThread::create(std::move(work));
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        m_threads << thread;
        thread->start();
    }
    // A piece of work has reported back on the window's thread.
    void reported() { --m_pending; }
    bool busy() const { return m_pending > 0; }
    // Ends the tools at work and waits for the threads.
    void endAll()
    {
        m_end.requestEnd();
        waitAll();
    }
    void waitAll()
    {
        for (const QPointer<QThread>& thread : std::as_const(m_threads)) {
            if (thread)
                thread->wait();
        }
    }

private:
    int m_pending = 0;
    StopToken m_end;
    QList<QPointer<QThread>> m_threads;
};
