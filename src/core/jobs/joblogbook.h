#pragma once

#include "tool/outputcheck.h"

#include <QString>

// The logs of one job's failed entries, one file each, in a folder of the job's own under the
// logs folder; the folders of the last few jobs are kept.
class JobLogBook
{
public:
    static constexpr int kKeptJobs = 20;

    // An empty logs folder keeps no files.
    JobLogBook(const QString& logsFolder, const QString& jobName);

    // Returns the file written, or empty.
    QString write(int row, const QString& source, const EntryLog& log);

private:
    QString m_logsFolder;
    QString m_folder;
};
