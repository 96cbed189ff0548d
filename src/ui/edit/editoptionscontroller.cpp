/*
 * Connects the edit option panel's widgets, found by name under several root widgets, to an
 * EditOptions value that holds every option as a string. Most changes go through
 * ApplyEditOptionRules: readControls copies the widgets into m_options, the enabled states and the
 * start button's state are applied from it, the options are saved to the settings file, and
 * optionsChanged is emitted. RestoreEditOptions runs the other way: settings into m_options,
 * writeControls into the widgets, then the rules. The class also handles the file choosers, tips
 * on ticking and on focus, the two font lists and the availability of the hardware encoder
 * choices. The merge tab's title and transition choices are written to settings directly, outside
 * m_options.
 */
#include "editoptionscontroller.h"

#include "edit/editcontrols.h"
#include "editpage.h"
#include "picturesize.h"
#include "settings/settingkeys.h"
#include "settings/settingsfile.h"
#include "shell/choices.h"
#include "shell/colourbutton.h"
#include "shell/sourcelistview.h"
#include "text/textreverse.h"
#include "tool/textops.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStandardItemModel>
#include <QToolTip>

using namespace EditControl;

namespace {
// Made when asked: the translation is laid over the program after the statics.
QString Hint()
{
    return QCoreApplication::translate("EditOptionsController", "温馨提示：");
}

void ShowTipAtMouse(const QString& tip)
{
    // An empty tip shows nothing, so options that have no tip stay silent.
    if (!tip.isEmpty())
        QToolTip::showText(QCursor::pos(), tip);
}
} // namespace

template <typename T> T* EditOptionsController::control(const QString& name) const
{
    // Roots are searched in order and the first match wins. nullptr is returned when no root has
    // the name, and most callers dereference the result at once, so the names they pass must exist
    // under some root.
    for (QWidget* root : m_roots) {
        if (T* found = root->findChild<T*>(name))
            return found;
    }
    return nullptr;
}

namespace {
// The subtitle file box's "自动匹配" as the interface shows it.
QString AutoMatchShown()
{
    return QCoreApplication::translate("EditOptionsPanel", "自动匹配");
}
bool IsAutoMatch(const QString& text)
{
    // Both the stored token and the translated caption count as auto, so the box reads as auto in
    // whichever form it holds.
    return text == kSubtitleFileAuto || text == AutoMatchShown();
}
} // namespace

