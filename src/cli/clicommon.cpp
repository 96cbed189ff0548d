/*
 * Parses and checks the command lines of lanying-cli's job subcommands, and turns each finished
 * entry into a tab-separated line or a JSON object. Process-wide switches (the current command,
 * JSON output, English status words, time stamps) live in function-local statics that parsing sets
 * and the line writers read. ParseJobArguments builds a QCommandLineParser from SharedOptions plus
 * the options of convert or edit and checks the values. It then expands folder sources into their
 * videos and drops files met twice, keeping a scan root beside each source. UsageError turns any
 * refused value into one line on standard error and exit status 2.
 */
#include "clicommon.h"

#include "lists/videofiles.h"
#include "settings/settingkeys.h"
#include "settings/settingsfile.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTranslator>

#include <cmath>

const char* const kUsage =
    "usage: lanying-cli convert [--format mp4|flv|mov|mkv|ts|wmv|mp3]\n"
    "                           [--beside-source | --out DIR] [--delete-source] SOURCE...\n"
    "       lanying-cli edit [--format mp4|flv|mov|mkv|ts|wmv] [--out DIR] [--single-pass]\n"
    "                        [--preset NAME | --no-saved-options] [EDIT OPTION...] SOURCE...\n"
    "                        (every option of the window: --grey, --speed 0.8, --watermark\n"
    "                        FILE, …; lanying-cli edit --help lists them)\n"
    "       lanying-cli edit --preview SECONDS[@START] --out DIR [--format F] [--preset NAME]\n"
    "                        SOURCE    (a piece of SOURCE edited, from START seconds of the\n"
    "                        output, a third in when not given; prints the piece's path)\n"
    "       (convert and edit also take [--keep-tree] [--existing overwrite|rename|skip]\n"
    "        [--jobs N], N entries at once; [--json], one JSON object per entry;\n"
    "        a SOURCE that is a folder stands for the videos below it)\n"
    "       lanying-cli merge [--format mp4|flv|mov|mkv|ts|wmv] [--out DIR] [--join-all-first]\n"
    "                         [--join-all-second] [--title-from first|second]\n"
    "                         [--transition none|random|NAME] [--existing overwrite|rename|skip]\n"
    "                         [--jobs N]\n"
    "                         FIRST... --second SECOND...\n"
    "       lanying-cli presets [show NAME | save NAME [EDIT OPTION...] | delete NAME]\n"
    "       lanying-cli watch convert|edit [the subcommand's options] --out DIR\n"
    "                         [--settle SECONDS] [--then keep|delete|move DIR] FOLDER...\n"
    "       (every video below the folders that is complete and not yet done, and every\n"
    "        one that comes later; one time-stamped line per file; ends on Ctrl-C)\n"
    "Defaults and the edit options come from data/config.ini of the run directory.\n"
    "lanying-cli SUBCOMMAND --help shows the options of a subcommand; --version the version.\n"
    "Each entry's line: N / M, status, source, output (tab-separated). The status is the\n"
    "word the program stores (Chinese); --lang en (anywhere) gives it in English. --json\n"
    "carries both: status and status_en.\n";

const char* const kVersion = LANYING_VERSION;

// One string for the whole run, empty until a subcommand sets it; UsageError reads it to point at
// the right help.
QString& CurrentCommand()
{
    static QString command;
    return command;
}

// The message is flattened to one line so that a script reading standard error gets one line per
// error; for example "--jobs needs a number of 1 or more" during edit prints "lanying-cli: --jobs
// needs a number of 1 or more (see lanying-cli edit --help)".
int UsageError(const QString& message)
{
    const QString help = CurrentCommand().isEmpty()
                             ? QStringLiteral("lanying-cli --help")
                             : QStringLiteral("lanying-cli %1 --help").arg(CurrentCommand());
    QString line = message;
    line.replace(u'\n', u' ');
    // A message that already names the help gets no second pointer.
    if (!line.contains(QStringLiteral("see --help")))
        line += QStringLiteral(" (see %1)").arg(help);
    std::fprintf(stderr, "lanying-cli: %s\n", line.toLocal8Bit().constData());
    return 2;
}

// A process-wide switch, false until set; LineText reads it for plain lines only, since the JSON
// object carries both words.
bool& StatusInEnglish()
{
    static bool english = false;
    return english;
}

QString EnglishStatus(const QString& word)
{
    // Read once; the interface's own translation, whichever language the run speaks.
    // Never freed: the lines are written from the jobs' threads to the end of the run.
    static QTranslator* const english = [] {
        auto* translator = new QTranslator;
        // Built into the program; were it unreadable, every word would stay as it is.
        [[maybe_unused]] const bool loaded =
            translator->load(QStringLiteral(":/i18n/lanying_en.qm"));
        return translator;
    }();
    // The context "RunStatus" must match the one the words were translated under; an empty result
    // means there is no English entry, and the stored word is kept.
    const QString translated = english->translate("RunStatus", word.toUtf8().constData());
    return translated.isEmpty() ? word : translated;
}

