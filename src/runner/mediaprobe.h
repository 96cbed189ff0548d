#pragma once

#include "toolrunner.h"

#include <QString>

// The duration text ("Duration: HH:MM:SS") the tool prints about an input, as HH:MM:SS; empty
// when there is none or the tool says N/A.
QString DurationFromConsole(const QString& consoleText);

// Runs the tool with only an input. The tool's whole output is handed back for callers that
// read the streams from it.
QString ProbeDuration(ToolRunner& runner, const QString& globalToolOptions, const QString& path,
                      QString* consoleText = nullptr);