EditOptionsController::EditOptionsController(QWidget* dialogParent, QList<QWidget*> roots,
                                             EditPage* page, SettingsFile& settings,
                                             const QString& subtitleFontName)
    : QObject(dialogParent), m_root(dialogParent), m_roots(std::move(roots)), m_page(page),
      m_settings(settings), m_subtitleFontName(subtitleFontName)
{
    // Seeding the font name means the option holds it even before the font list is filled, since
    // readControls leaves an empty, non-editable combo's value alone.
    m_options.setValue(kSubtitleFont, subtitleFontName);

    for (const EditOptions::OptionBox& box : EditOptions::OptionBoxes()) {
        // Only option boxes that exist get a handler, and the name is copied so the lambda owns
        // it.
        if (auto* check = control<QCheckBox>(box.box)) {
            const QString name = box.box;
            connect(check, &QCheckBox::clicked, this, [this, name] { optionClicked(name); });
        }
    }
    for (const QString& name : {kBackgroundPlace, kCompressMode, kOutputCodec, kOutputQuality}) {
        // activated fires only on user picks, not when writeControls sets the index, so restoring
        // does not start a rules pass from here.
        connect(control<QComboBox>(name), &QComboBox::activated, this,
                &EditOptionsController::ApplyEditOptionRules);
    }
    connect(control<QRadioButton>(kCustomAfterButton), &QRadioButton::clicked, this,
            [](bool ticked) {
                if (ticked)
                    ShowTipAtMouse(EditOptions::TipOf(kCustomAfterButton));
            });
    control<QLineEdit>(kFrameRate)->installEventFilter(this);

    // The merge tab's title and transition choices are written by their own clicks.
    const auto writeMerge = [this](const QString& key, const QString& value) {
        m_settings.WriteSetting(SettingKeys::EditSection, key, value);
    };
    connect(control<QRadioButton>(kMergeTitleFromFirstButton), &QRadioButton::clicked, this,
            [writeMerge] { writeMerge(SettingKeys::MergeTitle, QStringLiteral("a")); });
    connect(control<QRadioButton>(kMergeTitleFromSecondButton), &QRadioButton::clicked, this,
            [writeMerge] { writeMerge(SettingKeys::MergeTitle, QStringLiteral("b")); });
    auto* transitions = control<QComboBox>(kMergeTransition);
    connect(control<QCheckBox>(kMergeTransitionBox), &QCheckBox::clicked, this,
            [this, writeMerge, transitions](bool ticked) {
                writeMerge(SettingKeys::MergeTransition,
                           ticked ? QStringLiteral("a") : QStringLiteral("b"));
                writeMerge(SettingKeys::MergeTransitionIndex,
                           QString::number(transitions->currentIndex()));
                ApplyEditOptionRules();
            });
    connect(transitions, &QComboBox::activated, this, [writeMerge](int index) {
        writeMerge(SettingKeys::MergeTransitionIndex, QString::number(index));
    });

    const QList<std::pair<QString, QString>> choosers{
        {kAudioFileButton, kAudioFile},
        {kWatermarkFileButton, kWatermarkFile},
        {kTopPictureButton, kTopPicture},
        {kBottomPictureButton, kBottomPicture},
        {kBackgroundPictureButton, kBackgroundPicture}};
    // Only the audio button passes audio as true, which selects the audio folder and filter. The
    // four picture buttons share the picture folder.
    for (const auto& [button, box] : choosers) {
        const bool audio = button == kAudioFileButton;
        const QString pathBox = box;
        connect(control<QPushButton>(button), &QPushButton::clicked, this,
                [this, pathBox, audio] { chooseFile(pathBox, audio); });
    }
    connect(control<QPushButton>(kSubtitleFileButton), &QPushButton::clicked, this, [this] {
        auto* box = control<QLineEdit>(kSubtitleFileSource);
        // When the box holds auto, the dialog opens in the picture folder; otherwise it opens in
        // the folder of the current path.
        const QString start = IsAutoMatch(box->text()) ? m_pictureFolder : FolderOf(box->text());
        const QString chosen = QFileDialog::getOpenFileName(
            m_root, QString(), start,
            QCoreApplication::translate("EditOptionsController",
                                        "字幕文件 (*.srt *.ass *.ssa *.vtt)"));
        if (!chosen.isEmpty())
            box->setText(chosen);
        // The rules run even when the dialog is cancelled.
        ApplyEditOptionRules(); // the rows say which file they take
    });
    connect(control<QPushButton>(kSubtitleFileAutoButton), &QPushButton::clicked, this, [this] {
        // The translated caption is stored in the box; readControls turns it back into the stored
        // token.
        control<QLineEdit>(kSubtitleFileSource)->setText(AutoMatchShown());
        ApplyEditOptionRules();
    });
    connect(control<QLineEdit>(kSubtitleFileSource), &QLineEdit::editingFinished, this,
            &EditOptionsController::ApplyEditOptionRules);
    connect(control<QPushButton>(kReverseTextButton), &QPushButton::clicked, this, [this] {
        auto* text = control<QLineEdit>(kSubtitleText);
        text->setText(ReverseText(text->text()));
    });
}

void EditOptionsController::setFonts(const QList<FontEntry>& fonts)
{
    auto* list = control<QComboBox>(kSubtitleFont);
    list->clear();
    m_fonts = fonts;
    for (const FontEntry& font : fonts)
        list->addItem(font.item);
    // FontSelection picks the index of the remembered name within the new list.
    list->setCurrentIndex(FontSelection(fonts, m_subtitleFontName));
    // The subtitle files' font is stored with the other options.
    auto* fileFonts = control<QComboBox>(kSubtitleFileFont);
    // The file font is read from m_options, so it is whatever the last restore or read put there.
    const QString fileFont = m_options.value(kSubtitleFileFont);
    fileFonts->clear();
    for (const FontEntry& font : fonts)
        fileFonts->addItem(font.item);
    int chosen = FontSelection(fonts, fileFont);
    // An exact match on item text or face name overrides FontSelection's pick. The loop keeps
    // going, so when items 2 and 5 both match, 5 is selected.
    for (int i = 0; i < fonts.size(); ++i) {
        if (fonts[i].item == fileFont || fonts[i].faceName == fileFont)
            chosen = i;
    }
    fileFonts->setCurrentIndex(chosen);
}

FontEntry EditOptionsController::selectedFont() const
{
    // QList::value returns a default entry for an index out of range, including -1 from an empty
    // list.
    return m_fonts.value(control<QComboBox>(kSubtitleFont)->currentIndex());
}