// A process-wide switch, false until set; ParseJobArguments only ORs --json into it, so a later
// parse without --json leaves it on.
bool& JsonLines()
{
    static bool json = false;
    return json;
}

namespace {

// A path as one field of a plain line: a tab or a line break in a name would end the field or
// the line, so such a name (and one that starts with a quote) is written quoted, its quote,
// backslash, tab and line breaks as \", \\, \t, \n and \r.
QString FieldText(const QString& path)
{
    // A plain name passes unchanged and only these four cases are quoted; for example the name
    // a<TAB>b comes out as "a\tb", quotes included.
    if (!path.contains(u'\t') && !path.contains(u'\n') && !path.contains(u'\r') &&
        !path.startsWith(u'"'))
        return path;
    QString quoted = path;
    // Backslashes are escaped first; escaping them last would double the backslashes that the
    // other replacements have just added.
    quoted.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'"', QStringLiteral("\\\""))
        .replace(u'\t', QStringLiteral("\\t"))
        .replace(u'\n', QStringLiteral("\\n"))
        .replace(u'\r', QStringLiteral("\\r"));
    return u'"' + quoted + u'"';
}

} // namespace

// index is zero-based: plain lines leave the "n / m" prefix to OrderedLines, while the JSON object
// carries index + 1 itself, so entry 0 shows as 1.
QString LineText(int index, const EntryLine& line, bool json)
{
    if (!json) {
        // Scripts parse the stored word: English only when asked for.
        const QString status = StatusInEnglish() ? EnglishStatus(line.status) : line.status;
        // A merge's line names its output alone.
        if (line.source.isEmpty())
            return status + u'\t' + FieldText(line.output);
        return status + u'\t' + FieldText(line.source) + u'\t' + FieldText(line.output);
    }
    // The JSON holds both the stored status and its English word whatever --lang says; seconds is
    // rounded to milliseconds, so 2.34567 becomes 2.346.
    QJsonObject object{{QStringLiteral("index"), index + 1},
                       {QStringLiteral("source"), line.source},
                       {QStringLiteral("status"), line.status},
                       {QStringLiteral("status_en"), EnglishStatus(line.status)},
                       {QStringLiteral("outcome"), OutcomeWord(line.outcome)},
                       {QStringLiteral("reason"), line.reason},
                       {QStringLiteral("output"), line.output},
                       {QStringLiteral("seconds"), std::round(line.seconds * 1000) / 1000}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// A process-wide switch, false until set; OrderedLines puts the local time before plain lines only
// when it is on.
bool& TimeStampLines()
{
    static bool stamped = false;
    return stamped;
}

// The --format help lists the accepted formats joined by '|', e.g. "The target format: mp4|mp3."
// for those two; jobsMeaning lets each subcommand say what N means.
SharedOptions::SharedOptions(const QStringList& formats, const QString& jobsMeaning)
    : formats(formats),
      help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows these options.")),
      format(QStringLiteral("format"),
             QStringLiteral("The target format: ") + formats.join(u'|') + u'.',
             QStringLiteral("FORMAT")),
      out(QStringLiteral("out"), QStringLiteral("The folder the new files go to."),
          QStringLiteral("DIR")),
      jobs(QStringLiteral("jobs"), jobsMeaning, QStringLiteral("N")),
      existing(QStringLiteral("existing"),
               QStringLiteral("An output from before: overwrite, rename (the default: "
                              "the new output takes the next free name) or skip."),
               QStringLiteral("WORD"))
{
}

void SharedOptions::addTo(QCommandLineParser& parser) const
{
    parser.addOption(help);
    parser.addOptions({format, out, jobs, existing});
}

// Everything before the first line break of Qt's help is replaced, so the help opens with "Usage:
// lanying-cli edit [options] SOURCE..." whatever program name Qt put there.
QString SharedOptions::HelpOf(const QCommandLineParser& parser, const QString& usage)
{
    QString text = parser.helpText();
    text.replace(0, text.indexOf(u'\n'), QStringLiteral("Usage: ") + usage);
    return text;
}

// Each value is written only when its option was given, so callers preset defaults in the
// out-parameters; the checks run in order and the first problem is returned, leaving later values
// unread.
QString SharedOptions::read(const QCommandLineParser& parser, QString* formatName,
                            QString* outFolder, int* jobCount, QString* existingWord) const
{
    if (parser.isSet(format)) {
        *formatName = parser.value(format).toLower();
        if (!formats.contains(*formatName))
            return QStringLiteral("--format needs one of ") + formats.join(u' ');
    }
    if (parser.isSet(out)) {
        if (parser.value(out).isEmpty())
            return QStringLiteral("--out needs a folder");
        *outFolder = QFileInfo(parser.value(out)).absoluteFilePath();
    }
    if (parser.isSet(jobs)) {
        bool ok = false;
        *jobCount = parser.value(jobs).toInt(&ok);
        // toInt fails on "abc"; "0" and negative counts are refused as well.
        if (!ok || *jobCount < 1)
            return QStringLiteral("--jobs needs a number of 1 or more");
    }
    if (parser.isSet(existing)) {
        *existingWord = parser.value(existing);
        if (*existingWord != u"overwrite" && *existingWord != u"rename" && *existingWord != u"skip")
            return QStringLiteral("--existing needs overwrite, rename or skip");
    }
    return {};
}

// parsed is filled field by field, and fail returns it with error set at the first problem, so a
// caller checks error before trusting any other field.
JobArguments ParseJobArguments(const QString& command, const QStringList& arguments,
                               const QStringList& formats, bool convertFlags, bool sourcesNeeded)
{
    JobArguments parsed;
    const auto fail = [&](const QString& message) {
        parsed.error = message;
        return parsed;
    };
    QCommandLineParser parser;
    parser.setApplicationDescription(
        convertFlags ? QStringLiteral("Converts videos to another container or to MP3.")
                     : QStringLiteral(
                           "Edits videos with the options given, over those the window saved (or a "
                           "preset, or the defaults with --no-saved-options)."));
    const SharedOptions shared(formats,
                               QStringLiteral("Runs N entries at once (lines stay in order)."));
    const QCommandLineOption beside(QStringLiteral("beside-source"),
                                    QStringLiteral("Each new file beside its source."));
    const QCommandLineOption deleteSource(
        QStringLiteral("delete-source"),
        QStringLiteral("Removes a source once its new file is complete and checked."));
    const QCommandLineOption singlePass(QStringLiteral("single-pass"),
                                        QStringLiteral("One encode for all the filter options."));
    const QCommandLineOption preset(
        QStringLiteral("preset"),
        QStringLiteral("A named set of edit options instead of the saved ones."),
        QStringLiteral("NAME"));
    const QCommandLineOption preview(
        QStringLiteral("preview"),
        QStringLiteral("Only a piece of SECONDS from START seconds of the output (a third in when "
                       "not given), into --out; prints its path."),
        QStringLiteral("SECONDS[@START]"));
    const QCommandLineOption keepTree(
        QStringLiteral("keep-tree"),
        QStringLiteral("A folder's sub-folders are kept under the save folder."));
    const QCommandLineOption noSaved(
        QStringLiteral("no-saved-options"),
        QStringLiteral("Starts from the options' defaults instead of those the window saved."));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("One JSON object per entry instead of a line."));
    const QCommandLineOption root(
        QStringLiteral("root"),
        QStringLiteral("The folder the SOURCE files were found below (for --keep-tree)."),
        QStringLiteral("DIR"));
    shared.addTo(parser);
    parser.addOptions({keepTree, root, noSaved, json});
    // Only convert takes --beside-source and --delete-source, and only edit takes --single-pass,
    // --preset and --preview, so giving one to the other subcommand is a parse error.
    if (convertFlags)
        parser.addOptions({beside, deleteSource});
    else
        parser.addOptions({singlePass, preset, preview});
    const OptionLine::Job job = convertFlags ? OptionLine::Job::Convert : OptionLine::Job::Edit;
    // OptionLine adds the edit options this job knows; GivenIn later reads back the ones given.
    OptionLine::AddTo(parser, job);
    parser.addPositionalArgument(QStringLiteral("SOURCE"),
                                 QStringLiteral("Videos, folders of videos, stream addresses."),
                                 QStringLiteral("SOURCE..."));
    // The parser treats the first element as the program name, so "lanying-cli <command>" fills
    // that place and arguments holds only what follows the subcommand.
    if (!parser.parse(QStringList{QStringLiteral("lanying-cli ") + command} + arguments))
        return fail(parser.errorText());
    // --help is answered before any value is checked or any SOURCE is required.
    if (parser.isSet(shared.help)) {
        parsed.help = SharedOptions::HelpOf(
            parser, QStringLiteral("lanying-cli %1 [options] SOURCE...").arg(command));
        return parsed;
    }
    // Counts where outputs would go: --out given twice counts 2, and --out with --beside-source
    // counts 2 as well; either is refused.
    const qsizetype places =
        parser.values(shared.out).size() + (convertFlags && parser.isSet(beside) ? 1 : 0);
    if (places > 1)
        return fail(QStringLiteral("give --beside-source or --out once"));
    if (const QString problem =
            shared.read(parser, &parsed.format, &parsed.outFolder, &parsed.jobs, &parsed.existing);
        !problem.isEmpty())
        return fail(problem);
    parsed.noSavedOptions = parser.isSet(noSaved);
    parsed.givenOptions = OptionLine::GivenIn(parser, job);
    JsonLines() = JsonLines() || parser.isSet(json);
    parsed.besideSource = convertFlags && parser.isSet(beside);
    parsed.deleteSource = convertFlags && parser.isSet(deleteSource);
    if (!convertFlags) {
        parsed.singlePass = parser.isSet(singlePass);
        parsed.preset = parser.value(preset);
        // An empty name, as in "--preset=", is refused rather than falling back to the saved
        // options.
        if (parser.isSet(preset) && parsed.preset.isEmpty())
            return fail(QStringLiteral("--preset needs a name"));
        // For example "10@30" gives a 10-second piece from 30 s; "10" leaves previewStart at -1,
        // meaning not given, and the start check is skipped because no '@' was seen.
        if (parser.isSet(preview)) {
            const QString value = parser.value(preview);
            bool secondsOk = false;
            bool startOk = true;
            parsed.previewSeconds = value.section(u'@', 0, 0).toDouble(&secondsOk);
            if (value.contains(u'@'))
                parsed.previewStart = value.section(u'@', 1).toDouble(&startOk);
            // "nan", "inf" and the like read as numbers: only a real length and place count.
            if (!secondsOk || !startOk || !std::isfinite(parsed.previewSeconds) ||
                !std::isfinite(parsed.previewStart) || parsed.previewSeconds <= 0 ||
                (value.contains(u'@') && parsed.previewStart < 0))
                return fail(QStringLiteral("--preview needs SECONDS or SECONDS@START"));
        }
    }
    if (parser.isSet(root)) {
        parsed.root = QFileInfo(parser.value(root)).absoluteFilePath();
        // A tree kept below a folder that is not there would be kept below nothing.
        if (!QFileInfo(parsed.root).isDir())
            return fail(QStringLiteral("--root: %1 is not a folder").arg(parsed.root));
    }
    parsed.keepTree = parser.isSet(keepTree);
    parsed.sources = parser.positionalArguments();
    // This first check catches a command line with no positional argument at all; with
    // sourcesNeeded false, the options can be parsed without one.
    if (parsed.sources.isEmpty() && sourcesNeeded)
        return fail(QStringLiteral("no SOURCE given"));
    // scanRoots is kept index-aligned with sources: a stream address gets an empty root, each
    // video found in a folder gets that folder, and a plain file gets the --root value (empty when
    // none).
    QStringList sources;
    for (const QString& source : std::as_const(parsed.sources)) {
        // Anything with "://" is taken as a stream address and passed through without touching the
        // file system.
        if (source.contains(QStringLiteral("://"))) {
            sources << source;
            parsed.scanRoots << QString();
        } else if (QFileInfo(source).isDir()) {
            const QString root = QFileInfo(source).absoluteFilePath();
            for (const QString& video : ScanFolderForVideos(root)) {
                sources << video;
                parsed.scanRoots << root;
            }
        } else {
            sources << QFileInfo(source).absoluteFilePath();
            parsed.scanRoots << parsed.root;
        }
    }
    // A file given twice (by two names, or in a folder and by itself) is one entry: a second
    // entry would find it gone after --delete-source, or replace the first one's output.
    QSet<FileIdentity> files;
    QStringList roots;
    parsed.sources.clear();
    // roots is rebuilt alongside the kept sources so the two lists stay aligned after duplicates
    // are dropped; an identity that is not valid is never treated as a duplicate, so every such
    // source is kept.
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const FileIdentity file = FileIdentity::Of(sources[i]);
        if (file.isValid() && files.contains(file)) {
            QTextStream(stderr) << QStringLiteral("lanying-cli: %1 was given before (the same "
                                                  "file): it is done once\n")
                                       .arg(sources[i]);
            continue;
        }
        files.insert(file);
        parsed.sources << sources[i];
        roots << parsed.scanRoots.value(i);
    }
    parsed.scanRoots = roots;
    // Checked again after scanning: SOURCE folders holding no video leave the list empty even
    // though SOURCEs were given.
    if (parsed.sources.isEmpty() && sourcesNeeded)
        return fail(QStringLiteral("no video found in the SOURCE folders"));
    return parsed;
}

// What to do with outputs from before: as the command line says, else as the window saved it.
ExistingFiles ExistingOf(const QString& word)
{
    // A script replaces nothing unless it says so: runs side by side, or one after another
    // over same-named sources of two folders, would otherwise replace each other's outputs.
    return word.isEmpty() ? ExistingFiles::Rename : ExistingFilesFromWord(word);
}

// One token for the whole process, built on first use, so every job and tool of the command sees
// the same stop request.
const StopToken& CommandStop()
{
    static const StopToken stop;
    return stop;
}
