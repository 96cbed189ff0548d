/*
 * Keeps a batch's entries under one mutex: sources, scan roots and begun flags indexed by entry
 * number, plus the ordered list of waiting numbers. Entries are only appended, so a number once
 * given stays valid. take moves the front waiting entry to begun. Once it finds nothing waiting,
 * or close has been called, the queue turns away both take and add, so nothing joins a job whose
 * loop is over.
 */
#include "entryqueue.h"

#include <QMutexLocker>

EntryQueue::EntryQueue(const QStringList& sources, const QStringList& scanRoots,
                       const QList<int>& rows)
    : m_sources(sources), m_scanRoots(scanRoots), m_waiting(rows)
{
    // Padding keeps scanRoot(entry) in line with the sources when fewer roots, or none, are given.
    while (m_scanRoots.size() < m_sources.size())
        m_scanRoots << QString();
    m_begun.fill(false, m_sources.size());
}

int EntryQueue::add(const QString& source, const QString& scanRoot)
{
    QMutexLocker lock(&m_mutex);
    if (m_closed)
        return -1;
    m_sources << source;
    m_scanRoots << scanRoot;
    m_begun << false;
    // The new number is the count before adding.
    const int entry = static_cast<int>(m_sources.size()) - 1;
    m_waiting << entry;
    return entry;
}

void EntryQueue::orderWaiting(const QList<int>& entries)
{
    QMutexLocker lock(&m_mutex);
    QList<int> ordered;
    // E.g. waiting [3,5,7] and entries [7,9,3,7] give [7,3,5]. The unknown 9 and the repeated 7
    // are dropped.
    for (const int entry : entries) {
        if (m_waiting.contains(entry) && !ordered.contains(entry))
            ordered << entry;
    }
    for (const int entry : std::as_const(m_waiting)) {
        if (!ordered.contains(entry))
            ordered << entry;
    }
    m_waiting = ordered;
}

QList<int> EntryQueue::releaseUnbegun(const QList<int>& entries)
{
    QMutexLocker lock(&m_mutex);
    QList<int> released;
    for (const int entry : entries) {
        // Out-of-range and already begun entries are ignored. A waiting entry is removed from the
        // wait list.
        if (entry >= 0 && entry < m_begun.size() && !m_begun[entry]) {
            m_waiting.removeOne(entry);
            released << entry;
        }
    }
    return released;
}

bool EntryQueue::isBegun(int entry) const
{
    QMutexLocker lock(&m_mutex);
    // An unknown entry reads as not begun.
    return m_begun.value(entry);
}

std::optional<int> EntryQueue::take()
{
    QMutexLocker lock(&m_mutex);
    // An empty take closes the queue for good, so a later add returns -1.
    if (m_waiting.isEmpty())
        m_closed = true; // what comes now would find the job gone
    if (m_closed)
        return std::nullopt;
    ++m_taken;
    const int entry = m_waiting.takeFirst();
    m_begun[entry] = true;
    return entry;
}

void EntryQueue::close()
{
    QMutexLocker lock(&m_mutex);
    m_closed = true;
}

QString EntryQueue::source(int entry) const
{
    QMutexLocker lock(&m_mutex);
    return m_sources.value(entry);
}

QString EntryQueue::scanRoot(int entry) const
{
    QMutexLocker lock(&m_mutex);
    return m_scanRoots.value(entry);
}

QStringList EntryQueue::sources() const
{
    QMutexLocker lock(&m_mutex);
    return m_sources;
}

int EntryQueue::entryCount() const
{
    QMutexLocker lock(&m_mutex);
    return static_cast<int>(m_sources.size());
}

int EntryQueue::takenCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_taken;
}

int EntryQueue::batchSize() const
{
    QMutexLocker lock(&m_mutex);
    // Released entries are no longer counted.
    return m_taken + static_cast<int>(m_waiting.size());
}

int EntryQueue::waitingCount() const
{
    QMutexLocker lock(&m_mutex);
    return static_cast<int>(m_waiting.size());
}
