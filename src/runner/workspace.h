#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// What to do with an output name that a file from before the job already has.
enum class ExistingFiles { Overwrite, Rename, Skip };
ExistingFiles ExistingFilesFromWord(const QString& word); // "overwrite", "rename", "skip"

// The output paths of one job: no output replaces another output of the job, nor a source in
// the job's list. A later entry that wants a taken name gets "name (2).ext".
class OutputNames
{
public:
    explicit OutputNames(const QStringList& listedSources,
                         ExistingFiles existing = ExistingFiles::Overwrite);

    // Writing onto the entry's own source stays allowed: that replacement is deliberate and
    // goes through a complete temporary file. With Skip, a name a file has already sets
    // *skip (the entry is left alone).
    QString claim(const QString& wantedPath, const QString& ownSource, bool* skip = nullptr);

private:
    bool taken(const QString& key, const QString& ownKey) const;

    QSet<QString> m_sources;
    QSet<QString> m_claimed;
    ExistingFiles m_existing;
};

// The outputs of a job's entries, named before the first run; skipped: kept from before, as
// asked.
struct PlannedOutputs
{
    QStringList paths;
    QList<bool> skipped;
};

// The folder an output goes to: the save folder, or, keeping the tree, the same sub-folder
// under it that the source has under the folder it was scanned from.
QString OutputFolderOf(const QString& saveFolder, const QString& source, const QString& scanRoot,
                       bool keepTree);

// Creates an empty file of a name no one else has, in the folder, for the tool to write into;
// the name keeps the extension so the tool picks the right format. Empty when it cannot.
QString ReserveTemporaryFile(const QString& folder, const QString& extension);

// A work folder of one run, inside the run directory, unique even when several runs share
// the directory. The folder names its owner, so that a later start can remove what a run that
// died left behind.
class WorkFolder
{
public:
    // prefix: "v_tempx", "v_temp1", ...
    WorkFolder(const QString& runDirectory, const QString& prefix);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    // With a trailing "/".
    QString path() const { return m_path; }

    // Removes the work folders of runs whose process is gone.
    static void RemoveLeftovers(const QString& runDirectory);

private:
    QString m_path;
};
