#pragma once

#include <QList>
#include <QString>

struct Transition
{
    QString displayName;
    QString name; // the xfade transition
};

// The cross-fade transitions in the order of the merge tab's list.
const QList<Transition>& TransitionTable();

// The transition of a pair: the chosen entry (1 … 31), or a random one for 0.
QString TransitionName(int transitionIndex);

// One cross-fade of two parts, by the one timing rule of every cross-fade of this program: it
// starts the transition's length before the first part's picture ends, so that every moment of
// the second part is seen (and heard, where the sound is cross-faded over the same overlap) at
// the same time, and the joined length is first + second − duration.
struct CrossFade
{
    double offset = 0;
    double duration = 0; // 0: a part is too short for any transition; join them plainly
    bool isPlain() const { return duration <= 0; }
};
// The wanted length is shortened to fit the shorter part, down to a fifth of a second.
CrossFade CrossFadeOf(double firstPictureSeconds, double secondPictureSeconds,
                      double wantedSeconds);

// Seconds as a filter option takes them: three decimals at most, no trailing zeros.
QString FilterSeconds(double seconds);
// The picture graph of a cross-fade of [first] into [second], both at one time base, ending
// in `output` (a label with its brackets, or empty where the graph goes on).
QString CrossFadeGraph(const QString& first, const QString& second, const QString& name,
                       const CrossFade& fade, const QString& output);
