/*
 * Writes one log file per failed entry into a per-job folder named after the start time, the job
 * name and the process id. The folder is made on the first write. Each write then prunes the logs
 * folder down to the kKeptJobs last folders by name, and the timestamp prefix makes that order
 * follow time.
 */
#include "joblogbook.h"

#include "tool/fileops.h"
#include "tool/textops.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

JobLogBook::JobLogBook(const QString& logsFolder, const QString& jobName) : m_logsFolder(logsFolder)
{
    // An empty logs folder leaves m_folder empty, so write returns empty.
    if (logsFolder.isEmpty())
        return;
    QDir logs(logsFolder);
    // The folder is made with the first log only, so the kept jobs are jobs that had failures.
    m_folder =
        logs.filePath(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) +
                      u'-' + jobName + u'-' + QString::number(QCoreApplication::applicationPid()));
}

QString JobLogBook::write(int row, const QString& source, const EntryLog& log)
{
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder))
        return {};
    QDir logs(m_logsFolder);
    // Sorted by name, so takeFirst drops the oldest. Pruning runs after this job's folder exists,
    // so that folder counts toward the limit.
    QStringList jobs = logs.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    while (jobs.size() > kKeptJobs) {
        RemoveFolderTree(logs.filePath(jobs.takeFirst()));
    }
    // Files are numbered from 1 (row 0 gives "1.log"). Writing the same row again truncates that
    // file.
    const QString path = QDir(m_folder).filePath(QString::number(row + 1) + QStringLiteral(".log"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    // UTF-8 text, with the source on the first line.
    file.write((QStringLiteral("源：") + source + u'\n' + log.text()).toUtf8());
    return path;
}
