#pragma once

#include "fileops.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// What to do with an output name that a file from before the job already has.
enum class ExistingFiles { Overwrite, Rename, Skip };
ExistingFiles ExistingFilesFromWord(const QString& word); // "overwrite", "rename", "skip"
QString WordOf(ExistingFiles existing);

// The outputs of a job's entries, named before the first run; skipped: kept from before, as
// asked; replaces: the file from before the job that "覆盖" may replace (none when the name
// was free); notes: why an entry's output got another name than its own.
struct PlannedOutput
{
    QString path;
    FileIdentity replaces;
    QString note;
};
struct PlannedOutputs
{
    QStringList paths;
    QList<bool> skipped;
    QList<FileIdentity> replaces;
    QStringList notes;

    PlannedOutput at(qsizetype index) const
    {
        return {paths.value(index), replaces.value(index), notes.value(index)};
    }
    // A row that does not run in this batch: no name, so that it claims none (a finished row,
    // whose output went elsewhere, must not push a new one to "(2)").
    void skipOver()
    {
        paths << QString();
        skipped << false;
        replaces << FileIdentity();
        notes << QString();
    }
};

// The output paths of one job: no output replaces another output of the job, nor any source
// in the job's list (the entry's own included: people who save into their footage folder do
// not mean to lose the original). A later entry that wants a taken name gets "name (2).ext".
// Sources and outputs are compared as files (device and inode) and as places (symbolic links
// resolved), never by the text of their paths alone.
class OutputNames
{
public:
    // Whether a file from before, at `output`, is one that `source` may replace or keep as its
    // own (the "existing" choice then applies); any other such file is left alone and the
    // output takes the next free name.
    using OwnsOutput = std::function<bool(const QString& source, const QString& output)>;

    explicit OutputNames(const QStringList& listedSources,
                         ExistingFiles existing = ExistingFiles::Overwrite, OwnsOutput owns = {});

    // With Skip, a name an earlier output already has sets *skip (the entry is left alone).
    // *note says why the name differs from the wanted one, when a source had it.
    QString claim(const QString& wantedPath, bool* skip = nullptr, QString* note = nullptr,
                  const QString& source = {});
    // Claims the next entry's output and records it in `planned`.
    void plan(PlannedOutputs& planned, const QString& wantedPath, const QString& source = {});
    // Records a row that does not run in this batch: it names no output, but the file it made
    // at its name before stays its own (one whose output went elsewhere claims nothing).
    void passOver(PlannedOutputs& planned, const QString& wantedPath);
    // Claims one output; *skip as for claim.
    PlannedOutput planOne(const QString& wantedPath, const QString& source, bool* skip);
    // A name given before (by a plan made elsewhere) that no later claim takes.
    void reserve(const QString& path);
    // Sources that joined the job after it began: no output takes their place either.
    void addSource(const QString& source);

private:
    bool isSource(const QString& key) const;
    bool foreign(const QString& key, const QString& source) const;
    bool taken(const QString& key, const QString& source) const;

    QSet<QString> m_sources;
    QSet<FileIdentity> m_sourceFiles;
    QSet<QString> m_claimed;
    ExistingFiles m_existing;
    OwnsOutput m_owns;
};

// The path itself when no file (nor link) has that name, else "name (2).ext", "name (3).ext", …
// whichever is free first.
QString FreeNameFor(const QString& path);

// Two notes of one entry as its log shows them; either may be empty.
QString JoinedNotes(const QString& first, const QString& second);

// Where a finished output went, and what the row's log says about its name.
struct PlacedOutput
{
    bool ok = false;
    QString path;
    QString note;
};
// Puts a finished temporary file at its planned name. A file there is replaced only when it is
// the one `replaceable` names (an output from before the job, with "覆盖"); a name that
// another run took since the names were planned gets the next free name instead.
PlacedOutput PlaceOutput(const QString& finishedPath, const PlannedOutput& planned);

// The folder an output goes to: the save folder, or, keeping the tree, the same sub-folder
// under it that the source has under the folder it was scanned from.
QString OutputFolderOf(const QString& saveFolder, const QString& source, const QString& scanRoot,
                       bool keepTree);

// Creates an empty file of a name no one else has, in the folder, for the tool to write into;
// the name keeps the extension so the tool picks the right format. Empty when it cannot.
// While a TemporaryRecord lives, every such file is noted in it under the process's number.
QString ReserveTemporaryFile(const QString& folder, const QString& extension);
// The record of the temporary files this process reserves (in the run directory's
// data/temporaries/), so that a later run can remove what a run that died left in output
// folders. Made at start: it first removes the files that the records of dead runs name and
// that are still there (ours by their name pattern, and never one that a live run's record
// names too). This process's own record goes with it.
struct TemporaryRecord
{
    explicit TemporaryRecord(const QString& runDirectory);
    ~TemporaryRecord();
};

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
