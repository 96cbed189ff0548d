/*
 * Builds the lanying-cli convert command line that repeats a convert job: the fixed words and
 * format, the save place, the existing-output rule, the flags, then the tool choices and the
 * sources last.
 */
#include "convertjob.h"

#include "edit/optionline.h"

QStringList ConvertCommandLine(const ConvertOptions& options, const EditOptions& toolChoices,
                               const QStringList& sources)
{
    QStringList words{QStringLiteral("lanying-cli"), QStringLiteral("convert"),
                      QStringLiteral("--no-saved-options"), QStringLiteral("--format"),
                      options.targetFormat};
    // An output folder is written only when outputs go into one, never beside --beside-source.
    if (options.savePlace == SavePlace::BesideSource)
        words << QStringLiteral("--beside-source");
    else
        words << QStringLiteral("--out") << options.saveFolder;
    words << QStringLiteral("--existing") << WordOf(options.existing);
    if (options.keepTree)
        words << QStringLiteral("--keep-tree");
    if (options.deleteSource)
        words << QStringLiteral("--delete-source");
    words += OptionLine::Arguments(toolChoices, OptionLine::Job::Convert);
    return words + sources;
}