void EditOptionsController::readControls()
{
    // Each table entry is dispatched on its widget's type. A name that is not found gives nullptr,
    // which every qobject_cast rejects, so that option keeps its previous value.
    for (const EditOptions::SavedControl& saved : EditOptions::SavedControls()) {
        const QString& name = saved.control;
        QWidget* widget = control<QWidget>(name);
        if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            m_options.setValue(name, box->isChecked() ? "y" : "n");
        } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
            m_options.setValue(name, radio->isChecked() ? "y" : "n");
            // A radio's partner button is stored beside it, so both states of the pair are saved.
            if (!saved.otherControl.isEmpty()) {
                m_options.setValue(saved.otherControl,
                                   control<QRadioButton>(saved.otherControl)->isChecked() ? "y"
                                                                                          : "n");
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            // "自动匹配" is stored as such, whatever language the box shows it in.
            m_options.setValue(name, name == kSubtitleFileSource && IsAutoMatch(edit->text())
                                         ? kSubtitleFileAuto
                                         : edit->text());
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            // Index kinds store the position. Word kinds are read only when the list has items or
            // can be typed into, so an empty, fixed font list keeps the saved font.
            if (saved.kind == EditOptions::Kind::Index)
                m_options.setValue(name, QString::number(combo->currentIndex()));
            else if (combo->count() > 0 || combo->isEditable())
                m_options.setValue(name,
                                   ChosenWord(combo)); // an unloaded font list keeps the saved font
        } else if (auto* colour = qobject_cast<ColourButton*>(widget)) {
            m_options.setValue(name, QString::number(colour->colourValue()));
        } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
            m_options.setValue(name, QString::number(slider->value()));
        }
    }
}

void EditOptionsController::writeControls()
{
    for (const EditOptions::SavedControl& saved : EditOptions::SavedControls()) {
        const QString& name = saved.control;
        const QString value = m_options.value(name);
        QWidget* widget = control<QWidget>(name);
        if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            // Any value other than "y" leaves the box unticked.
            box->setChecked(value == u"y");
        } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
            radio->setChecked(value == u"y");
            if (!saved.otherControl.isEmpty())
                control<QRadioButton>(saved.otherControl)
                    ->setChecked(m_options.isTicked(saved.otherControl));
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            // The stored auto token is shown as the translated caption.
            edit->setText(name == kSubtitleFileSource && value == kSubtitleFileAuto
                              ? AutoMatchShown()
                              : value);
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            // A value that is not a number converts to 0, which selects the first item.
            if (saved.kind == EditOptions::Kind::Index)
                combo->setCurrentIndex(value.toInt());
            else if (combo->isEditable())
                combo->setCurrentText(value);
            else
                ChooseWord(combo, value);
        } else if (auto* colour = qobject_cast<ColourButton*>(widget)) {
            colour->setColourValue(value.toLongLong());
        } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
            slider->setValue(value.toInt());
        }
    }
}

void EditOptionsController::RestoreEditOptions()
{
    // The rules then read the widgets back and save, so the stored options become what the
    // controls actually hold.
    m_options.Restore(m_settings);
    writeControls();
    ApplyEditOptionRules();
}

void EditOptionsController::ApplyEditOptionRules()
{
    // The controls are read first, so the enabled states come from the current widget values.
    readControls();
    const QHash<QString, bool> enabled = m_options.EnabledStates();
    for (auto it = enabled.constBegin(); it != enabled.constEnd(); ++it) {
        // Names not found under any root are skipped.
        if (QWidget* widget = control<QWidget>(it.key()))
            widget->setEnabled(it.value());
    }
    // The start button's state depends on the number of items in the page's list as well as the
    // options.
    m_page->startButton()->setEnabled(m_options.StartEnabled(m_page->list()->topLevelItemCount()));
    m_options.Save(m_settings);
    emit optionsChanged();
}

void EditOptionsController::SaveEditOptions()
{
    readControls();
    m_options.Save(m_settings);
}

void EditOptionsController::UpdateEditCount()
{
    m_page->countLabel()->setText(
        QCoreApplication::translate("EditOptionsController", "共 %1 个视频")
            .arg(m_page->list()->topLevelItemCount()));
    // The label is updated first; the rules then run because the start button depends on the
    // count.
    ApplyEditOptionRules();
}

