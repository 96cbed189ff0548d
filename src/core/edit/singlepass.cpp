#include "singlepass.h"

#include "editcontrols.h"
#include "editjob.h"
#include "filtergraphs.h"
#include "merge/transitiontable.h"
#include "passfilters.h"
#include "picturepasses.h"
#include "subtitlefiles.h"
#include "tool/textops.h"
#include "watermarkplace.h"

#include <QCoreApplication>
#include <QHash>
#include <QRectF>

#include <algorithm>
#include <cmath>

using namespace EditControl;

namespace {

// The graph as it grows: runs of plain filters on the picture, joined by the steps that need
// more than one stream; each step's result gets a label of its own.
class PictureGraph
{
public:
    void add(const QString& filter) { m_filters << filter; }
    // A step that reads the current picture as `from` and writes `to`; its text is made from
    // the two labels.
    template <typename MakeStep> void step(MakeStep make)
    {
        flush();
        const QString made = nextLabel();
        m_graph << make(u'[' + m_label + u']', u'[' + made + u']');
        m_label = made;
    }
    // A label no other step uses, for the inner links of a step.
    QString nextLabel() { return QStringLiteral("v%1").arg(++m_labels); }
    QString finish()
    {
        flush();
        return m_graph.join(u';');
    }
    QString label() const { return u'[' + m_label + u']'; }

private:
    void flush()
    {
        if (m_filters.isEmpty())
            return;
        const QString made = nextLabel();
        m_graph << u'[' + m_label + u']' + m_filters.join(u',') + u'[' + made + u']';
        m_label = made;
        m_filters.clear();
    }

    QStringList m_filters{QStringLiteral("scale=trunc(iw/2)*2:trunc(ih/2)*2")};
    QStringList m_graph;
    QString m_label = QStringLiteral("0:v");
    int m_labels = 0;
};

// The single encode as it is put together, step by step in the order of the edit steps: the
// steps that are a filter alone add their filter to the picture's run of filters; the others
// (what brings in another input, changes the sound or the length, or checks the picture) have a
// part of their own here, built from the same graph builders as their passes.
class Composition
{
public:
    Composition(const EditOptions& options, const SinglePassInput& source)
        : m_options(options), m_source(source), m_rate(RateOrDefault(source.frameRate)),
          m_pictureSeconds(source.seconds), m_soundSeconds(source.seconds),
          m_keepsSound(source.hasSound)
    {
        m_picture.size =
            QSize(source.pictureSize.width() / 2 * 2, source.pictureSize.height() / 2 * 2);
        m_picture.offsetBeforeSpeed = OffsetBeforeSpeed(options, source.outputOffset);
        m_picture.outputRate = OutputRateOf(options, source.frameRate);
    }

    // Adds a step when it applies; false, with the reason in the plan, when the entry must go
    // through the chain instead.
    bool add(const EditStep& step)
    {
        if (step.filter) {
            if (ticked(step.box)) {
                if (const QString filter = step.filter(m_options, m_picture); !filter.isEmpty())
                    m_graph.add(filter);
            }
            return true;
        }
        // The user's own lines run as passes before or after the single encode.
        if (step.box == kCustomCommandsBox)
            return true;
        const Part part = PartOf(step.box);
        if (!part)
            return refuse(QCoreApplication::translate("EditJob", "一次编码还不能做这一步：") +
                          step.during);
        return (this->*part)();
    }

    using Part = bool (Composition::*)();
    // The part of the single encode of a step that is more than a filter; none for the others.
    static Part PartOf(const QString& box)
    {
        static const QHash<QString, Part> parts{
            {kTrimHeadBox, &Composition::trim},
            {kFrameRateBox, &Composition::frameRate},
            {kMuteBox, &Composition::mute},
            {kToLandscapeBox, &Composition::landscape},
            {kToPortraitBox, &Composition::portrait},
            {kRandomTransitionBox, &Composition::transition},
            {kSpeedBox, &Composition::speed},
            {kSampleRateBox, &Composition::sampleRate},
            {kSubtitleBox, &Composition::subtitle},
            {kFixedTextBox, &Composition::fixedText},
            {kAudioBox, &Composition::song},
            {kDelogoBox, &Composition::delogo},
            {kWatermarkBox, &Composition::watermark},
            {kTopBottomBox, &Composition::topAndBottom},
            {kBackgroundBox, &Composition::background},
            {kCropBox, &Composition::crop},
            {kBlurredBorderBox, &Composition::blurredBorder},
            {kSubtitleFileBox, &Composition::subtitleFile},
        };
        return parts.value(box);
    }

