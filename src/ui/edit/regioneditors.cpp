/*
 * Three dialogs built on FramePreview let the user place a region on a frame of a chosen video: an
 * area to hide (DelogoEditor), a crop rectangle (CropEditor) and a logo position
 * (WatermarkEditor). Each keeps its values in video pixels in value boxes named 编辑框13 onward,
 * seeded from the target boxes it was given, and redraws its screen widgets from those boxes
 * whenever their text changes. Mouse drags go through DraggableBox, whose dropped signal the
 * editors turn into whole-video-pixel changes of the boxes, and arrow keys do the same through
 * moveByKey. Save checks the values against the frame and only then copies them back into the
 * targets and accepts.
 */
#include "regioneditors.h"

#include "edit/regioncoordinates.h"
#include "picturesize.h"
#include "shell/choices.h"
#include "shell/widgetnames.h"
#include "tool/textops.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace {

// Made when asked: the translation is laid over the program after the statics.
QString Hint()
{
    return QCoreApplication::translate("RegionEditors", "温馨提示：");
}

// Reads the number the box's text starts with, so the boxes can hold text that a plain conversion
// would refuse.
double NumberIn(const QLineEdit* box)
{
    return LeadingNumber(box->text());
}

// The stretch pushes the save button to the far end of the value row; the caller connects the
// returned button to its own save.
QPushButton* AddSaveButton(FramePreview* editor, QHBoxLayout* row)
{
    row->addStretch(1);
    auto* save =
        Named(new QPushButton(QCoreApplication::translate("RegionEditors", "保存设置"), editor),
              QStringLiteral("超级按钮3"));
    row->addWidget(save);
    return save;
}

// A drag moves the place in the boxes by the whole video pixels it covered: converting the
// dropped screen position back would lose what the scale's rounding dropped (11 → 5 → 10).
void MoveBoxesBy(QLineEdit* left, QLineEdit* top, QPoint moved, int scalePercent)
{
    // Each box is first rounded to a whole pixel, then moved: a box holding 10.6 and a drag of 4
    // screen pixels at 50% becomes 11 + ToWholeVideo(4, 50).
    const auto shifted = [scalePercent](QLineEdit* box, int screenPixels) {
        const long whole = std::lround(NumberIn(box));
        box->setText(QString::number(whole + ToWholeVideo(screenPixels, scalePercent)));
    };
    shifted(left, moved.x());
    shifted(top, moved.y());
}

} // namespace

// Only the left button starts a drag; other buttons keep the label's own handling.
void DraggableBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QLabel::mousePressEvent(event);
    m_dragging = true;
    // The grab point is kept inside the box's own coordinates, so the box moves without jumping to
    // put its corner under the mouse.
    m_grab = event->position().toPoint();
    m_pressedAt = pos();
    // Raising it keeps the dragged box above its siblings on the surface while it moves.
    raise();
    emit pressed();
}

void DraggableBox::mouseMoveEvent(QMouseEvent* event)
{
    // The box follows the mouse, unclamped: the save checks where it ends up.
    if (m_dragging)
        move(mapToParent(event->position().toPoint() - m_grab));
}

void DraggableBox::mouseReleaseEvent(QMouseEvent* event)
{
    // A release with no drag started, or of another button, goes to the label as usual and emits
    // nothing.
    if (!m_dragging || event->button() != Qt::LeftButton)
        return QLabel::mouseReleaseEvent(event);
    m_dragging = false;
    // The position emitted is where the box ended up in its parent, unclamped.
    emit dropped(pos());
}

// ---- mosaic ---------------------------------------------------------------------------------

namespace {

// One video pixel the way an arrow key points; none for another key.
QPoint ArrowStep(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return {-1, 0};
    case Qt::Key_Right:
        return {1, 0};
    case Qt::Key_Up:
        return {0, -1};
    case Qt::Key_Down:
        return {0, 1};
    default:
        return {};
    }
}

} // namespace

