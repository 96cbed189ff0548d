#pragma once

#include "joblogbook.h"
#include "jobview.h"
#include "tool/outputcheck.h"
#include "tool/workspace.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The entries of `rows`, one after the other: an entry whose output the user asked to keep is
// skipped with `skippedStatus`, every other one is made by `makeOne`; a failure's log goes to
// the log book and the view, a success's note to the view; the job stops after the entry in work
// when asked to.
QList<EntryResult> RunEntries(const QStringList& sources, const QList<int>& rows,
                              const PlannedOutputs& planned, JobView& view, JobLogBook& logs,
                              const StopToken& stop, const QString& skippedStatus,
                              const std::function<EntryResult(int row)>& makeOne);
