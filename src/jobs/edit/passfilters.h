#pragma once

#include <QString>

// The filter text of each edit option that changes the picture by a filter alone (no other
// input, nothing worked out from the entry): the chain runs it as a pass of its own, the single
// encode puts it in its graph. Empty for any other option.
QString PictureFilterOf(const QString& optionBox);

// A fade in from black over the first pictures (the option, the random transition's second half).
QString FadeInFilter(int pictures);

// The colour cycle, carrying on from a time (a piece of a longer video starts later in it).
QString HueCycleFilter(double secondsOffset);