// The four boxes are left, top, width and height in video pixels; a target list shorter than four
// leaves the missing boxes empty, since value(i) gives null there.
DelogoEditor::DelogoEditor(QList<QLineEdit*> targets, const QString& firstVideo,
                           SettingsFile& settings, QWidget* parent)
    : FramePreview({QCoreApplication::translate("RegionEditors", "智能编辑水印位置"),
                    QCoreApplication::translate("RegionEditors", "第一步：选择一个待去水印的视频"),
                    QCoreApplication::translate("RegionEditors", "第二步：设置水印的位置及大小"),
                    QStringLiteral("智能编辑水印")},
                   settings, firstVideo, parent),
      m_targets(std::move(targets))
{
    setObjectName(QStringLiteral("DelogoEditor"));
    const QStringList labels{QCoreApplication::translate("RegionEditors", "水印左距："),
                             QCoreApplication::translate("RegionEditors", "顶距："),
                             QCoreApplication::translate("RegionEditors", "宽度："),
                             QCoreApplication::translate("RegionEditors", "高度：")};
    for (int i = 0; i < 4; ++i) {
        QLineEdit* box = addValueBox(labels[i], QStringLiteral("编辑框%1").arg(13 + i),
                                     m_targets.value(i) ? m_targets[i]->text() : QString());
        // Every edit of a box, typed or written by a drag, moves the overlay, so box and picture
        // stay in step.
        connect(box, &QLineEdit::textChanged, this, &DelogoEditor::placeOverlay);
    }
    connect(AddSaveButton(this, valueRow()), &QPushButton::clicked, this, &DelogoEditor::save);
    m_overlay = Named(
        new DraggableBox(QCoreApplication::translate("RegionEditors", "马赛克位置"), surface()),
        QStringLiteral("图片框2"));
    m_overlay->setAlignment(Qt::AlignCenter);
    // A click on the area takes the keys from the value boxes: the arrows move it then.
    m_overlay->setFocusPolicy(Qt::ClickFocus);
    takeKeysOn(m_overlay, false);
    m_overlay->setStyleSheet(
        QStringLiteral("background: white; color: black; border: 1px solid black;"));
    // Hidden until a frame is shown: before that there is no scale to place it by.
    m_overlay->hide();
    connect(m_overlay, &DraggableBox::dropped, this, [this] {
        // A move keeps the size; it moves the place by whole video pixels.
        MoveBoxesBy(valueBox(QStringLiteral("编辑框13")), valueBox(QStringLiteral("编辑框14")),
                    m_overlay->movedBy(), shownScale());
    });
    // Its lower right corner sizes it; a drag across the picture draws a new area.
    m_sizer = Named(new DraggableBox(surface()), QStringLiteral("马赛克大小"));
    m_sizer->setFixedSize(9, 9);
    m_sizer->setCursor(Qt::SizeFDiagCursor);
    m_sizer->setStyleSheet(QStringLiteral("background: white; border: 2px solid black;"));
    m_sizer->hide();
    // Dragging the corner changes only the size, by the whole video pixels covered; width and
    // height never drop under 1.
    connect(m_sizer, &DraggableBox::dropped, this, [this] {
        const QPoint moved = m_sizer->movedBy();
        QLineEdit* width = valueBox(QStringLiteral("编辑框15"));
        QLineEdit* height = valueBox(QStringLiteral("编辑框16"));
        width->setText(QString::number(std::max(1, static_cast<int>(NumberIn(width)) +
                                                       ToWholeVideo(moved.x(), shownScale()))));
        height->setText(QString::number(std::max(1, static_cast<int>(NumberIn(height)) +
                                                        ToWholeVideo(moved.y(), shownScale()))));
    });
    // A new area drawn on the picture replaces all four values; its screen rectangle is turned
    // into video pixels with the scale shown now.
    connect(surface(), &FrameSurface::drawn, this, [this](QRect drawn) {
        const int percent = shownScale();
        valueBox(QStringLiteral("编辑框13"))
            ->setText(QString::number(ToWholeVideo(drawn.x(), percent)));
        valueBox(QStringLiteral("编辑框14"))
            ->setText(QString::number(ToWholeVideo(drawn.y(), percent)));
        valueBox(QStringLiteral("编辑框15"))
            ->setText(QString::number(std::max(1, ToWholeVideo(drawn.width(), percent))));
        valueBox(QStringLiteral("编辑框16"))
            ->setText(QString::number(std::max(1, ToWholeVideo(drawn.height(), percent))));
    });
    // Once the frame is on screen both widgets appear and take their places from the boxes.
    connect(this, &FramePreview::frameShown, this, [this] {
        m_overlay->show();
        m_sizer->show();
        placeOverlay();
    });
}

bool DelogoEditor::moveByKey(QKeyEvent* event)
{
    // A non-arrow key, or an overlay not yet shown, returns false so the key is handled as usual.
    const QPoint step = ArrowStep(event->key());
    if (step.isNull() || !m_overlay->isVisible())
        return false;
    // Shift changes width and height (never below 1); without it the arrows move left and top,
    // which stop at 0, so Left on a left of 0 keeps 0.
    const bool sizing = event->modifiers() & Qt::ShiftModifier;
    QLineEdit* horizontal =
        valueBox(sizing ? QStringLiteral("编辑框15") : QStringLiteral("编辑框13"));
    QLineEdit* vertical =
        valueBox(sizing ? QStringLiteral("编辑框16") : QStringLiteral("编辑框14"));
    const double minimum = sizing ? 1 : 0;
    horizontal->setText(NumberText(std::max(minimum, NumberIn(horizontal) + step.x())));
    vertical->setText(NumberText(std::max(minimum, NumberIn(vertical) + step.y())));
    return true;
}

