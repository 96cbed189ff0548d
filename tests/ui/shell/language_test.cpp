/*
 * Checks the English translation. lupdate is run over the sources to find texts with no English.
 * Windows are walked under the English translator to find Chinese characters, check that they fit
 * a 1366 × 728 area and that no label or button cuts its text. A final test checks that an English
 * window stores the same Chinese words a Chinese window reads back. InEnglish installs the
 * translation for its own lifetime, ShownTexts collects the shown texts, and CutTexts reports
 * widgets narrower than their text.
 */
#include "convert/convertpage.h"
#include "convert/m3u8window.h"
#include "edit/customcommandwindow.h"
#include "edit/editcontrols.h"
#include "edit/editpage.h"
#include "edit/framepreview.h"
#include "edit/regioneditors.h"
#include "settings/rundirectory.h"
#include "settings/settingkeys.h"
#include "settings/settingsfile.h"
#include "shell/mainwindow.h"
#include "shell/progressarea.h"
#include "shell/sourcelistview.h"
#include "support/testsupport.h"
#include "support/widgetsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QTreeWidget>

namespace {

// The Unicode blocks of CJK ideographs, CJK symbols and punctuation, and halfwidth/fullwidth
// forms, so a fullwidth colon such as the one in "友情提示：" counts as Chinese as well.
const QRegularExpression
    kChinese(QStringLiteral("[\\x{4e00}-\\x{9fff}\\x{3000}-\\x{303f}\\x{ff00}-\\x{ffef}]"));

// The English translation laid over the program while it lives.
class InEnglish
{
public:
    // The .qm file is read from the resources once, and m_loaded records whether that worked, so
    // install() fails cleanly on a file that could not be loaded.
    InEnglish() { m_loaded = m_english.load(QStringLiteral(":/i18n/lanying_en.qm")); }
    // The translator is removed when the object goes, so windows built after its scope speak
    // Chinese again; the store-and-read-back test relies on this.
    ~InEnglish() { QCoreApplication::removeTranslator(&m_english); }
    bool install() { return m_loaded && QCoreApplication::installTranslator(&m_english); }

private:
    QTranslator m_english;
    bool m_loaded = false;
};

// Every text the widgets below `root` show, with where it is.
QStringList ShownTexts(const QWidget* root)
{
    // Each entry reads "class objectName: text", and callers look only past the first colon, so
    // Chinese object names such as 选择夹1 are never taken for shown text.
    QStringList texts;
    const auto note = [&](const QObject* widget, const QString& text) {
        if (!text.isEmpty())
            texts << QStringLiteral("%1 %2: %3")
                         .arg(QString::fromLatin1(widget->metaObject()->className()),
                              widget->objectName(), text);
    };
    note(root, root->windowTitle());
    // findChildren walks every descendant, so skipping 语言 skips only that widget itself and not
    // anything inside it.
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        if (widget->objectName() == u"语言")
            continue; // in both languages on purpose
        // Only the first matching kind is read: a label, a button, a group's title, every tab's
        // text, every header column of a tree, or every item of a combo box, not just the current
        // one. Line edits and other widgets add nothing.
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            note(label, label->text());
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            note(button, button->text());
        else if (const auto* group = qobject_cast<const QGroupBox*>(widget))
            note(group, group->title());
        else if (const auto* tabs = qobject_cast<const QTabWidget*>(widget)) {
            for (int tab = 0; tab < tabs->count(); ++tab)
                note(tabs, tabs->tabText(tab));
        } else if (const auto* tree = qobject_cast<const QTreeWidget*>(widget)) {
            for (int column = 0; column < tree->columnCount(); ++column)
                note(tree, tree->headerItem()->text(column));
        } else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
            // A font's own name is the font's, whatever the interface speaks.
            if (combo->objectName() == EditControl::kSubtitleFont ||
                combo->objectName() == EditControl::kSubtitleFileFont)
                continue;
            for (int item = 0; item < combo->count(); ++item)
                note(combo, combo->itemText(item));
        }
    }
    return texts;
}

