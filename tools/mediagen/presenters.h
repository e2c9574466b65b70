// The three presenters of the title: three different people, each with a
// face, hair, clothes and a voice of their own, painted head and shoulders.
// A TalkingHead turns a presenter's sound track into the movement of each
// video frame: the mouth opens with the loudness of the words, the eyes
// blink now and then, the head moves a little while speaking.
// makePresenterVideo (presenter_video.h) does all of it for one video; by
// hand it goes:
//
//   Wave track;
//   presenterTrack(presenter("carla"), words, &track, &error);
//   TalkingHead head(presenter("carla"), track, spec.fps);
//   encodeVideo(avi, track, spec, [&](const FrameTime& t) {
//       QImage frame(spec.size, QImage::Format_RGB32);
//       QPainter p(&frame);
//       ... background ...
//       paintPresenter(p, QRectF(0, 0, 120, 120), head.presenter(), head.at(t));
//       return frame;
//   }, &error);
#pragma once

#include "speech.h"
#include "video.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;

namespace mediagen {

struct Presenter
{
    enum class Hair { Bob, ShortCurly, SilverBun };
    enum class Clothes { BlazerAndBlouse, SuitAndTie, CardiganAndScarf };

    QString key;  // "anna", "ben", "carla"
    QString name; // as introduced on screen
    Voice voice;
    QColor skin;
    QColor hairColour;
    QColor eyes;
    QColor lips;
    Hair hair;
    Clothes clothes;
    QColor outer;  // jacket, blazer or cardigan
    QColor inner;  // blouse or shirt
    QColor detail; // tie or scarf
    bool glasses = false;
    bool beard = false;
    int blinkSeed = 1; // makes each presenter blink at different moments
};

// The three presenters in their fixed order: Anna, Ben, Carla.
const std::vector<Presenter>& presenters();

// The presenter with KEY ("anna", "ben" or "carla"); the first one for an
// unknown key (see isPresenter).
const Presenter& presenter(const QString& key);
bool isPresenter(const QString& key);

// How the face looks in one frame.
struct Expression
{
    double mouth = 0;  // 0 closed .. 1 wide open
    double eyelid = 0; // 0 open .. 1 closed
    double nod = 0;    // vertical offset of the head, in design units
    double tilt = 0;   // degrees
};

// Paints the presenter head and shoulders in AREA. The figure is designed
// in a 120 x 120 square, scaled uniformly to fit AREA, centred across it and
// standing on its bottom edge.
void paintPresenter(QPainter& p, const QRectF& area, const Presenter& who, const Expression& e);

// Speaks WORDS in the presenter's voice, with half a second of quiet before
// and after.
bool presenterTrack(const Presenter& who, const QString& words, Wave* track, QString* error);

// The movement of a presenter speaking a sound track.
class TalkingHead
{
public:
    TalkingHead(const Presenter& who, const Wave& track, int fps);
    const Presenter& presenter() const { return m_who; }
    Expression at(const FrameTime& t) const;

private:
    const Presenter& m_who;
    std::vector<double> m_level;  // smoothed, normalised loudness per frame
    std::vector<double> m_blinks; // start times of blinks, seconds
    int m_fps;
};

} // namespace mediagen
