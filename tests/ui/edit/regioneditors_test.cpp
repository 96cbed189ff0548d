/*
 * Tests the region editors for mosaic (delogo), crop and watermark, each of which shows a frame
 * from a clip and lets the user place a box with the mouse, the keys or typed values. The value
 * boxes 编辑框13 to 编辑框16 hold left, top, width and height in video pixels, while a box's on-screen
 * geometry is those values times the chosen scale. The fixture gives each editor a 4 s clip, which
 * shows as 320×240, plus four line edits owned by m_owner that stand for the edit tab's boxes.
 * Those targets change only on save(), and only when the area passes the editor's bound check; the
 * watermark editor has no such check. After any scale change the frame is fetched again, so each
 * test waits for it before it measures anything.
 */
#include "edit/picturepasses.h"
#include "edit/regioneditors.h"
#include "edit/watermarkplace.h"
#include "settings/settingsfile.h"
#include "support/testsupport.h"
#include "support/widgetsupport.h"

#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTest>

class RegionEditorsTest : public RunDirectoryFixture
{
public:
    void SetUp() override
    {
        // The base SetUp runs first because path() and the run directory come from it.
        RunDirectoryFixture::SetUp();
        m_clip = path("源 视频.mp4");
        ASSERT_TRUE(MakeClip(m_clip, 4));
        for (int i = 0; i < 4; ++i)
            m_targets << new QLineEdit(&m_owner);
    }
    // Waits until the editor shows a frame.
    void waitForFrame(FramePreview& editor)
    {
        // Shown first; the wait ends only when a frame is present and no grab is still running.
        editor.show();
        ASSERT_TRUE(WaitFor([&] { return !editor.surface()->frame().isNull() && !editor.busy(); }));
    }
    void setScale(FramePreview& editor, const QString& scale)
    {
        // A scale change starts a new frame grab, so every caller waits again before measuring.
        editor.findChild<QComboBox*>("组合框1")->setCurrentText(scale);
        waitForFrame(editor);
    }
    // The edit tab's boxes the editor starts from, in their order.
    void setTargets(const QStringList& values)
    {
        // Indexes m_targets directly, so values holds at most four entries, in the order left,
        // top, width, height.
        for (qsizetype i = 0; i < values.size(); ++i)
            m_targets[i]->setText(values[i]);
    }
    // A red picture file of the size, for a watermark.
    QString redPicture(const QString& name, QSize size)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::red);
        // EXPECT rather than ASSERT, so the path is still returned and the calling test goes on if
        // the save fails.
        EXPECT_TRUE(image.save(path(name)));
        return path(name);
    }

    QString m_clip;
    QWidget m_owner;
    QList<QLineEdit*> m_targets;
    SettingsFile m_settings{path("data/config.ini")};
};

TEST_F(RegionEditorsTest, PreviewShowsARealFrameAtTheScale)
{
    DelogoEditor editor(m_targets, m_clip, m_settings);
    waitForFrame(editor);
    // With no scale chosen the frame shows at 100 %, the clip's own 320×240.
    EXPECT_EQ(editor.frameDisplaySize(), QSize(320, 240));
    EXPECT_EQ(editor.slider()->maximum(), 3) << "the last second often decodes to black";
    // The slider covers seconds 0 to 3 of the 4 s clip and starts at 2.
    EXPECT_EQ(editor.slider()->value(), 2);
    EXPECT_TRUE(editor.slider()->isEnabled());
    setScale(editor, "50%");
    EXPECT_EQ(editor.frameDisplaySize(), QSize(160, 120));
    EXPECT_EQ(editor.surface()->size(), QSize(160, 120));

    // A click on the groove (no drag) grabs the frame there too.
    const QImage before = editor.surface()->frame().toImage();
    // setValue stands in for a click on the groove, and the frame must differ from the one at
    // second 2.
    editor.slider()->setValue(0);
    waitForFrame(editor);
    EXPECT_NE(editor.surface()->frame().toImage(), before);

    // No clip: the editor shows a message naming the "选择" button instead of a frame.
    DelogoEditor empty(m_targets, QString(), m_settings);
    EXPECT_EQ(empty.frameDisplaySize(), QSize(0, 0)) << "no video, no frame";
    auto* words = empty.findChild<QLabel*>("frameMessage");
    ASSERT_NE(words, nullptr);
    EXPECT_TRUE(words->text().contains("请先点击上面的“选择”按钮")) << words->text().toStdString();
}

