#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <optional>

// The entries of one batch as it runs. An entry is numbered once, by the order it joined the
// batch (the starting rows keep their row numbers); the window may add entries, take out those
// not yet begun and change their order while the job works through them. Every call is safe
// from any thread.
class EntryQueue
{
public:
    // Entries 0..n-1 are the sources; those of `rows` wait in that order.
    EntryQueue(const QStringList& sources, const QStringList& scanRoots, const QList<int>& rows);

    // A new entry waiting at the end; its number. -1 once the queue is closed: the job found
    // nothing waiting (or stopped) and takes no more.
    int add(const QString& source, const QString& scanRoot = {});
    // The entries of the list that have not begun (waiting ones leave the batch); those it gave.
    QList<int> releaseUnbegun(const QList<int>& entries);
    bool isBegun(int entry) const;
    // The waiting entries run in the order they have in `entries` (those not in it keep their
    // place after them).
    void orderWaiting(const QList<int>& entries);
    // The next waiting entry, now in work; none when no entry waits (which closes the queue) or
    // the queue was closed.
    std::optional<int> take();
    // No entry is taken any more (the job stopped): the waiting ones stay as they are.
    void close();

    QString source(int entry) const;
    QString scanRoot(int entry) const;
    // The sources of every entry so far, by number.
    QStringList sources() const;
    int entryCount() const;
    // Entries begun so far, and the batch: begun and waiting.
    int takenCount() const;
    int batchSize() const;
    int waitingCount() const;

private:
    mutable QMutex m_mutex;
    QStringList m_sources;
    QStringList m_scanRoots;
    QList<int> m_waiting;
    QList<bool> m_begun; // by entry
    int m_taken = 0;
    bool m_closed = false;
};