void DelogoEditor::placeOverlay()
{
    const int percent = shownScale();
    // The overlay is drawn from the boxes at the scale shown, so it follows any typed value.
    m_overlay->setGeometry(ToScreen(NumberIn(valueBox(QStringLiteral("编辑框13"))), percent),
                           ToScreen(NumberIn(valueBox(QStringLiteral("编辑框14"))), percent),
                           ToScreen(NumberIn(valueBox(QStringLiteral("编辑框15"))), percent),
                           ToScreen(NumberIn(valueBox(QStringLiteral("编辑框16"))), percent));
    const QRect area = m_overlay->geometry();
    // QRect::right() is the last pixel column, so the sizer is centred on the area's bottom-right
    // pixel: x 10 and width 20 give right() 29 and a 9-pixel sizer at x 25.
    m_sizer->move(area.right() - m_sizer->width() / 2, area.bottom() - m_sizer->height() / 2);
    // Raised after placing so the overlay, also on the surface, never covers it.
    m_sizer->raise();
}

void DelogoEditor::save()
{
    // Checked in video pixels: the screen's rounding must not let a pixel outside through.
    if (!InsideFrame(NumberIn(valueBox(QStringLiteral("编辑框13"))),
                     NumberIn(valueBox(QStringLiteral("编辑框14"))),
                     NumberIn(valueBox(QStringLiteral("编辑框15"))),
                     NumberIn(valueBox(QStringLiteral("编辑框16"))), pictureSize())) {
        QMessageBox::information(
            this, Hint(),
            QCoreApplication::translate("RegionEditors", "马赛克的位置不能超过视频的区域"));
        return;
    }
    // Only as many targets as were given get a value, in the order of the boxes 编辑框13 onward.
    for (int i = 0; i < m_targets.size(); ++i)
        m_targets[i]->setText(valueBox(QStringLiteral("编辑框%1").arg(13 + i))->text());
    accept();
}

// ---- crop -----------------------------------------------------------------------------------

// The crop rectangle: a black, white and black border around the information text, which
// shows on a dark and on a light picture alike.
class CropFrame : public DraggableBox
{
public:
    explicit CropFrame(QWidget* parent) : DraggableBox(parent)
    {
        setAlignment(Qt::AlignCenter);
        setWordWrap(true);
        setFocusPolicy(Qt::ClickFocus);
        setStyleSheet(QStringLiteral("color: white; background: rgba(0, 0, 0, 60);"));
    }

protected:
    // The label's text and background are painted first; the three lines go over them.
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        QPainter painter(this);
        const QList<QColor> lines{Qt::black, Qt::white, Qt::black};
        for (int i = 0; i < lines.size(); ++i) {
            painter.setPen(lines[i]);
            // Each line is one pixel further in; the extra -1 is needed because a 1-pixel pen
            // covers the right and bottom coordinates it is given: on a 100×50 frame the outer
            // line runs from 0,0 to 99,49.
            painter.drawRect(rect().adjusted(i, i, -1 - i, -1 - i));
        }
    }
};

namespace {
// The order of these names is the order of m_handles, which handle() looks up by index; a name not
// in the list finds no handle and handle() gives null.
const QStringList kHandles{QStringLiteral("左上"), QStringLiteral("中中"), QStringLiteral("右上"),
                           QStringLiteral("左中"), QStringLiteral("右中"), QStringLiteral("左下"),
                           QStringLiteral("中下"), QStringLiteral("右下")};
// Big enough to see and to grab; centred on the corner or edge it moves.
constexpr int kHandleSize = 9;
constexpr int kHandleHalf = kHandleSize / 2;
} // namespace