// A 1080p video on a 1366×768 screen: the editor opens at a scale that fits, the whole window
// and its buttons inside the screen; Return in a value box opens nothing.
TEST_F(RegionEditorsTest, ALargeVideoFitsTheScreen)
{
    const QString large = path("large.mp4");
    ASSERT_TRUE(MakeClip(large, 2,
                         {"-vf", "scale=1920:1080", "-c:v", "libx264", "-preset", "ultrafast",
                          "-pix_fmt", "yuv420p", "-c:a", "aac"}));
    setTargets({"100", "100", "800", "450"});
    CropEditor editor(m_targets, large, m_settings);
    waitForFrame(editor);
    const QRect screenArea = editor.screen()->availableGeometry();
    // The test assumes a 1366×768 work area and stops if the screen is a different size.
    ASSERT_EQ(screenArea.size(), QSize(1366, 768));
    // A 1920×1080 frame at 60 % is 1152×648, which leaves room for the controls inside 1366×768;
    // the scale chosen must lie between 50 and 60.
    EXPECT_LE(editor.shownScale(), 60);
    EXPECT_GE(editor.shownScale(), 50);
    EXPECT_TRUE(screenArea.contains(editor.frameGeometry())) << "the window is inside the screen";
    auto* save = editor.findChild<QPushButton*>("超级按钮3");
    const QRect saveOnScreen(save->mapToGlobal(QPoint(0, 0)), save->size());
    EXPECT_TRUE(screenArea.contains(saveOnScreen));
    // 100 % asked for: the window stays within the screen; the frame scrolls instead.
    setScale(editor, "100%");
    EXPECT_EQ(editor.frameDisplaySize(), QSize(1920, 1080));
    EXPECT_TRUE(screenArea.contains(editor.frameGeometry()));
    // After 100 % the window can still be made smaller than the frame, which then scrolls.
    editor.resize(700, 500);
    QApplication::processEvents();
    EXPECT_LE(editor.width(), 800) << "the window can be made smaller";

    // Return in a value box presses no button (no chooser opens, nothing is saved).
    ASSERT_FALSE(editor.findChild<QPushButton*>("超级按钮1")->autoDefault());
    QLineEdit* left = editor.findChild<QLineEdit*>("编辑框13");
    left->setFocus();
    QTest::keyClick(left, Qt::Key_Return);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_FALSE(editor.findChild<QFileDialog*>()) << "no chooser opened";
}

TEST_F(RegionEditorsTest, DelogoAreaDraggedAndSaved)
{
    setTargets({"10", "10", "100", "50"});
    DelogoEditor editor(m_targets, m_clip, m_settings);
    setScale(editor, "50%");
    // Values 10,10,100,50 at 50 % give a box at 5,5 of size 50×25.
    EXPECT_EQ(editor.overlay()->geometry(), QRect(5, 5, 50, 25));
    // Dragged by the mouse to screen 30, 20: the boxes get video pixels.
    DraggableBox* box = editor.overlay();
    // Pressed at 2,2 and moved to 27,17: 25,15 screen pixels, so the box's corner reaches 30,20 on
    // screen, which is 60,40 in video pixels at 50 %.
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(2, 2));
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
    EXPECT_EQ(*answered, "温馨提示：|马赛克的位置不能超过视频的区域");
    EXPECT_EQ(m_targets[0]->text(), "10") << "nothing written back";
    // 60 + 260 = 320 ends exactly on the right edge, which is accepted.
    editor.findChild<QLineEdit*>("编辑框15")->setText("260"); // ends on the right edge
    editor.save();
    EXPECT_EQ(m_targets[0]->text(), "60");
    EXPECT_EQ(m_targets[2]->text(), "260");
}

