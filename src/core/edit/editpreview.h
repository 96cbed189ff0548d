#pragma once

#include "editjob.h"

#include <QSize>
#include <QString>
#include <QStringList>

class ToolRunner;

// A short piece of one video edited with every ticked option, through the job's own code, to
// see the options at work before a whole batch runs.
struct PreviewRequest
{
    QString source;
    EditSettings settings; // as the job would get them; the save folder is not used
    double seconds = 5;
    double start = -1;      // where in the whole output the piece starts; below 0: by share
    double startShare = -1; // how far into the whole output it starts; below 0: a third
    // As asked or not at all (a script's piece): a start past the end or a piece longer than
    // the rest of the video is refused instead of moved or shortened to fit.
    bool exact = false;
    QString folder;     // where the piece is written
    QString workFolder; // its work files, removed after (empty: "work/" in the folder)
};

struct PreviewPiece
{
    bool ok = false;
    QString path;            // the edited piece: "{source name}.preview.{format}"
    QString status;          // the word a row would show; empty when the source cannot be previewed
    EntryLog log;            // why it failed
    double outputStart = 0;  // where in the whole output the piece starts
    double seconds = 0;      // how long it is
    double sourceStart = 0;  // the source's time at its first picture
    double sourcePace = 1;   // source seconds per second of the piece (the speed option)
    double wholeSeconds = 0; // how long the whole new video is (after the trim and speed)
    double wholeSourceSeconds = 0; // and the source
    QSize sourceSize;              // as shown
    QSize outputSize;
    QStringList notes; // what the piece cannot show
};

// Where a piece of `seconds` starting at `start` (output time; below 0: a third in) lies in
// the whole output of a video of `sourceSeconds` with these options, and in the source. The
// start falls on a picture of the source's rate.
struct PreviewSpan
{
    double outputStart = 0;
    double seconds = 0;
    double sourceStart = 0;
    double sourceSeconds = 0;
};
PreviewSpan PreviewSpanOf(const EditOptions& options, double sourceSeconds, const QString& rate,
                          double start, double seconds, double startShare = -1);

// Cuts the piece out of the source losslessly and runs the edit job over it. `end` ends a
// running tool at once (a new preview was asked for, or the window closed).
PreviewPiece RenderPreview(ToolRunner& runner, const PreviewRequest& request, const StopToken& end);