// Modal, unlike the other two editors; the four boxes are left, top, width and height of the crop
// in video pixels.
CropEditor::CropEditor(QList<QLineEdit*> targets, const QString& firstVideo, SettingsFile& settings,
                       QWidget* parent)
    : FramePreview({QCoreApplication::translate("RegionEditors", "智能编辑裁切区域"),
                    QCoreApplication::translate("RegionEditors", "第一步：选择一个待裁切的视频"),
                    QCoreApplication::translate("RegionEditors", "第二步：设置裁切区域位置及大小"),
                    QStringLiteral("智能编辑裁切")},
                   settings, firstVideo, parent),
      m_targets(std::move(targets))
{
    setObjectName(QStringLiteral("CropEditor"));
    setModal(true);
    const QStringList labels{QCoreApplication::translate("RegionEditors", "裁切左距："),
                             QCoreApplication::translate("RegionEditors", "顶距："),
                             QCoreApplication::translate("RegionEditors", "宽度："),
                             QCoreApplication::translate("RegionEditors", "高度：")};
    for (int i = 0; i < 4; ++i) {
        QLineEdit* box = addValueBox(labels[i], QStringLiteral("编辑框%1").arg(13 + i),
                                     m_targets.value(i) ? m_targets[i]->text() : QString());
        // While setVideoArea writes the four boxes m_writing is set, so the rectangle is placed
        // once after the last box rather than after each half-written one.
        connect(box, &QLineEdit::textChanged, this, [this] {
            if (!m_writing)
                placeRectangle();
        });
    }
    auto* shapes = Named(new QComboBox(this), QStringLiteral("裁切比例"));
    // The first entry is not a ratio: choosing it leaves the area unchanged, since takeShape finds
    // no two sides in it.
    shapes->addItems({QCoreApplication::translate("RegionEditors", "比例"), QStringLiteral("9:16"),
                      QStringLiteral("16:9"), QStringLiteral("1:1"), QStringLiteral("4:3")});
    shapes->setToolTip(QCoreApplication::translate("RegionEditors",
                                                   "选一个比例：画面中间放上该比例最大的裁切区域"));
    headingRow()->insertWidget(1, shapes);
    connect(shapes, &QComboBox::textActivated, this, &CropEditor::takeShape);
    m_outside =
        Named(new QLabel(QCoreApplication::translate("RegionEditors", "裁切区域超出画面"), this),
              QStringLiteral("超出画面提示"));
    m_outside->setStyleSheet(QStringLiteral("color: #c00000;"));
    m_outside->hide();
    headingRow()->insertWidget(2, m_outside);
    connect(AddSaveButton(this, valueRow()), &QPushButton::clicked, this, &CropEditor::save);
    m_rectangle = Named(new CropFrame(surface()), QStringLiteral("透明标签6"));
    m_rectangle->hide();
    // The keys reach the rectangle that was clicked, whichever control had the focus before.
    takeKeysOn(m_rectangle, true);
    connect(m_rectangle, &DraggableBox::pressed, this, &CropEditor::select);
    // A drop of the rectangle moves the area by the whole video pixels the drag covered and keeps
    // its size.
    connect(m_rectangle, &DraggableBox::dropped, this, [this] {
        // A move keeps the size; it moves the place by whole video pixels.
        const QPoint moved = m_rectangle->movedBy();
        setVideoArea(videoArea().translated(ToWholeVideo(moved.x(), shownScale()),
                                            ToWholeVideo(moved.y(), shownScale())));
    });
    for (const QString& name : kHandles) {
        auto* handle = Named(new DraggableBox(surface()), name);
        handle->setFixedSize(kHandleSize, kHandleSize);
        // The cursor shows which way a handle drags: diagonal for the four corners, and by the
        // name's last character for the rest.
        handle->setCursor(name == u"左上" || name == u"右下"   ? Qt::SizeFDiagCursor
                          : name == u"右上" || name == u"左下" ? Qt::SizeBDiagCursor
                          : name.endsWith(u'中')               ? Qt::SizeHorCursor
                                                               : Qt::SizeVerCursor);
        handle->setStyleSheet(QStringLiteral("background: white; border: 2px solid black;"));
        handle->hide();
        // The offset is measured from the spot placeHandles recorded in the "placedAt" property,
        // so a handle never placed has no start to measure from.
        connect(handle, &DraggableBox::dropped, this, [this, name, handle](QPoint) {
            // Where the handle went is how far its edge or corner moves.
            const QPoint before = handle->property("placedAt").toPoint();
            dragHandle(name, handle->pos() - before);
        });
        m_handles << handle;
    }
    // A press on the picture itself hides the handles, which takes the arrow keys off the
    // rectangle.
    connect(surface(), &FrameSurface::pressed, this, &CropEditor::hideHandles);
    connect(this, &FramePreview::frameShown, this, &CropEditor::placeRectangle);
}

QLabel* CropEditor::rectangle() const
{
    return m_rectangle;
}

QWidget* CropEditor::handle(const QString& name) const
{
    return m_handles.value(kHandles.indexOf(name));
}

QRect CropEditor::videoArea() const
{
    // Each box is rounded to the nearest whole pixel, so a typed 10.5 becomes 11.
    return QRect(static_cast<int>(std::lround(NumberIn(valueBox(QStringLiteral("编辑框13"))))),
                 static_cast<int>(std::lround(NumberIn(valueBox(QStringLiteral("编辑框14"))))),
                 static_cast<int>(std::lround(NumberIn(valueBox(QStringLiteral("编辑框15"))))),
                 static_cast<int>(std::lround(NumberIn(valueBox(QStringLiteral("编辑框16"))))));
}

