/*
 * Builds the argument list for the command-line tool's merge command from the merge settings. It
 * also converts an orientation between its enum value, an English word and a menu item. The words,
 * the items and MergeSettings::Orientation share one index order (follow, landscape, portrait),
 * which both conversions depend on.
 */
#include "mergejob.h"

#include "edit/optionline.h"
#include "transitiontable.h"

const QStringList& OrientationItems()
{
    // QT_TRANSLATE_NOOP only marks these strings for translation; the list holds the untranslated
    // text.
    static const QStringList items{
        QStringLiteral(QT_TRANSLATE_NOOP("EditOptions", "跟随第一个视频")),
        QStringLiteral(QT_TRANSLATE_NOOP("EditOptions", "横屏")),
        QStringLiteral(QT_TRANSLATE_NOOP("EditOptions", "竖屏"))};
    return items;
}

namespace {
const QStringList kOrientationWords{QStringLiteral("follow"), QStringLiteral("landscape"),
                                    QStringLiteral("portrait")};
} // namespace

bool OrientationFromWord(const QString& word, MergeSettings::Orientation* orientation)
{
    // An English word is tried first, in any letter case. Then the untranslated item text is
    // tried, matched exactly.
    qsizetype index = kOrientationWords.indexOf(word.toLower());
    if (index < 0)
        index = OrientationItems().indexOf(word);
    if (index < 0)
        return false;
    *orientation = static_cast<MergeSettings::Orientation>(index);
    return true;
}

QString WordOf(MergeSettings::Orientation orientation)
{
    // value() gives an empty string for an index outside the three words.
    return kOrientationWords.value(static_cast<int>(orientation));
}

QStringList MergeCommandLine(const MergeSettings& settings, const EditOptions& toolChoices,
                             const QStringList& first, const QStringList& second)
{
    QStringList words{QStringLiteral("lanying-cli"),
                      QStringLiteral("merge"),
                      QStringLiteral("--no-saved-options"),
                      QStringLiteral("--format"),
                      settings.targetFormat,
                      QStringLiteral("--out"),
                      settings.saveFolder,
                      QStringLiteral("--existing"),
                      WordOf(settings.existing)};
    if (settings.joinAllFirst)
        words << QStringLiteral("--join-all-first");
    if (settings.joinAllSecond)
        words << QStringLiteral("--join-all-second");
    words << QStringLiteral("--title-from")
          << (settings.titleFrom == MergeSettings::TitleFrom::Second ? QStringLiteral("second")
                                                                     : QStringLiteral("first"));
    QString transition = QStringLiteral("none");
    if (settings.transition) {
        // An index of 0 or less means random. Index n takes table entry n − 1, so index 3 gives
        // TransitionTable()[2].name.
        transition = settings.transitionIndex <= 0
                         ? QStringLiteral("random")
                         : TransitionTable().value(settings.transitionIndex - 1).name;
    }
    words << QStringLiteral("--transition") << transition;
    words << QStringLiteral("--orientation") << WordOf(settings.orientation);
    words += OptionLine::Arguments(toolChoices, OptionLine::Job::Merge);
    // The first list's paths follow the options directly; the second list's paths come after
    // "--second".
    return words + first + QStringList{QStringLiteral("--second")} + second;
}
