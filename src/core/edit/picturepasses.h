#pragma once

#include <QSize>
#include <QString>

class PassContext;
class EditOptions;
struct EditEntry;

// The passes that change the picture or the sound of the current work file using only the file
// itself. Each returns whether its result counts.

// What the trim options cut from a video of the given length: where the kept part starts and
// how long it is; it applies when a trim option is ticked and keeps part of the video.
struct Trim
{
    double start = 0;
    double kept = 0;
    bool applies = false;
};
Trim TrimOf(const EditOptions& options, double seconds);
// The trim values are worked out whenever the trim step is reached, whether or not it runs:
// later steps use them.
void ComputeTrim(const PassContext& job, EditEntry& entry);
bool TrimApplies(const PassContext& job, const EditEntry& entry);
bool TrimPass(PassContext& job, EditEntry& entry);
bool FrameRatePass(PassContext& job, EditEntry& entry);
bool MutePass(PassContext& job, EditEntry& entry);
bool LandscapePass(PassContext& job, EditEntry& entry);
bool PortraitPass(PassContext& job, EditEntry& entry);
bool SpeedPass(PassContext& job, EditEntry& entry);
bool SampleRatePass(PassContext& job, EditEntry& entry);
// The speed's tempo: 1 ÷ the factor, as the tool reads it.
QString TempoOf(const QString& factorText);
// The speed change of the picture and of the sound by a factor ("2" lasts twice as long). The
// picture comes out at `rate` (when known), each picture of it the latest of the input at its
// time, so the chain and the single encode repeat the same pictures and a piece of the output
// (a preview) repeats them as the whole output does.
QString SpeedPictureFilter(const QString& factorText, const QString& rate);
QString SpeedSoundFilter(const QString& factorText);
// The sample rate in Hz of a text in kHz; a number below 1 counts as 48.
QString SampleRateOf(const QString& kilohertzText);
// The graphs of the landscape and portrait changes, from the labels of the background's and
// the picture's input (one stream, or its two copies); the graph's result is unlabelled.
QString LandscapeGraph(const QString& background, const QString& picture);
// size: the picture as shown before it is turned.
QString PortraitGraph(QSize size, const QString& background, const QString& picture);
// A typed side made even, at least 2.
int EvenSide(double typed);