// Width and height are written as at least 1; left and top are written as given, and may lie
// outside the picture.
void CropEditor::setVideoArea(QRect area)
{
    m_writing = true;
    valueBox(QStringLiteral("编辑框13"))->setText(QString::number(area.x()));
    valueBox(QStringLiteral("编辑框14"))->setText(QString::number(area.y()));
    valueBox(QStringLiteral("编辑框15"))->setText(QString::number(std::max(1, area.width())));
    valueBox(QStringLiteral("编辑框16"))->setText(QString::number(std::max(1, area.height())));
    m_writing = false;
    // The single placement happens after m_writing is cleared, with all four boxes already final.
    placeRectangle();
}

// Places the largest area of the chosen ratio, centred; nothing happens before a frame size is
// known or for a ratio with a side of zero or less.
void CropEditor::takeShape(const QString& ratio)
{
    const QStringList sides = ratio.split(u':');
    const QSize picture = pictureSize();
    if (sides.size() != 2 || picture.isEmpty())
        return; // free: the area stays as it is
    const double wide = sides[0].toDouble(), high = sides[1].toDouble();
    if (wide <= 0 || high <= 0)
        return;
    // Even sides, as the crop makes them.
    int width = picture.width() / 2 * 2;
    int height = static_cast<int>(width * high / wide) / 2 * 2;
    if (height > picture.height()) {
        height = picture.height() / 2 * 2;
        width = static_cast<int>(height * wide / high) / 2 * 2;
    }
    setVideoArea(
        QRect((picture.width() - width) / 2, (picture.height() - height) / 2, width, height));
}

// Shows the outside warning from the video values, then hides rectangle and handles when no video
// is chosen or no frame is shown; otherwise draws the rectangle with its sizes written inside.
void CropEditor::placeRectangle()
{
    const QRect area = videoArea();
    // The warning needs a known picture size; before one there is nothing to check against.
    m_outside->setVisible(!pictureSize().isEmpty() && !InsideFrame(area.x(), area.y(), area.width(),
                                                                   area.height(), pictureSize()));
    if (videoBox()->text().isEmpty() || frameDisplaySize().isEmpty()) {
        m_rectangle->hide();
        hideHandles();
        return;
    }
    const int percent = shownScale();
    m_rectangle->show();
    m_rectangle->setGeometry(ToScreen(NumberIn(valueBox(QStringLiteral("编辑框13"))), percent),
                             ToScreen(NumberIn(valueBox(QStringLiteral("编辑框14"))), percent),
                             ToScreen(NumberIn(valueBox(QStringLiteral("编辑框15"))), percent),
                             ToScreen(NumberIn(valueBox(QStringLiteral("编辑框16"))), percent));
    const QSize shown = frameDisplaySize();
    // The source size here is the shown frame turned back into video pixels with the same scale,
    // not read from the video.
    m_rectangle->setText(
        QCoreApplication::translate(
            "RegionEditors",
            "原视频宽度：%1，原视频高度：%2\n\n裁切区域宽度：%3，裁切区域高度：%4\n\n"
            "裁切区域左距：%5，裁切区域顶距：%6\n\n（裁切的区域保留，区域外的删除）")
            .arg(QString::number(ToWholeVideo(shown.width(), percent)),
                 QString::number(ToWholeVideo(shown.height(), percent)),
                 valueBox(QStringLiteral("编辑框15"))->text(),
                 valueBox(QStringLiteral("编辑框16"))->text(),
                 valueBox(QStringLiteral("编辑框13"))->text(),
                 valueBox(QStringLiteral("编辑框14"))->text()));
    // Handles follow the rectangle only when they already show; a hidden set stays hidden.
    if (m_selected && handle(QStringLiteral("左上"))->isVisible())
        placeHandles();
}

// Clicking the rectangle selects it: it goes on top, takes the keyboard focus so arrows reach it,
// and gets its handles.
void CropEditor::select()
{
    m_selected = true;
    m_rectangle->raise();
    m_rectangle->setFocus(Qt::MouseFocusReason);
    placeHandles();
}

void CropEditor::hideHandles()
{
    for (DraggableBox* handle : std::as_const(m_handles))
        handle->hide();
}

