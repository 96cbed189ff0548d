#pragma once

#include "editentry.h"
#include "editoptions.h"
#include "text/fontcatalogue.h"
#include "tool/outputcheck.h"
#include "tool/toolcommand.h"
#include "tool/toolrunner.h"

#include <QSize>
#include <QString>

// What a pass of the edit may ask of the job that runs it, and nothing more: its options, its
// work files, and the guarded runs that keep a failure for the entry's log. The passes are
// written and tested against this, not against the job's whole driver.
class PassContext
{
public:
    virtual ~PassContext() = default;

    // The hand-off every pass obeys: it reads the current slot and writes the other one, which
    // becomes current only when its output counts. False, with the failure kept, otherwise.
    virtual bool GuardedPass(EditEntry& entry, const ToolCommand& command,
                             const OutputExpectation& expected) = 0;
    virtual bool GuardedPass(EditEntry& entry, const ToolCommand& command) = 0;
    // The same, with a second command tried when the first one's failure is one it could mend.
    virtual bool FallbackPass(EditEntry& entry, const ToolCommand& primary,
                              const ToolCommand& fallback, const OutputExpectation& expected) = 0;
    virtual bool FallbackPass(EditEntry& entry, const ToolCommand& primary,
                              const ToolCommand& fallback) = 0;
    // Runs one command into a path and judges its output; the failure is kept.
    virtual bool RunChecked(const ToolCommand& command, const QString& output,
                            const OutputExpectation& expected,
                            const ProgressCallback& progress = {}) = 0;
    // What a pass that keeps the length and the streams must give.
    static OutputExpectation Keeping(const EditEntry& entry);
    // A command with the entry's input and output and the options put in.
    virtual ToolCommand Pass(const EditEntry& entry, const QString& pattern) const = 0;
    // A pass that fails before any run: its reason.
    virtual void FailWith(OutputFault fault, const QString& reason) = 0;
    // Something the entry's log should say, though the entry goes on.
    virtual void Note(const QString& note) = 0;

    virtual const EditOptions& options() const = 0;
    virtual const QString& workFolder() const = 0;
    // The font chosen for the scrolling text (the fixed title takes it too).
    virtual const FontEntry& subtitleFont() const = 0;
    // <run dir>/data/ffmpeg.txt: the user's own lines.
    virtual const QString& customCommandsFile() const = 0;
    // For a piece of a longer video (a preview): where the piece's first picture falls in the
    // whole output, and the whole picture's length before the speed change (0: whole videos).
    virtual double outputOffset() const = 0;
    virtual double wholePictureSeconds() const = 0;

    // Writes the entry's subtitle lines, timed to the edited video, as a script for a picture of
    // this size; false, with the failure kept, when it cannot.
    virtual bool writeSubtitleScript(const EditEntry& entry, QSize picture,
                                     const QString& path) = 0;
    virtual QString subtitleScriptPath(const EditEntry& entry) const = 0;
    virtual QString subtitleFontsFolder() const = 0;
    // Where the fixed title's text is written for the tool, and the writing (false, with the
    // failure kept, when it cannot).
    virtual QString fixedTextFile(const EditEntry& entry) const = 0;
    virtual bool writeFixedText(const QString& path) = 0;
    // Writes a file of the work folder for the tool (a text, a subtitle script); false, with the
    // failure kept ("无法写入{what}：{path}"), when it cannot.
    virtual bool WriteWorkFile(const QString& path, const QString& text, const QString& what) = 0;
    // The pixel size of a picture file, as the tool reads it; empty when it cannot.
    virtual QSize PictureSizeOf(const QString& path) = 0;
    // The logo's pixel size, read once per run; empty when it cannot be read.
    virtual QSize WatermarkSize() = 0;
};
