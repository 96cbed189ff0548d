#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class SettingsFile;

// The option panel of the edit tab as a model: every control's state keyed by its form name.
// Check boxes and radio buttons hold "y"/"n", edit boxes their text, drop-downs the chosen
// item's text (the transition list its index), the colour picker the colour as the decimal
// number the settings file keeps (0x00BBGGRR), the slider its position.
class EditOptions
{
public:
    enum class Kind { Check, Text, Choice, EditableChoice, Colour, Slider, RadioPair, Index };

    // One option of the panel, as the settings file, the option sets, the panel and the command
    // line all know it; in the order of the restore.
    struct SavedControl
    {
        QString key;
        QString control;
        QString defaultValue;
        Kind kind;
        QString otherControl = {}; // the second radio button of a pair ("a" ticks the first)
        // The command-line option that sets it ("speed" for --speed); controls of one name
        // take one value each, "A,B,…" in the order of `part`.
        QString option = {};
        QString turnsOn = {}; // the box the option ticks (a flag ticks its own box)
        int part = 0;
        QString valueName = {}; // what the value is, in the help: "SECONDS", "FILE", …
        QString label = {};     // what the window calls it
        QString help = {};      // what it does, for the command line's help
        // The command line's words for the items of a list, item for item (the items
        // themselves are taken too).
        QStringList words = {};
        bool everyJob = false; // also an option of convert and merge (how the tool runs)
        // The list item the option chooses besides its value ("--crf" chooses "恒定质量").
        QString selects = {};
        QString selectsItem = {};
        bool convertToo = false; // also an option of convert (how outputs are encoded)
    };

    // One option check box: what ticking it enables and the tip shown when it is ticked.
    struct OptionBox
    {
        QString box;
        QString caption;
        QStringList enables;
        QString tip;
    };

    static const QList<SavedControl>& SavedControls();
    // The options that count for the start button, in panel order, then the two global ones.
    static const QList<OptionBox>& OptionBoxes();
    static QStringList StartOptionBoxes();
    static QStringList ChoiceItems(const QString& control);
    // A stored word of the options (a choice, a transition's name, a check's caption or
    // message) as the interface shows it; the word itself where it has no translation.
    static QString ShownWord(const QString& word);
    static QString TipOf(const QString& control);
    // A list whose items are the machine's fonts: any stored name is kept (checked where the
    // job runs).
    static bool FreeChoice(const QString& control);

    EditOptions(); // the form's initial values

    QString value(const QString& control) const { return m_values.value(control); }
    void setValue(const QString& control, const QString& value) { m_values[control] = value; }
    bool isTicked(const QString& control) const { return m_values.value(control) == u"y"; }
    // The number a box holds, a "%" after it left out; 0 for a text that is no number (typed
    // values were checked at the start).
    double number(const QString& control) const;
    // Ticks or clears a box; "顺时90度" and "逆时90度" clear each other.
    void setTicked(const QString& control, bool ticked);

    // Puts every saved option back; the subtitle font is left alone (read at start-up).
    void Restore(const SettingsFile& settings);
    // The stored values that Restore would not take as they are but replace by a default (a
    // choice the window's list does not hold, a box that is neither ticked nor not), each as
    // "key=value (allowed: …)"; a file written by the window has none.
    static QStringList UnusableValues(const SettingsFile& settings);
    // Writes every option of the set with one rewrite of the file; the merge tab's title and
    // transition choices are written only by their own clicks.
    void Save(SettingsFile& settings) const;

    // The enabled state of every value control, as the ticked boxes say.
    QHash<QString, bool> EnabledStates() const;
    QString GlobalToolOptions() const;
    bool StartEnabled(int editListRows) const;
    // The captions of the ticked options, in panel order.
    QStringList TickedCaptions() const;

    // Mends what a job would otherwise trip over: a font size below 1 becomes 35.
    void MendForStart();
    // The checks made before a job starts (after the mends): the message of the first that
    // fails, or empty; `focusControl` gets the control to correct. Every file a ticked option
    // needs must be there, and typed numbers must be numbers.
    QString StartProblem(QString* focusControl = nullptr) const;
    // The output group's values that count, each a number in its range (the conversion checks
    // these alone): the message of the first that is not, or empty.
    QString OutputProblem(QString* focusControl = nullptr) const;

private:
    QHash<QString, QString> m_values;
};

// Whether the target format can hold the picture the options encode: FLV and WMV hold no H.265
// (the file would read done and play nowhere). Empty when it can, else why not.
QString ContainerCodecProblem(const EditOptions& options, const QString& targetFormat);
