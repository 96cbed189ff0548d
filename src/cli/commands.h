#pragma once

#include <QStringList>

// The subcommands of lanying-cli; each takes the arguments after its name and returns the
// program's exit status: 0 done, 1 an entry failed, 2 a usage error, 130 ended by a signal.
struct WatchHooks;
// A watch runs convert and edit with hooks of its own (the others never do).
int ConvertCommand(const QStringList& arguments, const WatchHooks* hooks = nullptr);
int EditCommand(const QStringList& arguments, const WatchHooks* hooks = nullptr);
int MergeCommand(const QStringList& arguments);
int WatchCommand(const QStringList& arguments);
int PresetsCommand(const QStringList& arguments);
