/*
 * Recognises videos by extension, counts merge outputs and lists every video below a folder in a
 * fixed order. ScanFolderForVideos first collects sub-folders through ListSubfolders. That
 * function lists all children of a folder before descending into the first of them, and shares a
 * set of canonical paths so that a folder reached again through a link is skipped. The files of
 * each collected folder are then read and naturally sorted, with the root's own files last.
 */
#include "videofiles.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "tool/textops.h"

#include <algorithm>

bool IsVideoFile(const QString& path)
{
    static const QStringList extensions =
        QStringLiteral(".mp4,.flv,.mov,.mkv,.wmv,.ts,.avi,.m4v,.webm,.3gp,.mts,.m2ts,.vob,.ogv")
            .split(u',');
    // Only the extension is lower-cased, so ".MP4" and ".Mp4" match the same entry.
    return extensions.contains(ExtensionOf(path).toLower());
}

// A joined list counts as one unit unless it is empty. For example, 3 rows joined and 2 rows not
// joined give 1 × 2 = 2; an empty list gives 0.
int MergeOutputCount(int rowsA, bool joinAllA, int rowsB, bool joinAllB)
{
    const int a = joinAllA && rowsA > 0 ? 1 : rowsA;
    const int b = joinAllB && rowsB > 0 ? 1 : rowsB;
    return a * b;
}

namespace {
// Names as a file manager sorts them: numbers by their value (v9 before v12), letters in any
// case.
void SortNaturally(QFileInfoList& entries)
{
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // A numeric collator compares digit runs by value, so "v9" sorts before "v12".
    std::sort(entries.begin(), entries.end(), [&](const QFileInfo& a, const QFileInfo& b) {
        return collator.compare(a.fileName(), b.fileName()) < 0;
    });
}

void ListSubfolders(const QString& folder, QStringList* result, QSet<QString>* seen,
                    const StopToken& stop)
{
    const QDir dir(folder);
    QFileInfoList children =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    SortNaturally(children);
    QStringList kept;
    for (const QFileInfo& child : children) {
        // QDir::Hidden lets folders marked hidden in other ways through; only names starting with
        // a dot are skipped here.
        if (child.fileName().startsWith(u'.'))
            continue;
        const QString canonical = child.canonicalFilePath();
        // canonicalFilePath() is empty for a broken link, so such an entry is skipped as well.
        if (canonical.isEmpty() || seen->contains(canonical))
            continue; // a link back up the tree, or one to a folder already listed
        seen->insert(canonical);
        kept << child.absoluteFilePath();
        *result << child.absoluteFilePath();
    }
    // Descent waits until every sibling has been added, so direct children precede the
    // grandchildren of the first child.
    for (const QString& child : std::as_const(kept)) {
        if (stop.stopRequested())
            return;
        ListSubfolders(child, result, seen, stop);
    }
}
} // namespace

QStringList ScanFolderForVideos(const QString& folder, const StopToken& stop)
{
    QStringList folders;
    // The root is seeded into the set, so a link back to the root is never followed.
    QSet<QString> seen{QFileInfo(folder).canonicalFilePath()};
    ListSubfolders(folder, &folders, &seen, stop);
    folders << QDir(folder).absolutePath();
    QStringList videos;
    for (const QString& each : std::as_const(folders)) {
        if (stop.stopRequested())
            break;
        QFileInfoList files = QDir(each).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
        SortNaturally(files);
        for (const QFileInfo& file : files) {
            if (IsVideoFile(file.fileName()))
                videos << file.absoluteFilePath();
        }
    }
    return videos;
}
