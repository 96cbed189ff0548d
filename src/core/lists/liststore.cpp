/*
 * Saves the four source lists as one compact JSON object and reads them back. Each row is stored
 * as an object of up to seven string fields, which are reached by index through kFields and
 * FieldOf, so the two tables must list the fields in the same order. Empty fields are left out on
 * save and come back as empty strings on load. Loading accepts only a document whose "lists" array
 * has exactly kListCount entries; any other file is set aside and reported as damaged, never read
 * in part.
 */
#include "liststore.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

// A file written before outcomes were stored has no "outcome": its rows read as not known.
const char* const kFields[] = {"path", "duration", "status", "reason",
                               "log",  "scanRoot", "outcome"};
// This must equal the length of kFields and of the array in FieldOf. A new field goes into all
// three at the same index.
constexpr int kFieldCount = 7;

// Maps a field index to the member it names, so that saving and loading walk a row in one loop.
// The index must be in [0, kFieldCount).
QString* FieldOf(StoredRow& row, int field)
{
    QString* fields[] = {&row.path, &row.duration, &row.status, &row.reason,
                         &row.log,  &row.scanRoot, &row.outcome};
    return fields[field];
}

} // namespace

bool SaveLists(const QString& path, const StoredLists& lists)
{
    QJsonArray all;
    for (const QList<StoredRow>& list : lists.lists) {
        QJsonArray rows;
        // The row is taken by value because FieldOf needs a non-const row.
        for (StoredRow row : list) {
            QJsonObject object;
            for (int field = 0; field < kFieldCount; ++field) {
                // A missing key reads back through toString() as "", so leaving empty fields out
                // does not change what a load returns.
                if (!FieldOf(row, field)->isEmpty())
                    object.insert(QLatin1String(kFields[field]), *FieldOf(row, field));
            }
            rows.append(object);
        }
        all.append(rows);
    }
    // The loader never checks "version". "runningTab" is written as it stands, -1 included.
    QJsonObject root{{"version", 1}, {"lists", all}, {"runningTab", lists.runningTab}};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(root).toJson(QJsonDocument::Compact));
    // commit() replaces the old file only if every write succeeded. Otherwise it returns false and
    // the previous file stays as it was.
    return file.commit();
}

// The output is cleared first, so Missing and Damaged never leave rows from an earlier load
// behind.
ListLoad LoadLists(const QString& path, StoredLists* lists, QString* setAside)
{
    *lists = StoredLists();
    QFile file(path);
    if (!file.exists())
        return ListLoad::Missing;
    QJsonParseError error;
    // A file that exists but cannot be opened gives a null document, so it takes the damaged path
    // below.
    const QJsonDocument document = file.open(QIODevice::ReadOnly)
                                       ? QJsonDocument::fromJson(file.readAll(), &error)
                                       : QJsonDocument();
    file.close();
    const QJsonArray all = document.object().value(QStringLiteral("lists")).toArray();
    // A file holding three lists, for example, is also treated as damaged, because the count must
    // match exactly.
    if (document.isNull() || !document.isObject() || all.size() != StoredLists::kListCount) {
        const QString aside =
            path + QStringLiteral(".damaged-") +
            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
        // Kept whatever happens to it: moved aside, else copied aside; the caller is told
        // where, or that it could not be (and then it must not be written over unread).
        const bool keptAside = QFile::rename(path, aside) || QFile::copy(path, aside);
        if (setAside)
            *setAside = keptAside ? aside : QString();
        return ListLoad::Damaged;
    }
    for (int list = 0; list < StoredLists::kListCount; ++list) {
        // A value that is neither an object nor a string gives an empty path, so its row is
        // dropped.
        for (const QJsonValue& value : all[list].toArray()) {
            const QJsonObject object = value.toObject();
            StoredRow row;
            for (int field = 0; field < kFieldCount; ++field)
                *FieldOf(row, field) = object.value(QLatin1String(kFields[field])).toString();
            // A list written by a script may give the bare paths.
            if (value.isString())
                row.path = value.toString();
            if (!row.path.isEmpty())
                lists->lists[list] << row;
        }
    }
    // A missing or non-integer "runningTab" reads as -1.
    lists->runningTab = document.object().value(QStringLiteral("runningTab")).toInt(-1);
    return ListLoad::Loaded;
}