TEST_F(RegionEditorsTest, CropRectangleKeysHandlesAndBounds)
{
    setTargets({"10", "10", "200", "100"});
    CropEditor editor(m_targets, m_clip, m_settings);
    waitForFrame(editor);
    // At 100 % the rectangle's geometry equals the values.
    EXPECT_EQ(editor.rectangle()->geometry(), QRect(10, 10, 200, 100));
    EXPECT_TRUE(editor.rectangle()->text().startsWith("原视频宽度：320，原视频高度：240"));
    // The scale list had the focus; a click on the rectangle takes it, and the keys move the
    // rectangle, not the scale.
    auto* scaleList = editor.findChild<QComboBox*>("组合框1");
    editor.activateWindow();
    scaleList->setFocus();
    QTest::mouseClick(editor.rectangle(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(editor.handle("左上")->isVisible());
    EXPECT_TRUE(editor.rectangle()->hasFocus());
    // Shift+Right three times widens the rectangle from 200 to 203.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(editor.rectangle(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(editor.findChild<QLineEdit*>("编辑框15")->text(), "203");
    // Up, Down, Down moves the top 10 → 9 → 10 → 11, while the scale list, which had the focus
    // before the click, stays at "100%".
    QTest::keyClick(editor.rectangle(), Qt::Key_Up);
    QTest::keyClick(editor.rectangle(), Qt::Key_Down);
    QTest::keyClick(editor.rectangle(), Qt::Key_Down);
    EXPECT_EQ(editor.findChild<QLineEdit*>("编辑框14")->text(), "11");
    EXPECT_EQ(scaleList->currentText(), "100%");
    // The bottom-right handle dragged by 7,9 makes the size 210×109; its corner is at 220,120, and
    // the handle sits 4 pixels up and left of it.
    editor.dragHandle("右下", QPoint(7, 9));
    EXPECT_EQ(editor.rectangle()->geometry(), QRect(10, 11, 210, 109));
    EXPECT_EQ(editor.handle("右下")->pos(), QPoint(220 - 4, 120 - 4)) << "centred on the corner";
    EXPECT_GE(editor.handle("右下")->width(), 8);
    // At 50 % a key still moves by one whole video pixel, and a drop keeps the size.
    setScale(editor, "50%");
    // Selects the rectangle again after the scale change, so the keys reach it.
    editor.select();
    QTest::keyClick(editor.rectangle(), Qt::Key_Left);
    EXPECT_EQ(editor.findChild<QLineEdit*>("编辑框13")->text(), "9");
    DraggableBox* frame = static_cast<DraggableBox*>(editor.rectangle());
    // A 7,1 screen move at 50 % is 14,2 video pixels, so left 9 becomes 23 and top 11 becomes 13,
    // and the size stays 210×109.
    QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(20, 20));
    QMouseEvent move(QEvent::MouseMove, QPointF(27, 21), frame->mapToGlobal(QPointF(27, 21)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &move);
    QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(27, 21));
    EXPECT_EQ(editor.findChild<QLineEdit*>("编辑框13")->text(), "23");
    EXPECT_EQ(editor.findChild<QLineEdit*>("编辑框14")->text(), "13");
    EXPECT_EQ(editor.findChild<QLineEdit*>("编辑框15")->text(), "210") << "a move keeps the size";
    EXPECT_EQ(editor.findChild<QLineEdit*>("编辑框16")->text(), "109");
    editor.findChild<QLineEdit*>("编辑框13")->setText("10");
    editor.findChild<QLineEdit*>("编辑框14")->setText("11");
    setScale(editor, "100%");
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
    const auto answered = AnswerNextMessageBox(QMessageBox::Ok);
    editor.findChild<QLineEdit*>("编辑框16")->setText("230");
    editor.save();
    EXPECT_EQ(*answered, "温馨提示：|裁切的区域不能超过视频的区域");
    editor.findChild<QLineEdit*>("编辑框16")->setText("229");
    editor.save();
    EXPECT_EQ(m_targets[3]->text(), "229");
    EXPECT_EQ(m_targets[1]->text(), "11");
}

TEST_F(RegionEditorsTest, WatermarkPictureAtTheScaleAndItsPlace)
{
    const QString picture = redPicture("水印.png", QSize(200, 100));
    QLineEdit pictureBox(picture, &m_owner);
    setTargets({"10", "10"});
    int saves = 0;
    WatermarkEditor editor(
        m_targets.mid(0, 2), &pictureBox, [&] { ++saves; }, m_clip, m_settings);
    setScale(editor, "50%");
    // A 200×100 picture at 50 % shows as 100×50 at 5,5.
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
    // The settings file is not a picture, so the change fails with a message and the picture box
    // keeps its path.
    EXPECT_FALSE(editor.changePicture(path("data/config.ini")));
    EXPECT_EQ(*answered, "温馨提示：|请重新选择一张有效的图片。");
    EXPECT_EQ(pictureBox.text(), picture);
    editor.findChild<QLineEdit*>("编辑框13")->setText("-20");
    editor.save();
    // -20 is saved as typed, and the callback passed to the editor has not run by this point.
    EXPECT_EQ(m_targets[0]->text(), "-20") << "no bound check for the watermark";
    EXPECT_EQ(saves, 0);
}

// With a corner chosen the boxes are margins from it: the logo shows in that corner and a drag
// writes margins; with the portrait change ticked the frame is the turned picture it lands on.
TEST_F(RegionEditorsTest, AnAnchoredWatermarkOnTheTurnedPicture)
{
    const QString picture = redPicture("标志.png", QSize(100, 50));
    QLineEdit pictureBox(picture, &m_owner);
    setTargets({"10", "20"});
    // Anchored at bottom right, the two values are the right and bottom margins, 10 and 20.
    WatermarkEditor editor(m_targets.mid(0, 2), &pictureBox, {}, m_clip, m_settings,
                           {"右下角", false, 0, 0});
    // The first function builds the filter graph that turns the frame; the second maps the source
    // size to the turned size (transposed), so the editor works on 240×320.
    editor.setPictureTurn({[](QSize source) {
                               return PortraitGraph(source, QStringLiteral("0:v"),
                                                    QStringLiteral("0:v"));
                           },
                           [](QSize source) { return source.transposed(); }});
    waitForFrame(editor);
    EXPECT_EQ(editor.pictureSize(), QSize(240, 320)) << "the portrait picture";
    EXPECT_EQ(editor.surface()->frame().size(), QSize(240, 320));
    // At 240-100-10, 320-50-20, which is 130,250, the logo is 10 right and 20 bottom of the edges.
    EXPECT_EQ(editor.picture()->geometry(), QRect(240 - 100 - 10, 320 - 50 - 20, 100, 50));
    DraggableBox* object = editor.picture();
    // Moved by -30,-10 to 100,240 on screen: the right margin becomes 240-100-100 = 40 and the
    // bottom margin 320-50-240 = 30.
    QTest::mousePress(object, Qt::LeftButton, {}, QPoint(5, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(-25, -5), object->mapToGlobal(QPointF(-25, -5)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(object, &move);
    QTest::mouseRelease(object, Qt::LeftButton, {}, QPoint(-25, -5));
    EXPECT_EQ(editor.findChild<QLineEdit*>("编辑框13")->text(), "40");
    EXPECT_EQ(editor.findChild<QLineEdit*>("编辑框14")->text(), "30");
    EXPECT_EQ(object->pos(), QPoint(240 - 100 - 40, 320 - 50 - 30));
}

TEST_F(RegionEditorsTest, TheArrowKeysMoveTheMosaicAndTheLogoOnceClicked)
{
    setTargets({"10", "10", "100", "50"});
    DelogoEditor mosaic(m_targets, m_clip, m_settings);
    setScale(mosaic, "50%");
    // The click selects the box first; without it the keys would not reach it.
    QTest::mouseClick(mosaic.overlay(), Qt::LeftButton, {}, QPoint(2, 2));
    // At 50 % each key still moves one video pixel: two Rights make left 12 and a Down makes top
    // 11, while Shift+Left narrows the width from 100 to 99.
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down})
        QTest::keyClick(mosaic.overlay(), key);
    QTest::keyClick(mosaic.overlay(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(mosaic.findChild<QLineEdit*>("编辑框13")->text(), "12");
    EXPECT_EQ(mosaic.findChild<QLineEdit*>("编辑框14")->text(), "11");
    EXPECT_EQ(mosaic.findChild<QLineEdit*>("编辑框15")->text(), "99") << "Shift sizes";
    // In a value box the keys move its cursor.
    QLineEdit* left = mosaic.findChild<QLineEdit*>("编辑框13");
    left->setFocus();
    // Up in a value box only moves the cursor, so left stays 12.
    QTest::keyClick(left, Qt::Key_Up);
    EXPECT_EQ(left->text(), "12");

    QLineEdit pictureBox(redPicture("logo.png", QSize(40, 20)), &m_owner);
    WatermarkEditor logo(m_targets.mid(0, 2), &pictureBox, {}, m_clip, m_settings);
    setScale(logo, "100%");
    QTest::mouseClick(logo.picture(), Qt::LeftButton, {}, QPoint(1, 1));
    // At 100 % Left and Up move the logo from 10,10 to 9,9 in both the values and its position.
    QTest::keyClick(logo.picture(), Qt::Key_Left);
    QTest::keyClick(logo.picture(), Qt::Key_Up);
    EXPECT_EQ(logo.findChild<QLineEdit*>("编辑框13")->text(), "9");
    EXPECT_EQ(logo.findChild<QLineEdit*>("编辑框14")->text(), "9");
    EXPECT_EQ(logo.picture()->pos(), QPoint(9, 9));
}

// A logo placed by left and top near a corner is saved as that corner and its margins (in the
// tab's unit), so it keeps to the corner on videos of other sizes; elsewhere, as placed.
TEST_F(RegionEditorsTest, ALogoSavedNearACornerTakesThatCorner)
{
    const QString picture = redPicture("logo.png", QSize(200, 100));
    // Each case places a 200×100 logo on the 320×240 frame and saves, checking the corner chosen
    // and the two saved values.
    const struct
    {
        const char* name;
        QString left, top;
        bool percent;
        QString anchor, savedLeft, savedTop;
    } cases[] = {
        {"top right", "110", "10", false, "右上角", "10", "10"},
        {"bottom left, in percent", "16", "130", true, "左下角", "5", "4.2"},
        {"in the middle: as placed", "60", "70", false, "按左距顶距", "60", "70"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QComboBox anchors(&m_owner);
        anchors.addItems(WatermarkAnchors());
        QLineEdit pictureBox(picture, &m_owner);
        setTargets({c.left, c.top});
        WatermarkPlacement placement;
        // Each editor starts from the first entry of the anchor list; save() must pick the corner
        // itself.
        placement.anchor = WatermarkAnchors().value(0);
        placement.percent = c.percent;
        WatermarkEditor editor(m_targets.mid(0, 2), &pictureBox, {}, m_clip, m_settings, placement,
                               nullptr, &anchors);
        waitForFrame(editor);
        editor.save();
        EXPECT_EQ(anchors.currentText(), c.anchor);
        EXPECT_EQ(m_targets[0]->text(), c.savedLeft);
        EXPECT_EQ(m_targets[1]->text(), c.savedTop);
    }
}

TEST_F(RegionEditorsTest, TheCropTakesAShapeAndWarnsOutsideThePicture)
{
    setTargets({"0", "0", "100", "100"});
    CropEditor editor(m_targets, m_clip, m_settings);
    setScale(editor, "100%");
    EXPECT_FALSE(editor.outsideWarning()->isVisible());
    const struct
    {
        const char* ratio;
        QStringList area; // left, top, width, height on the 320×240 picture
    } shapes[] = {
        {"9:16", {"93", "0", "134", "240"}},
        {"16:9", {"0", "30", "320", "180"}},
        {"1:1", {"40", "0", "240", "240"}},
        {"4:3", {"0", "0", "320", "240"}},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.ratio);
        editor.takeShape(shape.ratio);
        QStringList area;
        for (int i = 13; i <= 16; ++i)
            area << editor.findChild<QLineEdit*>(QStringLiteral("编辑框%1").arg(i))->text();
        EXPECT_EQ(area, shape.area);
    }
    editor.findChild<QLineEdit*>("编辑框13")->setText("10"); // now 10 + 320 > 320
    EXPECT_TRUE(editor.outsideWarning()->isVisible());
    editor.findChild<QLineEdit*>("编辑框13")->setText("0");
    EXPECT_FALSE(editor.outsideWarning()->isVisible());
}

TEST_F(RegionEditorsTest, ALogoSizedAsAShareShowsAtThatShare)
{
    QLineEdit pictureBox(redPicture("logo.png", QSize(200, 100)), &m_owner);
    setTargets({"10", "10"});
    WatermarkEditor editor(m_targets.mid(0, 2), &pictureBox, {}, m_clip, m_settings);
    setScale(editor, "100%");
    // 25 % of the 320-wide video is 80 pixels, and the height follows the picture's 2:1 shape at
    // 40.
    editor.setLogoShare(25); // of the 320-wide video
    EXPECT_EQ(editor.picture()->geometry(), QRect(10, 10, 80, 40));
}

TEST_F(RegionEditorsTest, TheMosaicIsDrawnByDraggingAndSizedByItsCorner)
{
    setTargets({"10", "10", "100", "50"});
    DelogoEditor editor(m_targets, m_clip, m_settings);
    setScale(editor, "50%");
    const auto area = [&] {
        QStringList values;
        for (int i = 13; i <= 16; ++i)
            values << editor.findChild<QLineEdit*>(QStringLiteral("编辑框%1").arg(i))->text();
        return values;
    };
    // Drawn from screen 20,20 to 120,70 at half size.
    QTest::mousePress(editor.surface(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(editor.surface(), Qt::LeftButton, {}, QPoint(120, 70));
    EXPECT_EQ(area(), (QStringList{"40", "40", "200", "100"}));
    EXPECT_EQ(editor.overlay()->geometry(), QRect(20, 20, 100, 50));
    // A click is no drawing.
    QTest::mouseClick(editor.surface(), Qt::LeftButton, {}, QPoint(150, 100));
    EXPECT_EQ(area(), (QStringList{"40", "40", "200", "100"}));
    // The corner dragged 10,5 screen pixels further: 20,10 video pixels larger.
    DraggableBox* sizer = editor.sizer();
    ASSERT_TRUE(sizer->isVisible());
    // The corner handle dragged from 4,4 to 14,9 moves 10,5 screen pixels, which is 20,10 video
    // pixels at 50 %, so the size becomes 220×110.
    QTest::mousePress(sizer, Qt::LeftButton, {}, QPoint(4, 4));
    QMouseEvent move(QEvent::MouseMove, QPointF(14, 9), sizer->mapToGlobal(QPointF(14, 9)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sizer, &move);
    QTest::mouseRelease(sizer, Qt::LeftButton, {}, QPoint(14, 9));
    EXPECT_EQ(area(), (QStringList{"40", "40", "220", "110"}));
}