void EditOptionsController::optionClicked(const QString& box)
{
    const bool ticked = control<QCheckBox>(box)->isChecked();
    // Turning right and turning left exclude each other. setChecked does not emit clicked, so
    // unticking the other box does not re-enter this method.
    if (ticked && box == kTurnRightBox)
        control<QCheckBox>(kTurnLeftBox)->setChecked(false);
    if (ticked && box == kTurnLeftBox)
        control<QCheckBox>(kTurnRightBox)->setChecked(false);
    if (ticked)
        ShowTipAtMouse(EditOptions::TipOf(box));
    ApplyEditOptionRules();
}

void EditOptionsController::chooseFile(const QString& pathBox, bool audio)
{
    auto* box = control<QLineEdit>(pathBox);
    // folder is a reference to the member, so the updates below persist for the next dialog.
    QString& folder = audio ? m_audioFolder : m_pictureFolder;
    // A path already in the box moves the start folder to that path's folder.
    if (!box->text().isEmpty())
        folder = FolderOf(box->text());
    const QString filter =
        audio ? QCoreApplication::translate("EditOptionsController",
                                            "音频文件 (*.mp3 *.wav *.m4a *.aac *.flac *.ogg "
                                            "*.opus *.wma *.ape *.ac3 *.amr *.mka)")
              : QCoreApplication::translate("EditOptionsController",
                                            "图片文件 (*.jpg *.gif *.png *.jpeg)");
    const QString chosen = QFileDialog::getOpenFileName(m_root, QString(), folder, filter);
    if (!chosen.isEmpty()) {
        box->setText(chosen);
        folder = FolderOf(chosen);
    }
    // Choosing a file only saves; the enabled states are not recomputed here.
    SaveEditOptions();
}

void EditOptionsController::setHardwareEncoders(const QList<HardwareEncoder>& encoders)
{
    auto* codecs = control<QComboBox>(kOutputCodec);
    auto* model = qobject_cast<QStandardItemModel*>(codecs->model());
    const QStringList items = EditOptions::ChoiceItems(kOutputCodec);
    // The first pass covers H.264 and the second H.265, matching encoders whose names start with
    // "h264" or "hevc". For example, with two h264 encoders of which one works, the H.264 item is
    // enabled with an empty tooltip.
    for (const bool h265 : {false, true}) {
        QStringList reasons;
        bool works = false;
        for (const HardwareEncoder& encoder : encoders) {
            if (encoder.name.startsWith(h265 ? QStringLiteral("hevc") : QStringLiteral("h264"))) {
                works = works || encoder.works;
                reasons << encoder.label +
                               QCoreApplication::translate("EditOptionsController", "：") +
                               encoder.reason;
            }
        }
        // The item is found by its text in the choice table. A missing text gives -1, and a model
        // that is not a QStandardItemModel gives null; both leave item null, and that pass is
        // skipped.
        const int index = static_cast<int>(items.indexOf(h265 ? QStringLiteral("H.265（硬件）")
                                                              : QStringLiteral("H.264（硬件）")));
        QStandardItem* item = model ? model->item(index) : nullptr;
        if (!item)
            continue;
        item->setEnabled(works);
        // The tooltip lists every matched encoder as label and reason; it is shown only when none
        // works.
        item->setToolTip(
            works ? QString()
                  : QCoreApplication::translate("EditOptionsController",
                                                "本机没有可用的硬件编码器：") +
                        reasons.join(QCoreApplication::translate("EditOptionsController", "；")));
    }
}

bool EditOptionsController::checkWatermarkPicture()
{
    const QString path = control<QLineEdit>(kWatermarkFile)->text();
    // An empty path, or one that is not a regular file, stops with a message before the file is
    // read.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        QMessageBox::information(
            m_root, Hint(),
            QCoreApplication::translate("EditOptionsController", "请先选择一张水印图片！"));
        return false;
    }
    QFile file(path);
    // A file that cannot be opened reads as empty bytes and goes through the same size check.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // Both the width and the height must be positive for the picture to be accepted.
    if (PictureWidthOf(bytes) <= 0 || PictureHeightOf(bytes) <= 0) {
        QMessageBox::information(
            m_root, Hint(),
            QCoreApplication::translate("EditOptionsController", "请重新选择一张有效的图片。"));
        return false;
    }
    return true;
}

bool EditOptionsController::eventFilter(QObject* watched, QEvent* event)
{
    // The tip is looked up by the watched object's name. Only the frame rate box installs this
    // filter here.
    if (event->type() == QEvent::FocusIn)
        ShowTipAtMouse(EditOptions::TipOf(watched->objectName()));
    return QObject::eventFilter(watched, event);
}
