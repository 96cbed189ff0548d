#pragma once

#include "jobs/edit/editoptions.h"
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
    QStringList extraInputs;    // after the input: the pictures laid over it
    QStringList arguments;      // between the input and the output
    double expectedSeconds = 0; // what the output must reach
    bool keepsSound = true;
    QSize pictureSize; // as the graph leaves it
};

// pictureSize and seconds describe the source as shown; subtitleTextFile is where the
// scrolling text was written.
SinglePassPlan PlanSinglePass(const EditOptions& options, QSize pictureSize, double seconds,
                              bool hasSound, const FontEntry& font,
                              const QString& subtitleTextFile);