    SinglePassPlan finish()
    {
        QString graph = m_graph.finish();
        if (m_keepsSound && !m_soundMix.isEmpty())
            graph += u';' + m_soundMix;
        m_plan.arguments << QStringLiteral("-filter_complex") << graph << QStringLiteral("-map")
                         << m_graph.label();
        if (!m_keepsSound) {
            m_plan.arguments << QStringLiteral("-an");
        } else if (!m_soundMix.isEmpty()) {
            m_plan.arguments << QStringLiteral("-map") << QStringLiteral("[a]");
        } else {
            m_plan.arguments << QStringLiteral("-map") << m_soundInput;
            if (!m_sound.isEmpty())
                m_plan.arguments << QStringLiteral("-af") << m_sound.join(u',');
        }
        m_plan.arguments += m_output;
        m_plan.arguments << QStringLiteral("-vcodec") << QStringLiteral("h264");
        m_plan.possible = true;
        m_plan.expectedSeconds = longest();
        m_plan.keepsSound = m_keepsSound;
        m_plan.pictureSize = m_picture.size;
        return m_plan;
    }

    const SinglePassPlan& plan() const { return m_plan; }

private:
    bool ticked(const QString& box) const { return m_options.isTicked(box); }
    // The picture and the sound may come to differ in length (the transition shortens the
    // picture); the output lasts as long as the longer.
    double longest() const
    {
        return m_keepsSound ? std::max(m_pictureSeconds, m_soundSeconds) : m_pictureSeconds;
    }
    bool refuse(const QString& why)
    {
        m_plan.why = why;
        return false;
    }
    // A change that reads the picture twice takes two copies of the stream.
    template <typename GraphOfCopies> void twice(const GraphOfCopies& graphOfCopies)
    {
        m_graph.step([&](const QString& from, const QString& to) {
            const QString a = m_graph.nextLabel(), b = m_graph.nextLabel();
            return from + QStringLiteral("split[%1][%2];").arg(a, b) + graphOfCopies(a, b) + to;
        });
    }