// Handles are centred on the screen rectangle's corners and edge midpoints; right and bottom here
// are one past the last pixel (x plus width), so the right handles sit on the outer line.
void CropEditor::placeHandles()
{
    const QRect r = m_rectangle->geometry();
    const auto place = [this](const QString& name, int x, int y) {
        QWidget* h = handle(name);
        h->move(x - kHandleHalf, y - kHandleHalf);
        // Stored so the drop can tell how far this handle moved since it was placed.
        h->setProperty("placedAt", h->pos());
        h->show();
        h->raise();
    };
    const int left = r.x();
    const int right = r.x() + r.width();
    const int top = r.y();
    const int bottom = r.y() + r.height();
    place(QStringLiteral("左上"), left, top);
    place(QStringLiteral("右上"), right, top);
    place(QStringLiteral("左下"), left, bottom);
    place(QStringLiteral("右下"), right, bottom);
    // The middle handles only where there is room between the corners.
    const bool tall = r.height() >= 3 * kHandleSize;
    const bool wide = r.width() >= 3 * kHandleSize;
    handle(QStringLiteral("左中"))->setVisible(tall);
    handle(QStringLiteral("右中"))->setVisible(tall);
    handle(QStringLiteral("中中"))->setVisible(wide);
    handle(QStringLiteral("中下"))->setVisible(wide);
    if (tall) {
        place(QStringLiteral("左中"), left, top + r.height() / 2);
        place(QStringLiteral("右中"), right, top + r.height() / 2);
    }
    if (wide) {
        place(QStringLiteral("中中"), left + r.width() / 2, top);
        place(QStringLiteral("中下"), left + r.width() / 2, bottom);
    }
}

// The screen offset becomes whole video pixels, and only the edges the handle's name stands for
// move.
void CropEditor::dragHandle(const QString& name, QPoint offset)
{
    // The edge follows the mouse to the nearest whole video pixel; the opposite edge stays.
    const int percent = shownScale();
    const int dx = ToWholeVideo(offset.x(), percent);
    const int dy = ToWholeVideo(offset.y(), percent);
    const QRect area = videoArea();
    int left = area.x();
    int top = area.y();
    int right = area.x() + area.width();
    int bottom = area.y() + area.height();
    if (name.startsWith(u'左'))
        left = std::min(left + dx, right - 1);
    if (name.startsWith(u'右'))
        right = std::max(right + dx, left + 1);
    // The handle named 中中 sits at the middle of the top edge, so it moves the top.
    if (name.endsWith(u'上') || name == u"中中")
        top = std::min(top + dy, bottom - 1);
    if (name.endsWith(u'下'))
        bottom = std::max(bottom + dy, top + 1);
    setVideoArea(QRect(left, top, right - left, bottom - top));
}

bool CropEditor::moveByKey(QKeyEvent* event)
{
    // The keys act only on a selected rectangle whose handles show; one press is one video
    // pixel (Shift sizes instead of moving).
    if (!m_selected || !handle(QStringLiteral("左上"))->isVisible())
        return false;
    QRect area = videoArea();
    const bool sizing = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Left:
        // Shift changes width or height with the left and top fixed; setVideoArea then keeps both
        // at least 1.
        sizing ? area.setWidth(area.width() - 1) : area.translate(-1, 0);
        break;
    case Qt::Key_Right:
        sizing ? area.setWidth(area.width() + 1) : area.translate(1, 0);
        break;
    case Qt::Key_Up:
        sizing ? area.setHeight(area.height() - 1) : area.translate(0, -1);
        break;
    case Qt::Key_Down:
        sizing ? area.setHeight(area.height() + 1) : area.translate(0, 1);
        break;
    default:
        return false;
    }
    setVideoArea(area);
    return true;
}

// A press anywhere on the dialog outside the rectangle drops its handles before the usual
// handling.
void CropEditor::mousePressEvent(QMouseEvent* event)
{
    hideHandles();
    FramePreview::mousePressEvent(event);
}

void CropEditor::save()
{
    const QRect area = videoArea();
    // Checked in whole video pixels, as rounded by videoArea; nothing is copied back when the area
    // leaves the frame.
    if (!InsideFrame(area.x(), area.y(), area.width(), area.height(), pictureSize())) {
        QMessageBox::information(
            this, Hint(),
            QCoreApplication::translate("RegionEditors", "裁切的区域不能超过视频的区域"));
        return;
    }
    for (int i = 0; i < m_targets.size(); ++i)
        m_targets[i]->setText(valueBox(QStringLiteral("编辑框%1").arg(13 + i))->text());
    accept();
}

// ---- watermark ------------------------------------------------------------------------------

