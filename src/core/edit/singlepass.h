#pragma once

#include "editjob.h"
#include "editoptions.h"
#include "text/fontcatalogue.h"

#include <QSize>
#include <QString>
#include <QStringList>

// One encode from the source for every ticked option that is a filter, in the order of the
// edit steps, instead of one encode per option.
struct SinglePassPlan
{
    bool possible = false;
    QString why;                // what keeps an entry on the chain of passes
    QStringList inputArguments; // before the input (the trim)
    QStringList extraInputs;    // after the input: the pictures and the sound brought in
    QStringList arguments;      // between the inputs and the output
    double expectedSeconds = 0; // what the output must reach
    double speedFactor = 1;     // how much longer the output lasts than its input
    bool keepsSound = true;
    QSize pictureSize; // as the graph leaves it
    // The picture the subtitle file is burned on (its script is written for that size); empty
    // when none is burned.
    QSize subtitlePictureSize;
    QStringList notes; // what the entry's log should say (a logo moved inside the picture)
};

// What the graph starts from: the input as shown, and what the options bring in.
struct SinglePassInput
{
    QSize pictureSize;
    double seconds = 0;
    bool hasSound = false;
    QString frameRate;           // as a filter takes it; empty when not known
    QSize backgroundPictureSize; // of the background picture, when that option needs it
    QSize watermarkSize;         // of the logo, when that option is ticked
    FontEntry font;              // of the scrolling text
    QString subtitleTextFile;    // where the scrolling text was written
    QString fixedTextFile;       // where the fixed title was written
    double outputOffset = 0;     // a piece of a longer video: where in its output it starts
    double wholeSeconds = 0;     // and how long that video's picture is (0: this is the whole)
    QString path;                // the entry's source file (the random transition is its own)
    QString subtitleScript;      // where the subtitle file's script is to be written; empty: none
    QString subtitleFontsFolder; // the folder of the font it is burned with
};

SinglePassPlan PlanSinglePass(const EditOptions& options, const SinglePassInput& input);
// Whether the single encode does this step of the edit order: as a filter of its graph, as a
// part of its own, or (the user's lines) as a pass before or after it. A step it does not do
// sends every entry with any option to the chain.
bool SinglePassDoes(const EditStep& step);