// Visible labels and buttons narrower than their text needs: their words are cut.
QStringList CutTexts(const QWidget* root)
{
    // isVisibleTo(root) leaves out the pages of tabs that are not current, so each tab has to be
    // shown before it is checked.
    QStringList cut;
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(root))
            continue;
        const auto* label = qobject_cast<const QLabel*>(widget);
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        // Wrapping labels are skipped because they break lines instead of needing their full
        // width; empty texts cannot be cut.
        if ((!label || label->wordWrap() || label->text().isEmpty()) &&
            (!button || button->text().isEmpty()))
            continue;
        // One pixel is allowed: a width of 100 with a hint of 101 passes, while a hint of 102 is
        // reported as "text name (100 of 102)".
        if (widget->sizeHint().width() > widget->width() + 1)
            cut << QStringLiteral("%1 %2 (%3 of %4)")
                       .arg(label ? label->text() : button->text(), widget->objectName())
                       .arg(widget->width())
                       .arg(widget->sizeHint().width());
    }
    return cut;
}

} // namespace

using LanguageTest = RunDirectoryFixture;

// Every text of the window has its English: the translation file is up to the sources (lupdate
// finds nothing new nor unfinished) and a walk of the window in English finds no Chinese.
TEST_F(LanguageTest, TheTranslationCoversTheSources)
{
    const QString lupdate = QStringLiteral(LANYING_LUPDATE);
    // The test is skipped where no lupdate is found at the configured path.
    if (!QFile::exists(lupdate))
        GTEST_SKIP() << "no lupdate here";
    // lupdate rewrites the file it is given, so it works on a copy in the run directory and the
    // source translation stays untouched.
    const QString copy = path("lanying_en.ts");
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(LANYING_SOURCE_DIR "/translations/lanying_en.ts"), copy));
    QProcess run;
    // -no-obsolete drops entries whose source text is gone, and -locations none keeps source
    // positions out of the file, so only new or unfinished texts can make the checks fail.
    run.start(lupdate,
              {QStringLiteral("-no-obsolete"), QStringLiteral("-locations"), QStringLiteral("none"),
               QStringLiteral(LANYING_SOURCE_DIR "/src"), QStringLiteral("-ts"), copy});
    ASSERT_TRUE(run.waitForFinished(120000));
    const QString said = QString::fromUtf8(run.readAllStandardOutput());
    // lupdate's summary reports how many source texts are new; "(0 new and" means every text in
    // the sources is already in the file.
    EXPECT_TRUE(said.contains(QStringLiteral("(0 new and"))) << said.toStdString();
    QFile updated(copy);
    ASSERT_TRUE(updated.open(QIODevice::ReadOnly));
    const QByteArray text = updated.readAll();
    EXPECT_FALSE(text.contains("type=\"unfinished\"")) << "a text without its English";
}

TEST_F(LanguageTest, TheWindowInEnglishShowsNoChinese)
{
    InEnglish english;
    // The translator must be installed before the window is built, because texts are translated
    // when the widgets set them.
    ASSERT_TRUE(english.install());
    MainWindow window;
    window.show();
    QStringList chinese;
    for (const QString& text : ShownTexts(&window)) {
        if (text.section(u':', 1).contains(kChinese))
            chinese << text;
    }
    EXPECT_TRUE(chinese.isEmpty()) << chinese.join(u'\n').toStdString();
    // It still fits the screen of 1366×768 under a panel, on every tab, and cuts no word.
    window.resize(1366, 728);
    for (int tab = 0; tab < window.tabs()->count(); ++tab) {
        window.tabs()->setCurrentIndex(tab);
        // Pending events are handled so the newly current tab is laid out before widths and size
        // hints are compared.
        QApplication::processEvents();
        SCOPED_TRACE(tab);
        const QStringList cut = CutTexts(&window);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
        // A window can shrink no further than the larger of its layout's minimum and its own
        // minimum size.
        const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
        EXPECT_LE(least.width(), 1366);
        EXPECT_LE(least.height(), 728);
    }
}

// The words stored by a window in English are the words a window in Chinese reads back: the
// settings keep the Chinese choices, the lists keep the Chinese status words.
TEST_F(LanguageTest, WhatAnEnglishWindowStoresAChineseOneReadsTheSame)
{
    {
        // The English window and its translator both end with this block, so what they stored is
        // read back below by a Chinese one.
        InEnglish english;
        ASSERT_TRUE(english.install());
        MainWindow window;
        auto* direction = window.findChild<QComboBox*>(EditControl::kSubtitleDirection);
        ASSERT_NE(direction, nullptr);
        direction->setCurrentIndex(1);
        EXPECT_EQ(direction->currentText(), "Rightwards");
        auto* orientation = window.findChild<QComboBox*>("输出方向");
        orientation->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, which is only sent for a user's choice, so it
        // is emitted here to make the page store the choice.
        emit orientation->activated(2);
        SourceListView* list = window.convertPage()->list();
        list->appendPaths({path("a.mp4")});
        // The list is given the Chinese status word and shows its English, "Done"; the check after
        // the block proves the Chinese word is what was saved.
        list->setCell(0, list->statusColumn(), "任务完成");
        EXPECT_EQ(list->topLevelItem(0)->text(list->statusColumn()), "Done");
        window.saveLists();
    }
    // Index 2 of 输出方向 is stored as 竖屏, read straight from the settings file.
    EXPECT_EQ(SettingsFile(SettingsPath())
                  .ReadSetting(SettingKeys::MergeSection, SettingKeys::MergeOrientation),
              "竖屏");
    MainWindow window;
    EXPECT_EQ(window.findChild<QComboBox*>(EditControl::kSubtitleDirection)->currentText(), "向右");
    EXPECT_EQ(window.findChild<QComboBox*>("输出方向")->currentText(), "竖屏");
    SourceListView* list = window.convertPage()->list();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(list->statusColumn()), "任务完成");
}