WatermarkEditor::WatermarkEditor(QList<QLineEdit*> targets, QLineEdit* pictureBox,
                                 std::function<void()> saved, const QString& firstVideo,
                                 SettingsFile& settings, WatermarkPlacement anchoring,
                                 QWidget* parent, QComboBox* anchorBox)
    : FramePreview(
          {QCoreApplication::translate("RegionEditors", "智能编辑水印位置"),
           QCoreApplication::translate("RegionEditors", "第一步：选择一个待添加水印的视频"),
           QCoreApplication::translate("RegionEditors", "第二步：设置水印的位置"),
           QStringLiteral("智能编辑图片")},
          settings, firstVideo, parent),
      m_targets(std::move(targets)), m_pictureBox(pictureBox), m_saved(std::move(saved)),
      m_anchoring(std::move(anchoring)), m_anchorBox(anchorBox)
{
    setObjectName(QStringLiteral("WatermarkEditor"));
    // An anchor past the first entry counts the two values as margins from that corner, in percent
    // when the placement says so; the first keeps a plain left and top.
    const bool fromCorner = WatermarkAnchors().indexOf(m_anchoring.anchor) > 0;
    const QString unit =
        m_anchoring.percent ? QCoreApplication::translate("RegionEditors", "（%）") : QString();
    const QStringList labels =
        fromCorner
            ? QStringList{QCoreApplication::translate("RegionEditors", "横向边距%1：").arg(unit),
                          QCoreApplication::translate("RegionEditors", "纵向边距%1：").arg(unit)}
            : QStringList{QCoreApplication::translate("RegionEditors", "水印左距："),
                          QCoreApplication::translate("RegionEditors", "顶距：")};
    for (int i = 0; i < 2; ++i) {
        QLineEdit* box = addValueBox(labels[i], QStringLiteral("编辑框%1").arg(13 + i),
                                     m_targets.value(i) ? m_targets[i]->text() : QString());
        connect(box, &QLineEdit::textChanged, this, &WatermarkEditor::movePicture);
    }
    auto* change =
        Named(new QPushButton(QCoreApplication::translate("RegionEditors", "换一张水印图片"), this),
              QStringLiteral("超级按钮4"));
    valueRow()->addWidget(change);
    // The file dialog opens in the folder of the current picture; cancelling it changes nothing.
    connect(change, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getOpenFileName(
            this, QString(), QFileInfo(m_pictureBox->text()).absolutePath(),
            QCoreApplication::translate("RegionEditors", "图片文件 (*.jpg *.gif *.png *.jpeg)"));
        if (!chosen.isEmpty())
            changePicture(chosen);
    });
    connect(AddSaveButton(this, valueRow()), &QPushButton::clicked, this, &WatermarkEditor::save);
    m_picture = Named(new DraggableBox(surface()), QStringLiteral("动画物体1"));
    m_picture->setScaledContents(true);
    m_picture->setFocusPolicy(Qt::ClickFocus);
    takeKeysOn(m_picture, false);
    m_picture->hide();
    // The logo's own size is read from the file in the picture box, and logoSize scales from it.
    m_pictureSize = PictureSizeOf(m_pictureBox->text().toUtf8());
    connect(m_picture, &DraggableBox::dropped, this, [this] {
        // The logo moves by the whole video pixels the drag covered; the boxes get the values
        // that place it there, counted from the chosen corner.
        const QPoint moved = m_picture->movedBy();
        // The drag moves the logo's position in the picture, and placeAt turns that position back
        // into the values for the chosen corner.
        placeAt(
            PlacedAt(placement(), pictureSize(), logoSize()) +
            QPoint(ToWholeVideo(moved.x(), shownScale()), ToWholeVideo(moved.y(), shownScale())));
    });
    connect(this, &FramePreview::frameShown, this, &WatermarkEditor::placePicture);
}

// ValuesPlacing gives the box values that put the logo's top-left at the given video point under
// the current placement.
void WatermarkEditor::placeAt(QPoint at)
{
    const QPointF values = ValuesPlacing(placement(), at, pictureSize(), logoSize());
    valueBox(QStringLiteral("编辑框13"))->setText(NumberText(values.x()));
    valueBox(QStringLiteral("编辑框14"))->setText(NumberText(values.y()));
}

// The one-pixel step is added to the logo's position in the picture, not to the values themselves;
// a non-arrow key or a hidden logo returns false.
bool WatermarkEditor::moveByKey(QKeyEvent* event)
{
    const QPoint step = ArrowStep(event->key());
    if (step.isNull() || !m_picture->isVisible())
        return false;
    placeAt(PlacedAt(placement(), pictureSize(), logoSize()) + step);
    return true;
}

void WatermarkEditor::placePicture()
{
    const int percent = shownScale();
    const QString path = m_pictureBox->text();
    // The previous movie is deleted before each load, so repeated placements do not leave movies
    // behind on the label.
    delete m_movie;
    m_movie = nullptr;
    if (path.endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive)) {
        // An animated picture moves here as it will in the video.
        m_movie = new QMovie(path, QByteArray(), m_picture);
        m_picture->setMovie(m_movie);
        m_movie->start();
    } else {
        // Any other extension is loaded as a still picture.
        m_picture->setPixmap(QPixmap(path));
    }
    // Sized from logoSize in video pixels turned to screen pixels, and stretched by
    // setScaledContents to fit.
    m_picture->resize(ToScreen(logoSize().width(), percent),
                      ToScreen(logoSize().height(), percent));
    m_picture->show();
    movePicture();
}

