/*
 * Tests three region editors (delogo, crop and watermark) against a real clip. Each editor
 * receives line edits holding x, y, width and height in video pixels, plus the clip and a settings
 * file. It shows a scaled frame and edits a copy of the region in its own fields through mouse
 * drags, keys, handles or typing. save() writes that copy back to the targets only after a bounds
 * check, except for the watermark. The fixture builds the clip and four target edits, and its
 * helpers block until a frame has been rendered, so geometry checks see the final layout.
 */
#include "app/settingsfile.h"
#include "editors/regioneditors.h"
#include "support/testsupport.h"
#include "support/widgetsupport.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>

// The fixture gives each test a clip with a space and non-ASCII characters in its name, and four
// target edits. The targets are parented to m_owner, so it deletes them; m_targets only holds the
// pointers.
class RegionEditorsTest : public RunDirectoryFixture
{
public:
    void SetUp() override
    {
        RunDirectoryFixture::SetUp();
        m_clip = path("源 视频.mp4");
        // The slider checks in the first test expect a maximum of 4 for a clip made with this
        // argument.
        ASSERT_TRUE(MakeClip(m_clip, 4));
        // Four targets, in the order x, y, width, height, are what DelogoEditor and CropEditor
        // index into.
        for (int i = 0; i < 4; ++i)
            m_targets << new QLineEdit(&m_owner);
    }
    // Waits until the editor shows a frame.
    void waitForFrame(FramePreview& editor)
    {
        editor.show();
        // Showing alone is not enough: the frame decodes asynchronously, so this polls until a
        // frame exists and the editor is no longer busy.
        ASSERT_TRUE(WaitFor([&] { return !editor.surface()->frame().isNull() && !editor.busy(); }));
    }
    void setScale(FramePreview& editor, const QString& scale)
    {
        // The scale combo is found by its object name. Changing it re-renders the frame, hence the
        // wait.
        editor.findChild<QComboBox*>("组合框1")->setCurrentText(scale);
        waitForFrame(editor);
    }

    QString m_clip;
    QWidget m_owner;
    QList<QLineEdit*> m_targets;
    // The editors read and write this settings file. It lives inside the run directory, so nothing
    // leaks between tests.
    SettingsFile m_settings{path("data/config.ini")};
};

TEST_F(RegionEditorsTest, PreviewShowsARealFrameAtTheScale)
{
    DelogoEditor editor(m_targets, m_clip, m_settings);
    waitForFrame(editor);
    // At the default scale the frame is shown at the clip's own 320×240 size.
    EXPECT_EQ(editor.frameDisplaySize(), QSize(320, 240));
    EXPECT_EQ(editor.slider()->maximum(), 4);
    // The slider starts in the middle of its 0..4 range, so the preview shows a frame from
    // mid-clip rather than the first frame.
    EXPECT_EQ(editor.slider()->value(), 2);
    EXPECT_TRUE(editor.slider()->isEnabled());
    setScale(editor, "50%");
    EXPECT_EQ(editor.frameDisplaySize(), QSize(160, 120));
    EXPECT_EQ(editor.surface()->size(), QSize(160, 120));

    // An empty clip path must still construct without a frame. The display size then falls back to
    // 0×0.
    DelogoEditor empty(m_targets, QString(), m_settings);
    EXPECT_EQ(empty.frameDisplaySize(), QSize(0, 0)) << "no video, no frame";
}

TEST_F(RegionEditorsTest, DelogoAreaDraggedAndSaved)
{
    m_targets[0]->setText("10");
    m_targets[1]->setText("10");
    m_targets[2]->setText("100");
    m_targets[3]->setText("50");
    DelogoEditor editor(m_targets, m_clip, m_settings);
    setScale(editor, "50%");
    // At 50% each video value is halved on screen: targets 10,10,100,50 give an overlay at 5,5
    // sized 50×25.
    EXPECT_EQ(editor.overlay()->geometry(), QRect(5, 5, 50, 25));
    // Dragged by the mouse to screen 30, 20: the boxes get video pixels.
    DraggableBox* box = editor.overlay();
    // The press at 2,2 and release at 27,17 move the box by 25,15 screen pixels, from 5,5 to
    // 30,20. At 50% that is 60,40 in video pixels.
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(2, 2));
    // QTest has no move with a held button, so a MouseMove with the left button in its buttons
    // state is sent by hand.
    QMouseEvent move(QEvent::MouseMove, QPointF(27, 17), box->mapToGlobal(QPointF(27, 17)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &move);
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(27, 17));
    EXPECT_EQ(editor.findChild<QLineEdit*>("编辑框13")->text(), "60");
    EXPECT_EQ(editor.findChild<QLineEdit*>("编辑框14")->text(), "40");
    // Sized by typing; a box that leaves the frame is refused.
    editor.findChild<QLineEdit*>("编辑框15")->setText("400");
    const auto answered = AnswerNextMessageBox(QMessageBox::Ok);
    editor.save();
    // The refused box is 60+400=460 wide against a 320 frame. The message text is compared in
    // full, including its "|" separator.
    EXPECT_EQ(*answered, "温馨提示：|马赛克的位置不能超过视频的区域");
    // A refused save leaves every target untouched, so x still holds the old 10 and not the
    // dragged 60.
    EXPECT_EQ(m_targets[0]->text(), "10") << "nothing written back";
    // 60+260=320 touches the right edge exactly, which the bound accepts.
    editor.findChild<QLineEdit*>("编辑框15")->setText("260"); // ends on the right edge
    editor.save();
    EXPECT_EQ(m_targets[0]->text(), "60");
    EXPECT_EQ(m_targets[2]->text(), "260");
}

