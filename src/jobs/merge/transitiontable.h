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