// With a share above zero and both sizes known, the logo's width is that percent of the video
// width and its height keeps the logo's ratio: video width 1920, share 10 and a 400×100 logo give
// 192×48. Otherwise the logo keeps its own size.
QSize WatermarkEditor::logoSize() const
{
    if (m_share <= 0 || pictureSize().isEmpty() || m_pictureSize.isEmpty())
        return m_pictureSize;
    const int width =
        std::max(1, static_cast<int>(std::lround(pictureSize().width() * m_share / 100)));
    return QSize(width, std::max(1, static_cast<int>(std::lround(double(m_pictureSize.height()) *
                                                                 width / m_pictureSize.width()))));
}

void WatermarkEditor::setLogoShare(double percent)
{
    m_share = percent;
    // The new size shows at once only if the logo is already on screen; otherwise the next shown
    // frame places it.
    if (m_picture->isVisible())
        placePicture();
}

WatermarkPlacement WatermarkEditor::placement() const
{
    // The anchor and unit stay as given; only the two values come from the boxes.
    WatermarkPlacement now = m_anchoring;
    now.left = NumberIn(valueBox(QStringLiteral("编辑框13")));
    now.top = NumberIn(valueBox(QStringLiteral("编辑框14")));
    return now;
}

void WatermarkEditor::movePicture()
{
    const int percent = shownScale();
    const QPoint at = PlacedAt(placement(), pictureSize(), logoSize());
    m_picture->move(ToScreen(at.x(), percent), ToScreen(at.y(), percent));
}

// A file whose size cannot be read, or reads as zero, is refused with a message and leaves the
// picture, box and size unchanged.
bool WatermarkEditor::changePicture(const QString& path)
{
    const QSize size = PictureSizeOf(path.toUtf8());
    if (size.width() <= 0 || size.height() <= 0) {
        QMessageBox::information(
            this, Hint(),
            QCoreApplication::translate("RegionEditors", "请重新选择一张有效的图片。"));
        return false;
    }
    m_pictureSize = size;
    m_pictureBox->setText(path);
    // m_saved runs after the box has the new path and before the logo is redrawn.
    if (m_saved)
        m_saved();
    placePicture();
    return true;
}

void WatermarkEditor::save()
{
    // Placed by left and top near a corner of the picture: saved as that corner and its
    // margins, so the logo keeps to the corner on videos of other sizes.
    const QSize picture = pictureSize();
    // Only with an anchor box given, the plain left-and-top placement and known picture and logo
    // sizes; otherwise the box values are copied as they are.
    if (m_anchorBox && WatermarkAnchors().indexOf(m_anchoring.anchor) == 0 && !picture.isEmpty() &&
        !logoSize().isEmpty()) {
        const QPoint at = PlacedAt(placement(), picture, logoSize());
        const int right = picture.width() - at.x() - logoSize().width();
        const int bottom = picture.height() - at.y() - logoSize().height();
        // A margin counts as near when it is not negative and at most a quarter of that side.
        const auto near = [](int margin, int side) { return margin >= 0 && margin <= side / 4; };
        const bool left = near(at.x(), picture.width()), top = near(at.y(), picture.height());
        const bool rightSide = near(right, picture.width());
        const bool bottomSide = near(bottom, picture.height());
        if ((left || rightSide) && (top || bottomSide)) {
            // Corner 1 is top-left, 2 top-right, 3 bottom-left, 4 bottom-right; when both opposite
            // sides are near, left and top win. A 192×48 logo at 1700,20 on 1920×1080 has right
            // margin 28 and top 20, so corner 2.
            const int corner = (bottomSide && !top ? 3 : 1) + (rightSide && !left ? 1 : 0);
            // In the tab's unit: pixels, or tenths of a percent of the picture.
            const auto margin = [this](int pixels, int side) {
                // Percent margins are rounded to a tenth: 28 pixels of 1920 gives round(14.58)/10
                // = 1.5.
                return m_anchoring.percent ? NumberText(std::round(pixels * 1000.0 / side) / 10)
                                           : QString::number(pixels);
            };
            ChooseWord(m_anchorBox, WatermarkAnchors().value(corner));
            m_targets.value(0)->setText(
                margin(rightSide && !left ? right : at.x(), picture.width()));
            m_targets.value(1)->setText(
                margin(bottomSide && !top ? bottom : at.y(), picture.height()));
            accept();
            return;
        }
    }
    // The values are copied as typed, in the same unit as the boxes.
    for (int i = 0; i < m_targets.size(); ++i)
        m_targets[i]->setText(valueBox(QStringLiteral("编辑框%1").arg(13 + i))->text());
    accept();
}