// The editors and the windows the edit and convert tabs open speak English too, and fit the
// screen with everything inside them.
TEST_F(LanguageTest, TheEditorsInEnglishShowNoChineseAndFitTheScreen)
{
    InEnglish english;
    ASSERT_TRUE(english.install());
    const QString clip = path("clip.mp4");
    ASSERT_TRUE(MakeClip(clip, 2));
    // An 80 × 40 red image gives the watermark editor a real logo file to show.
    QImage logo(QSize(80, 40), QImage::Format_ARGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(path("logo.png")));
    QWidget owner;
    QList<QLineEdit*> targets;
    // Four boxes holding "10" serve as the region editors' targets; the watermark editor takes
    // only the first two, plus the logo box.
    for (int i = 0; i < 4; ++i)
        targets << new QLineEdit(QStringLiteral("10"), &owner);
    QLineEdit logoBox(path("logo.png"), &owner);
    SettingsFile settings(path("data/config.ini"));
    SourceListView list(SourceListView::Kind::Convert);
    // All five windows exist at once and are destroyed together at the end of the test; the crop
    // editor is second, which the cast further down depends on.
    const std::unique_ptr<QWidget> windows[] = {
        std::make_unique<DelogoEditor>(targets, clip, settings),
        std::make_unique<CropEditor>(targets, clip, settings),
        std::make_unique<WatermarkEditor>(
            targets.mid(0, 2), &logoBox, [] {}, clip, settings),
        std::make_unique<CustomCommandWindow>(path("data/ffmpeg.txt")),
        std::make_unique<M3u8Window>(&list, nullptr),
    };
    for (const std::unique_ptr<QWidget>& window : windows) {
        SCOPED_TRACE(window->metaObject()->className());
        window->show();
        QStringList chinese;
        for (const QString& text : ShownTexts(window.get())) {
            if (text.section(u':', 1).contains(kChinese))
                chinese << text;
        }
        EXPECT_TRUE(chinese.isEmpty()) << chinese.join(u'\n').toStdString();
        const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
        EXPECT_LE(least.width(), 1366);
        EXPECT_LE(least.height(), 728);
        // A window laid out by hand keeps the size it gives itself.
        if (window->layout())
            window->resize(window->sizeHint().boundedTo(QSize(1366, 728)));
        EXPECT_LE(window->width(), 1366);
        EXPECT_LE(window->height(), 728);
        QApplication::processEvents();
        const QStringList cut = CutTexts(window.get());
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
        // Only visible direct children are checked, so that each of them lies wholly inside the
        // window's rectangle.
        for (const QWidget* child : window->findChildren<QWidget*>()) {
            if (!child->isVisible() || child->parentWidget() != window.get())
                continue;
            EXPECT_TRUE(window->rect().contains(child->geometry()))
                << child->metaObject()->className() << ' ' << child->objectName().toStdString();
        }
    }
    // The crop's handles are found by their own names, not by the words shown: a click and a
    // key on the area work in English.
    auto* crop = static_cast<CropEditor*>(windows[1].get());
    // The click has to wait until the frame is loaded and the editor is no longer busy.
    ASSERT_TRUE(WaitFor([&] { return !crop->surface()->frame().isNull() && !crop->busy(); }));
    QTest::mouseClick(crop->rectangle(), Qt::LeftButton, {}, QPoint(5, 5));
    // The handle is looked up by its object name, which is the same in both languages.
    ASSERT_NE(crop->handle("左上"), nullptr);
    EXPECT_TRUE(crop->handle("左上")->isVisible());
    QTest::keyClick(crop->rectangle(), Qt::Key_Right, Qt::ShiftModifier);
}
