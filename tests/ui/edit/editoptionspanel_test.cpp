#include "edit/editoptionscontroller.h"
#include "edit/editpage.h"
#include "settings/settingkeys.h"
#include "shell/mainwindow.h"
#include "shell/sourcelistview.h"
#include "support/testsupport.h"
#include "tool/toolrunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

class EditPanelTest : public RunDirectoryFixture
{
protected:
    QString stored(MainWindow& window, const QString& key)
    {
        return window.settings().ReadSetting(SettingKeys::EditSection, key, "<none>");
    }
};

TEST_F(EditPanelTest, TickSavesTheSectionAndEnablesStartWithAnEntry)
{
    MainWindow window;
    // A new window writes every key of the section on its first start, so x14 is already "n"
    // before any click.
    EXPECT_EQ(stored(window, "x14"), "n") << "the first start writes the whole section";
    EXPECT_EQ(stored(window, "h1"), "10");
    QPushButton* start = window.findChild<QPushButton*>("超级按钮37");
    auto* sharpen = window.findChild<QCheckBox*>("选择框14");
    sharpen->click();
    EXPECT_EQ(stored(window, "x14"), "y");
    EXPECT_FALSE(start->isEnabled()) << "no entry yet";
    window.editPage()->list()->appendPaths({"/v/a.mp4"});
    // After the append, UpdateEditCount is called so that the count label and the start button are
    // refreshed.
    window.editOptions()->UpdateEditCount();
    EXPECT_TRUE(start->isEnabled());
    EXPECT_EQ(window.findChild<QLabel*>("透明标签35")->text(), "共 1 个视频");
    sharpen->click();
    EXPECT_FALSE(start->isEnabled());
    EXPECT_EQ(stored(window, "x14"), "n");
}

TEST_F(EditPanelTest, ExclusionsAndDependentControls)
{
    MainWindow window;
    auto* clockwise = window.findChild<QCheckBox*>("选择框8");
    auto* counter = window.findChild<QCheckBox*>("选择框9");
    // Ticking the second box after the first unticks the first one, and the unticked box is stored
    // as "n".
    counter->click();
    clockwise->click();
    EXPECT_TRUE(clockwise->isChecked());
    EXPECT_FALSE(counter->isChecked());
    EXPECT_EQ(stored(window, "x9"), "n");

    window.findChild<QCheckBox*>("选择框27")->click();
    auto* left = window.findChild<QLineEdit*>("编辑框28");
    EXPECT_TRUE(window.findChild<QLineEdit*>("编辑框27")->isEnabled());
    EXPECT_FALSE(left->isEnabled());
    auto* position = window.findChild<QComboBox*>("组合框9");
    position->setCurrentIndex(position->findText("自定义"));
    // setCurrentIndex does not emit activated, because Qt emits that signal only for user picks.
    // The signal is emitted by hand so that the panel reacts as it would to a user's choice.
    emit position->activated(position->currentIndex());
    EXPECT_TRUE(left->isEnabled());
    EXPECT_EQ(stored(window, "z9"), "自定义");

    window.findChild<QCheckBox*>("选择框29")->click();
    auto* mode = window.findChild<QComboBox*>("组合框11");
    auto* strength = window.findChild<QSlider*>("滑块条1");
    EXPECT_FALSE(strength->isEnabled());
    mode->setCurrentIndex(mode->findText("模式一"));
    emit mode->activated(mode->currentIndex());
    EXPECT_TRUE(strength->isEnabled());

    window.findChild<QLineEdit*>("编辑框34")->setText("4");
    window.findChild<QCheckBox*>("选择框31")->click();
    window.findChild<QCheckBox*>("选择框32")->click();
    // The thread count and the two ticked boxes each add one option to the global string, and each
    // option starts with a space.
    EXPECT_EQ(window.globalToolOptions(), " -threads 4 -hwaccel auto");
}

TEST_F(EditPanelTest, RestartRestoresWhatWasSaved)
{
    {
        MainWindow window;
        window.findChild<QCheckBox*>("选择框4")->click();
        window.findChild<QLineEdit*>("编辑框4")->setText("7");
        window.findChild<QRadioButton*>("单选框29")->click();
        window.shutDown(); // closing saves what was typed without a click
    }
    MainWindow window;
    EXPECT_TRUE(window.findChild<QCheckBox*>("选择框4")->isChecked());
    EXPECT_EQ(window.findChild<QLineEdit*>("编辑框4")->text(), "7");
    EXPECT_TRUE(window.findChild<QLineEdit*>("编辑框4")->isEnabled());
    EXPECT_TRUE(window.findChild<QRadioButton*>("单选框29")->isChecked());
    EXPECT_TRUE(window.findChild<QRadioButton*>("单选框27")->isChecked());
}
