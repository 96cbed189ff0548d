#pragma once

#include "subtitlefiles.h"

#include <QString>

// The state of one entry while its passes run: two work files handed back and forth.
struct EditEntry
{
    int number = 1; // counted from 1
    QString source;
    QString sourceExtension; // lower case, with its dot
    qint64 sourceSeconds = 0;
    QString slotA;
    QString slotB;
    int currentSlot = 1;  // 1 = SlotA holds the latest good result, 2 = SlotB
    int pictureWidth = 0; // as shown (a rotation flag turns the coded size)
    int pictureHeight = 0;
    double keptSeconds = 0;
    double trimStartSeconds = 0;
    bool turnedLandscape = false; // the portrait change runs only when this did not
    QString frameRate;            // as a filter takes it; empty when the tool did not say
    // What the current work file holds.
    bool hasVideo = true;
    bool hasSound = false;
    bool hasCover = false; // a sound file with a cover picture (no video)
    double currentSeconds = 0;
    // The current file was copied from the source unchecked: a short pass output then means
    // the source is short.
    bool lengthUnchecked = false;
    // How far apart the source's own picture and sound end; the outputs may keep that.
    double sourceGapSeconds = 0;
    // The picture was encoded as the output settings ask (by the single encode); any later
    // pass clears it.
    bool encodedForOutput = false;
    // The sound was encoded (at its bitrate, to its loudness) by the output encode: the final
    // save keeps it as it is.
    bool soundEncodedForOutput = false;
    // The subtitle file the entry takes (its path empty: none), as read.
    SubtitleFile subtitles;
    // How the edit moves the source's times, as the options cut and stretch this video.
    SubtitleTiming subtitleTiming;

    const QString& current() const { return currentSlot == 1 ? slotA : slotB; }
    const QString& other() const { return currentSlot == 1 ? slotB : slotA; }
    void switchSlot() { currentSlot = currentSlot == 1 ? 2 : 1; }
};
