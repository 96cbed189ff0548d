#include "mergejob.h"

#include "edit/optionline.h"
#include "transitiontable.h"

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
        transition = settings.transitionIndex <= 0
                         ? QStringLiteral("random")
                         : TransitionTable().value(settings.transitionIndex - 1).name;
    }
    words << QStringLiteral("--transition") << transition;
    words += OptionLine::Arguments(toolChoices, OptionLine::Job::Merge);
    return words + first + QStringList{QStringLiteral("--second")} + second;
}