    // As the chain cuts it: from the input, before any filter.
    bool trim()
    {
        if (const Trim trim = TrimOf(m_options, m_source.seconds); trim.applies) {
            m_plan.inputArguments << QStringLiteral("-ss") << NumberText(trim.start)
                                  << QStringLiteral("-t") << NumberText(trim.kept);
            m_pictureSeconds = m_soundSeconds = trim.kept;
        }
        return true;
    }
    // The rate as the chain's save sets it, so the same pictures are kept.
    bool frameRate()
    {
        if (ticked(kFrameRateBox))
            m_output << QStringLiteral("-r") << RateText(m_options.value(kFrameRate));
        return true;
    }
    bool mute()
    {
        if (ticked(kMuteBox))
            m_keepsSound = false;
        return true;
    }
    bool landscape()
    {
        QSize& size = m_picture.size;
        if (ticked(kToLandscapeBox) && size.width() < size.height()) {
            twice([](const QString& a, const QString& b) { return LandscapeGraph(a, b); });
            size.transpose();
            m_turnedLandscape = true;
        }
        return true;
    }
    bool portrait()
    {
        QSize& size = m_picture.size;
        if (!m_turnedLandscape && ticked(kToPortraitBox) && size.height() < size.width()) {
            twice([size](const QString& a, const QString& b) { return PortraitGraph(size, a, b); });
            size.transpose();
        }
        return true;
    }
    // The picture cut exactly at the split, the second half faded in and laid over the first's
    // end; the sound runs on unchanged, as the chain puts it back whole.
    bool transition()
    {
        if (!ticked(kRandomTransitionBox))
            return true;
        const TransitionPlace place = RandomTransitionPlace(
            m_source.path, m_pictureSeconds, m_source.wholeSeconds, m_picture.offsetBeforeSpeed);
        if (!place.why.isEmpty())
            return refuse(place.why);
        if (!place.shows)
            return true;
        twice([&](const QString& a, const QString& b) {
            const QString first = m_graph.nextLabel(), second = m_graph.nextLabel();
            return RandomTransitionGraph(a, b, first, second, QString(), place.split, place.fade,
                                         place.name, place.fadeFrames);
        });
        return true;
    }
    bool speed()
    {
        if (!ticked(kSpeedBox))
            return true;
        const double factor = ParseNumber(m_options.value(kSpeedFactor));
        // At the output's rate before the next step sees it, as in the chain: the scrolling text
        // moves by the picture and must move at the chain's pace.
        m_graph.add(SpeedPictureFilter(NumberText(factor), m_picture.outputRate));
        if (m_keepsSound)
            m_sound << SpeedSoundFilter(NumberText(factor));
        m_pictureSeconds *= factor;
        m_soundSeconds *= factor;
        m_plan.speedFactor = factor;
        return true;
    }
    bool sampleRate()
    {
        if (ticked(kSampleRateBox) && m_keepsSound)
            m_output << QStringLiteral("-ac") << QStringLiteral("1") << QStringLiteral("-ar")
                     << SampleRateOf(m_options.value(kSampleRateKilohertz));
        return true;
    }
    bool subtitle()
    {
        if (ticked(kSubtitleBox))
            m_graph.add(DrawTextFilter(m_options, m_source.font, m_source.subtitleTextFile,
                                       PicturesIn(m_source.outputOffset, m_picture.outputRate)));
        return true;
    }
    bool fixedText()
    {
        if (ticked(kFixedTextBox))
            m_graph.add(FixedTextFilter(m_options, m_source.font, m_source.fixedTextFile,
                                        m_source.outputOffset));
        return true;
    }
    bool song()
    {
        if (!ticked(kAudioBox))
            return true;
        const QString file = m_options.value(kAudioFile);
        const int index = m_inputs++;
        const QStringList seek = SongSeek(m_source.outputOffset).split(u' ', Qt::SkipEmptyParts);
        if (!m_keepsSound) {
            // Without sound of its own the new sound replaces it, as long as the video.
            m_soundSeconds = longest();
            m_plan.extraInputs << seek << QStringLiteral("-t") << NumberText(m_soundSeconds)
                               << QStringLiteral("-i") << file;
            m_soundInput = QStringLiteral("%1:a:0").arg(index);
            m_sound.clear();
            m_keepsSound = true;
        } else {
            m_plan.extraInputs << seek << QStringLiteral("-i") << file;
            const QString own = m_sound.isEmpty() ? QString() : m_sound.join(u',') + u',';
            m_soundMix =
                SoundMixGraph(QStringLiteral("[0:a]") + own,
                              QStringLiteral("[%1:a]").arg(index) + SongLevelFilter(m_options));
        }
        return true;
    }
    bool delogo()
    {
        if (!ticked(kDelogoBox))
            return true;
        const QRectF area = MosaicAreaOf(m_options);
        if (!RectangleInside(area, m_picture.size))
            return refuse(QCoreApplication::translate("EditJob", "去水印区域超出画面"));
        m_graph.add(DelogoFilter(area, m_picture.size));
        return true;
    }
    bool watermark()
    {
        if (!ticked(kWatermarkBox))
            return true;
        const QString file = m_options.value(kWatermarkFile);
        const bool animated = file.endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive);
        if (animated)
            m_plan.extraInputs << QStringLiteral("-ignore_loop") << QStringLiteral("0");
        m_plan.extraInputs << QStringLiteral("-i") << file;
        const int index = m_inputs++;
        const QSize sized = LogoSizeOn(m_options, m_picture.size, m_source.watermarkSize);
        const LogoPlace logo = LogoPlaceOn(WatermarkPlacementOf(m_options), m_picture.size, sized);
        if (!logo.note.isEmpty())
            m_plan.notes << logo.note;
        if (const QString note = LogoSizeNote(m_options, m_source.watermarkSize); !note.isEmpty())
            m_plan.notes << note;
        const QString scale = LogoScaleFilter(m_source.watermarkSize, sized);
        m_graph.step([&](const QString& from, const QString& to) {
            if (scale.isEmpty())
                return from + QStringLiteral("[%1:v]").arg(index) +
                       WatermarkOverlay(logo.overlay, animated) + to;
            const QString scaled = m_graph.nextLabel();
            return QStringLiteral("[%1:v]%2[%3];").arg(index).arg(scale, scaled) + from + u'[' +
                   scaled + u']' + WatermarkOverlay(logo.overlay, animated) + to;
        });
        return true;
    }
    bool topAndBottom()
    {
        if (!ticked(kTopBottomBox))
            return true;
        m_plan.extraInputs << QStringLiteral("-i") << m_options.value(kTopPicture)
                           << QStringLiteral("-i") << m_options.value(kBottomPicture);
        const int top = m_inputs;
        m_inputs += 2;
        m_graph.step([&](const QString& from, const QString& to) {
            const QString between = m_graph.nextLabel();
            return from +
                   QStringLiteral("[%1:v]overlay=0:0[%2];[%2][%3:v]")
                       .arg(top)
                       .arg(between)
                       .arg(top + 1) +
                   BottomPictureOverlay() + to;
        });
        return true;
    }
    // The picture, repeated at the video's rate for as long as the video lasts, is the canvas:
    // the result keeps every picture of the video, and lasts as the chain's does.
    bool background()
    {
        if (!ticked(kBackgroundBox))
            return true;
        const BackgroundLayout layout =
            BackgroundLayoutOf(m_options, m_picture.size, m_source.backgroundPictureSize);
        m_pictureSeconds = longest();
        m_plan.extraInputs << QStringLiteral("-f") << QStringLiteral("image2")
                           << QStringLiteral("-loop") << QStringLiteral("1")
                           << QStringLiteral("-framerate") << m_rate << QStringLiteral("-t")
                           << NumberText(m_pictureSeconds) << QStringLiteral("-i")
                           << m_options.value(kBackgroundPicture);
        const int index = m_inputs++;
        m_graph.step([&](const QString& from, const QString& to) {
            const QString canvas = m_graph.nextLabel(), shrunk = m_graph.nextLabel();
            return QStringLiteral("[%1:v]scale=%2:%3,setsar=1[%4];")
                       .arg(index)
                       .arg(layout.canvas.width())
                       .arg(layout.canvas.height())
                       .arg(canvas) +
                   from + BackgroundOverlayGraph(layout, canvas, shrunk) + to;
        });
        m_picture.size = layout.canvas;
        return true;
    }
    bool crop()
    {
        if (!ticked(kCropBox))
            return true;
        const QRectF area = CropAreaTyped(m_options);
        if (!RectangleInside(area, m_picture.size))
            return refuse(QCoreApplication::translate("EditJob", "裁切区域超出画面"));
        const CropArea cropped = CropAreaOf(area);
        m_picture.size = cropped.size;
        m_graph.add(cropped.filter);
        return true;
    }
    bool blurredBorder()
    {
        const QSize size = m_picture.size;
        if (ticked(kBlurredBorderBox) && size.width() > 0 && size.height() > 0) {
            twice([&](const QString& a, const QString& b) {
                return BlurredBorderGraph(size, m_options.number(kBlurredBorderPercent), a, b);
            });
        }
        return true;
    }

