#pragma once

#include <QStringList>

// The subcommands of lanying-cli; each takes the arguments after its name and returns the
// program's exit status: 0 done, 1 an entry failed, 2 a usage error, 130 ended by a signal.
int ConvertCommand(const QStringList& arguments);
int EditCommand(const QStringList& arguments);
int MergeCommand(const QStringList& arguments);
int WatchCommand(const QStringList& arguments);
int PresetsCommand(const QStringList& arguments);
