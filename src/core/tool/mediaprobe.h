#pragma once

#include "stoptoken.h"

#include "toolrunner.h"

#include <QString>

// The duration text ("Duration: HH:MM:SS") the tool prints about an input, as HH:MM:SS; empty
// when there is none or the tool says N/A.
QString DurationFromConsole(const QString& consoleText);

// Runs the tool with only an input. The tool's whole output is handed back for callers that
// read the streams from it.
QString ProbeDuration(ToolRunner& runner, const QString& globalToolOptions, const QString& path,
                      QString* consoleText = nullptr);

// Where the first moving picture and the first sound of a file end, in seconds from the
// earliest of the two starts; -1 for a stream the file lacks or whose end is not known.
struct StreamEnds
{
    double video = -1;
    double audio = -1;
    // From each stream's own first time stamp.
    double videoLength = -1;
    double audioLength = -1;
    bool bothKnown() const { return video >= 0 && audio >= 0; }
};
// Asks the prober (ffprobe) for the streams' lengths, and where the container does not store
// them (flv), reads the timestamps of the file's last packets. Nothing is known when the
// prober is missing or cannot read the file. `stop` ends the prober at once (the program is
// closing); nothing is known then either.
StreamEnds ProbeStreamEnds(const QString& proberPath, const QString& path,
                           const StopToken& stop = {});
// The prober beside the tool, else the one on the PATH; empty when there is none.
QString ProberBeside(const QString& toolPath);
