#pragma once

#include "editoptions.h"

#include <QSize>
#include <QString>

#include <functional>

// The picture as a step finds it, for the filters that depend on it.
struct PictureState
{
    QSize size; // as shown
    // Where a piece of a longer video starts in the whole output, on the timeline before the
    // speed change: the filters that change with time carry on from there.
    double offsetBeforeSpeed = 0;
    QString outputRate; // the pictures per second of the output, as a filter takes it
};

// The filter of an edit step that changes the picture by a filter alone (no other input, no
// check that can fail), for the picture as the step finds it; it sets the size the picture has
// after it. Empty when the step shows nothing there (a piece that starts after the fade in).
// The chain runs it as a pass of its own, the single encode puts it in its graph.
using StepFilter = std::function<QString(const EditOptions&, PictureState&)>;

// The filter of the step of an option; no function for an option that is more than a filter.
StepFilter StepFilterOf(const QString& optionBox);

// A fade in from black over the first pictures (the option, the random transition's second
// half).
QString FadeInFilter(int pictures);