TEST_F(RegionEditorsTest, CropRectangleKeysHandlesAndBounds)
{
    m_targets[0]->setText("10");
    m_targets[1]->setText("10");
    m_targets[2]->setText("200");
    m_targets[3]->setText("100");
    CropEditor editor(m_targets, m_clip, m_settings);
    waitForFrame(editor);
    // No scale is set here, so video pixels and screen pixels are the same and the rectangle
    // matches the targets.
    EXPECT_EQ(editor.rectangle()->geometry(), QRect(10, 10, 200, 100));
    EXPECT_TRUE(editor.rectangle()->text().startsWith("原视频宽度：320，原视频高度：240"));
    // select() shows the resize handles, and the arrow keys act only while they are shown.
    editor.select();
    EXPECT_TRUE(editor.handle("左上")->isVisible());
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&editor, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(editor.findChild<QLineEdit*>("编辑框15")->text(), "203");
    // A plain arrow moves the rectangle instead: Down shifts y from 10 to 11.
    QTest::keyClick(&editor, Qt::Key_Down);
    EXPECT_EQ(editor.findChild<QLineEdit*>("编辑框14")->text(), "11");
    // Dragging the bottom-right handle by 7,9 grows the size from 203×100 to 210×109 and keeps the
    // top-left corner.
    editor.dragHandle("右下", QPoint(7, 9));
    EXPECT_EQ(editor.rectangle()->geometry(), QRect(10, 11, 210, 109));
    // The handle follows the corner: 10+210=220 and 11+109=120.
    EXPECT_EQ(editor.handle("右下")->pos(), QPoint(220, 120));
    // A narrow rectangle has no middle handles on its top and bottom.
    editor.findChild<QLineEdit*>("编辑框15")->setText("8");
    editor.select();
    EXPECT_FALSE(editor.handle("中中")->isVisible());
    // A press outside the rectangle hides the handles; the keys then move nothing.
    QTest::mouseClick(editor.surface(), Qt::LeftButton, {}, QPoint(300, 230));
    EXPECT_FALSE(editor.handle("左上")->isVisible());
    QTest::keyClick(&editor, Qt::Key_Right);
    EXPECT_EQ(editor.findChild<QLineEdit*>("编辑框13")->text(), "10");
    // Bottom edge on the frame's bottom: accepted; one pixel lower: refused.
    editor.findChild<QLineEdit*>("编辑框16")->setText("229");
    // The answer is armed before the refused save so the modal box is closed at once. It also
    // captures the box's text for the check below.
    const auto answered = AnswerNextMessageBox(QMessageBox::Ok);
    // y is 11, so a height of 230 ends at 241, one past the 240 frame. 229 ends exactly at 240.
    editor.findChild<QLineEdit*>("编辑框16")->setText("230");
    editor.save();
    EXPECT_EQ(*answered, "温馨提示：|裁切的区域不能超过视频的区域");
    editor.findChild<QLineEdit*>("编辑框16")->setText("229");
    editor.save();
    EXPECT_EQ(m_targets[3]->text(), "229");
    // The y written back is the 11 set by the Down key earlier, so keyboard moves reach the
    // targets too.
    EXPECT_EQ(m_targets[1]->text(), "11");
}

TEST_F(RegionEditorsTest, WatermarkPictureAtTheScaleAndItsPlace)
{
    const QString picture = path("水印.png");
    // A 200×100 solid picture gives a known size to compare against the scaled overlay.
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    QLineEdit pictureBox(picture, &m_owner);
    m_targets[0]->setText("10");
    m_targets[1]->setText("10");
    int saves = 0;
    // The watermark editor takes only the x and y targets, a separate edit holding the picture
    // path, and a callback counted in saves.
    WatermarkEditor editor(
        m_targets.mid(0, 2), &pictureBox, [&] { ++saves; }, m_clip, m_settings);
    setScale(editor, "50%");
    // At 50% the 200×100 picture shows as 100×50 at 5,5.
    EXPECT_EQ(editor.picture()->geometry(), QRect(5, 5, 100, 50));
    DraggableBox* object = editor.picture();
    // Pressed one pixel into the picture, released where its corner is at 101, 40.
    QTest::mousePress(object, Qt::LeftButton, {}, QPoint(1, 1));
    QMouseEvent move(QEvent::MouseMove, QPointF(97, 36), object->mapToGlobal(QPointF(97, 36)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(object, &move);
    QTest::mouseRelease(object, Qt::LeftButton, {}, QPoint(97, 36));
    EXPECT_EQ(editor.findChild<QLineEdit*>("编辑框13")->text(), "202");
    EXPECT_EQ(editor.findChild<QLineEdit*>("编辑框14")->text(), "80");
    EXPECT_EQ(object->pos(), QPoint(101, 40));
    const auto answered = AnswerNextMessageBox(QMessageBox::Ok);
    // The settings file is not an image, so changePicture returns false, warns, and keeps the old
    // path in pictureBox.
    EXPECT_FALSE(editor.changePicture(path("data/config.ini")));
    EXPECT_EQ(*answered, "温馨提示：|请重新选择一张有效的图片。");
    EXPECT_EQ(pictureBox.text(), picture);
    // -20 is off the left edge of the frame, yet save() still writes it back.
    editor.findChild<QLineEdit*>("编辑框13")->setText("-20");
    editor.save();
    EXPECT_EQ(m_targets[0]->text(), "-20") << "no bound check for the watermark";
    // save() writes the targets without invoking the callback.
    EXPECT_EQ(saves, 0);
}
