/*
 * Decides by extension what counts as a video, and counts the outputs the merge tab will make.
 */
#include "videofiles.h"

#include "runner/textops.h"

bool IsVideoFile(const QString& path)
{
    static const QStringList extensions =
        QStringLiteral(".mp4,.flv,.mov,.mkv,.wmv,.ts,.avi").split(u',');
    return extensions.contains(ExtensionOf(path).toLower());
}

int MergeOutputCount(int rowsA, bool joinAllA, int rowsB, bool joinAllB)
{
    // A joined list that is not empty counts as one: 3 joined A rows with 4 unjoined B rows give 1
    // × 4 = 4, and an empty list gives 0.
    const int a = joinAllA && rowsA > 0 ? 1 : rowsA;
    const int b = joinAllB && rowsB > 0 ? 1 : rowsB;
    return a * b;
}
