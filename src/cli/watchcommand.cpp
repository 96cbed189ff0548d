// lanying-cli watch: convert or edit every complete video below some folders, now and as they
// come.
#include "clicommon.h"
#include "commands.h"
#include "edit/optionline.h"

#include "settings/rundirectory.h"
#include "tool/fileops.h"
#include "tool/toolrunner.h"
#include "tool/workspace.h"
#include "watch/folderwatch.h"
#include "watch/watchpolicy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <memory>

int WatchCommand(const QStringList& given)
{
    QStringList arguments = given;
    if (arguments.value(0) == u"--help" || arguments.value(0) == u"-h") {
        QTextStream(stdout) << QStringLiteral(
            "Usage: lanying-cli watch convert|edit [options] --out DIR [--settle SECONDS]\n"
            "                         [--then keep|delete|move DIR] FOLDER...\n"
            "Converts or edits every complete video below the folders, and every one that comes\n"
            "later, once; ends on Ctrl-C. lanying-cli watch convert --help and lanying-cli watch\n"
            "edit --help list the options.\n");
        return 0;
    }
    if (arguments.isEmpty() || (arguments.first() != u"convert" && arguments.first() != u"edit"))
        return UsageError(QStringLiteral("watch needs convert or edit"));
    const QString job = arguments.takeFirst();
    const bool convert = job == u"convert";
    int settle = 5;
    QString then = QStringLiteral("keep");
    QString moveTo;
    QString out;
    QStringList jobArguments;
    QStringList folders;
    // The options of the job that take a value, so that the value is not taken for a folder.
    QStringList valued{"--format", "--out", "--jobs", "--existing", "--preset"};
    for (const OptionLine::Option& option :
         OptionLine::Options(convert ? OptionLine::Job::Convert : OptionLine::Job::Edit)) {
        if (!option.parts.isEmpty())
            valued << QStringLiteral("--") + option.name;
    }
    while (!arguments.isEmpty()) {
        QString argument = arguments.takeFirst();
        // "--name=value" is "--name value".
        if (argument.startsWith(u"--") && argument.contains(u'=')) {
            arguments.prepend(argument.section(u'=', 1));
            argument = argument.section(u'=', 0, 0);
        }
        if (argument == u"--settle") {
            bool ok = false;
            settle = arguments.isEmpty() ? -1 : arguments.takeFirst().toInt(&ok);
            if (!ok || settle < 0)
                return UsageError(QStringLiteral("--settle needs a number of seconds"));
        } else if (argument == u"--then") {
            then = arguments.isEmpty() ? QString() : arguments.takeFirst();
            if (then == u"move")
                moveTo = arguments.isEmpty() ? QString() : arguments.takeFirst();
            if ((then != u"keep" && then != u"delete" && then != u"move") ||
                (then == u"move" && (moveTo.isEmpty() || moveTo.startsWith(u"--"))))
                return UsageError(QStringLiteral("--then needs keep, delete or move DIR"));
            moveTo = moveTo.isEmpty() ? QString() : QFileInfo(moveTo).absoluteFilePath();
        } else if (argument == u"--root" || argument == u"--preview" ||
                   argument == u"--beside-source" || argument == u"--delete-source") {
            return UsageError(argument +
                              QStringLiteral(" is not for watch (see --then and --out)"));
        } else if (valued.contains(argument)) {
            const QString value = arguments.isEmpty() ? QString() : arguments.takeFirst();
            jobArguments << argument << value;
            if (argument == u"--out")
                out = QFileInfo(value).absoluteFilePath();
        } else if (argument == u"-h" || argument == u"--help") {
            jobArguments << QStringLiteral("--help");
        } else if (argument.startsWith(u"--")) {
            jobArguments << argument;
        } else if (QFileInfo(argument).isDir()) {
            folders << QDir::cleanPath(QFileInfo(argument).absoluteFilePath());
        } else {
            return UsageError(argument + QStringLiteral(" is not a folder"));
        }
    }
    // The journal knows which outputs the watch made from which file: those it may replace
    // (a file that grew on is done again into its own output); any other keeps its name.
    if (!jobArguments.contains(QStringLiteral("--existing")))
        jobArguments << QStringLiteral("--existing") << QStringLiteral("overwrite");
    const auto command = convert ? &ConvertCommand : &EditCommand;
    if (jobArguments.contains(QStringLiteral("--help"))) {
        QTextStream(stdout) << QStringLiteral(
                                   "lanying-cli watch %1 [options] --out DIR [--settle SECONDS] "
                                   "[--then keep|delete|move DIR] FOLDER...\n\n"
                                   "  --settle SECONDS   how long a file must stay unchanged (and "
                                   "closed by every writer) before it is taken (default 5)\n"
                                   "  --then WHAT        what becomes of a source after a checked "
                                   "result: keep (default), delete, move DIR\n\n"
                                   "The options of %1 (--out is required):\n")
                                   .arg(job);
        return command({QStringLiteral("--help")}, nullptr);
    }
    if (folders.isEmpty())
        return UsageError(QStringLiteral("watch needs a FOLDER"));
    // The outputs must not come back as sources: they go to a folder given here, which is
    // never watched even when it lies below a watched one.
    if (out.isEmpty())
        return UsageError(QStringLiteral("watch needs --out DIR"));
    // Neither the outputs nor the moved sources may land where they would be looked at again
    // as sources, nor take the watched folder in.
    const auto holds = [](const QString& outer, const QString& inner) {
        const QString place = ResolvedPath(outer);
        const QString below = ResolvedPath(inner);
        return place == below || place == u"/" || below.startsWith(place + u'/');
    };
    for (const QString& folder : std::as_const(folders)) {
        if (holds(out, folder))
            return UsageError(QStringLiteral("--out %1 is the watched folder %2 or holds it: the "
                                             "new files would be taken as sources")
                                  .arg(out, folder));
        if (!moveTo.isEmpty() && holds(moveTo, folder))
            return UsageError(QStringLiteral("--then move %1 is the watched folder %2 or holds it")
                                  .arg(moveTo, folder));
    }
    // Every option is read and checked once, before any file is taken: a watch that cannot
    // run says so now, not at every file.
    WatchHooks check;
    check.checkOnly = true;
    if (const int checked = command(jobArguments, &check); checked != 0)
        return checked;

    TimeStampLines() = true;
    FolderWatch::Settings settings;
    settings.folders = folders;
    settings.journalFolder = RunDirectory() + QStringLiteral("/data/watch");
    settings.settleSeconds = settle;
    settings.skipFolders << out;
    if (!moveTo.isEmpty())
        settings.skipFolders << moveTo;
    settings.opens = [](const QString& path) {
        return FolderWatch::OpensAsVideo(path, CommandStop());
    };
    settings.end = CommandStop();
    const auto say = [](const QString& text) {
        QTextStream(stderr) << "lanying-cli: " << text << '\n';
    };
    settings.note = say;
    settings.broken = [say](const QString& reason) {
        say(reason);
        // The entry in work ends; no other is taken without a record of it.
        CommandStop().requestStop();
        QCoreApplication::exit(1);
    };
    FolderWatch* watchRef = nullptr;
    std::unique_ptr<WatchPolicy> policy;
    WatchHooks hooks;
    // Only an output this watch made from the same file is replaced (or kept, with "skip"); a
    // same-named video from another folder, or another video that came under the name, gets a
    // name of its own.
    hooks.ownsOutput = [&policy](const QString& source, const QString& output) {
        return policy->ownsOutput(source, output);
    };
    hooks.finished = [&policy](const EntryResult& result) { return policy->entryFinished(result); };
    settings.run = [&](const QStringList& files) {
        // A run per watched folder, so that --keep-tree knows where the tree starts.
        QMap<QString, QStringList> byRoot;
        for (const QString& file : files)
            byRoot[watchRef->rootOf(file)] << file;
        for (auto it = byRoot.cbegin(); it != byRoot.cend() && !CommandStop().endRequested();
             ++it) {
            const QStringList line =
                jobArguments +
                QStringList{QStringLiteral("--root"), it.key(), QStringLiteral("--")} + it.value();
            command(line, &hooks);
        }
    };
    FolderWatch watch(settings);
    watchRef = &watch;
    policy = std::make_unique<WatchPolicy>(watch,
                                           then == u"delete" ? WatchPolicy::Then::Delete
                                           : then == u"move" ? WatchPolicy::Then::Move
                                                             : WatchPolicy::Then::Keep,
                                           moveTo);
    policy->note = say;
    if (const QString taken = watch.claimFolders(); !taken.isEmpty())
        return UsageError(taken);
    QTextStream(stderr) << QStringLiteral("lanying-cli: 正在监视：")
                        << folders.join(QStringLiteral("、")) << '\n';
    // A signal ends the watch between looks (a running job ends its tool itself).
    QTimer ending;
    QObject::connect(&ending, &QTimer::timeout, [] {
        if (CommandStop().endRequested())
            QCoreApplication::exit(130);
    });
    ending.start(200);
    QMetaObject::invokeMethod(&watch, &FolderWatch::look, Qt::QueuedConnection);
    const int status = QCoreApplication::exec();
    if (!watch.brokenReason().isEmpty())
        return 1;
    return CommandStop().endRequested() ? 130 : status;
}