    // Burned on the picture as the steps before leave it; a track is added by the save.
    bool subtitleFile()
    {
        if (!ticked(kSubtitleFileBox) || m_source.subtitleScript.isEmpty())
            return true;
        m_graph.add(SubtitlesFilter(m_source.subtitleScript, m_source.subtitleFontsFolder));
        m_plan.subtitlePictureSize = m_picture.size;
        return true;
    }

    const EditOptions& m_options;
    const SinglePassInput& m_source;
    const QString m_rate;
    SinglePassPlan m_plan;
    PictureGraph m_graph;
    PictureState m_picture;
    int m_inputs = 1;
    double m_pictureSeconds;
    double m_soundSeconds;
    bool m_keepsSound;
    bool m_turnedLandscape = false;
    QString m_soundInput = QStringLiteral("0:a:0?");
    QStringList m_sound;
    QString m_soundMix;
    QStringList m_output;
};

} // namespace

bool SinglePassDoes(const EditStep& step)
{
    return step.filter || step.box == kCustomCommandsBox || Composition::PartOf(step.box);
}

SinglePassPlan PlanSinglePass(const EditOptions& options, const SinglePassInput& source)
{
    Composition composition(options, source);
    for (const EditStep& step : EditSteps()) {
        if (!composition.add(step))
            return composition.plan();
    }
    return composition.finish();
}
