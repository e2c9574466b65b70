#include "presenters.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace mediagen {

const std::vector<Presenter>& presenters()
{
    static const std::vector<Presenter> all = [] {
        std::vector<Presenter> v;
        Presenter anna;
        anna.key = QStringLiteral("anna");
        anna.name = QStringLiteral("Anna");
        anna.voice = Voice{QStringLiteral("en-us+f3"), 150, 58, 0};
        anna.skin = QColor(232, 190, 158);
        anna.hairColour = QColor(84, 52, 34);
        anna.eyes = QColor(70, 110, 80);
        anna.lips = QColor(176, 76, 86);
        anna.hair = Presenter::Hair::Bob;
        anna.clothes = Presenter::Clothes::BlazerAndBlouse;
        anna.outer = QColor(28, 120, 124);
        anna.inner = QColor(246, 244, 236);
        anna.detail = QColor(210, 170, 60);
        anna.blinkSeed = 7;
        v.push_back(anna);

        Presenter ben;
        ben.key = QStringLiteral("ben");
        ben.name = QStringLiteral("Ben");
        ben.voice = Voice{QStringLiteral("en-us+m3"), 158, 38, 0};
        ben.skin = QColor(140, 94, 66);
        ben.hairColour = QColor(28, 24, 24);
        ben.eyes = QColor(58, 40, 30);
        ben.lips = QColor(110, 62, 56);
        ben.hair = Presenter::Hair::ShortCurly;
        ben.clothes = Presenter::Clothes::SuitAndTie;
        ben.outer = QColor(34, 44, 80);
        ben.inner = QColor(200, 222, 244);
        ben.detail = QColor(178, 40, 48);
        ben.beard = true;
        ben.blinkSeed = 3;
        v.push_back(ben);

        Presenter carla;
        carla.key = QStringLiteral("carla");
        carla.name = QStringLiteral("Carla");
        carla.voice = Voice{QStringLiteral("en-gb-x-rp+f4"), 142, 66, 0};
        carla.skin = QColor(244, 214, 192);
        carla.hairColour = QColor(206, 206, 212);
        carla.eyes = QColor(70, 100, 150);
        carla.lips = QColor(160, 70, 90);
        carla.hair = Presenter::Hair::SilverBun;
        carla.clothes = Presenter::Clothes::CardiganAndScarf;
        carla.outer = QColor(124, 36, 58);
        carla.inner = QColor(236, 226, 210);
        carla.detail = QColor(232, 170, 50);
        carla.glasses = true;
        carla.blinkSeed = 11;
        v.push_back(carla);
        return v;
    }();
    return all;
}

bool isPresenter(const QString& key)
{
    for (const Presenter& p : presenters())
        if (p.key == key)
            return true;
    return false;
}

const Presenter& presenter(const QString& key)
{
    for (const Presenter& p : presenters())
        if (p.key == key)
            return p;
    return presenters().front();
}

namespace {

void paintClothes(QPainter& p, const Presenter& w)
{
    // Shoulders: a rounded body from the neck down to the bottom edge.
    QPainterPath body;
    body.moveTo(14, 121);
    body.cubicTo(14, 98, 26, 90, 48, 86);
    body.lineTo(72, 86);
    body.cubicTo(94, 90, 106, 98, 106, 121);
    body.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(w.outer);
    p.drawPath(body);

    switch (w.clothes) {
    case Presenter::Clothes::BlazerAndBlouse: {
        // A blouse in a deep V between the lapels.
        QPainterPath blouse;
        blouse.moveTo(48, 86);
        blouse.lineTo(72, 86);
        blouse.lineTo(60, 112);
        blouse.closeSubpath();
        p.setBrush(w.inner);
        p.drawPath(blouse);
        p.setPen(QPen(w.outer.darker(135), 1.4));
        p.drawLine(QPointF(47, 87), QPointF(60, 116));
        p.drawLine(QPointF(73, 87), QPointF(60, 116));
        p.setPen(Qt::NoPen);
        // A small pendant.
        p.setBrush(w.detail);
        p.drawEllipse(QPointF(60, 100), 2.2, 2.2);
        break;
    }
    case Presenter::Clothes::SuitAndTie: {
        QPainterPath shirt;
        shirt.moveTo(49, 86);
        shirt.lineTo(71, 86);
        shirt.lineTo(60, 118);
        shirt.closeSubpath();
        p.setBrush(w.inner);
        p.drawPath(shirt);
        // Collar points.
        p.setBrush(w.inner.lighter(108));
        QPolygonF left, right;
        left << QPointF(50, 85) << QPointF(59, 89) << QPointF(54, 95);
        right << QPointF(70, 85) << QPointF(61, 89) << QPointF(66, 95);
        p.drawPolygon(left);
        p.drawPolygon(right);
        // The tie: knot and blade.
        p.setBrush(w.detail);
        QPolygonF knot, blade;
        knot << QPointF(57, 88) << QPointF(63, 88) << QPointF(62, 93) << QPointF(58, 93);
        blade << QPointF(58, 93) << QPointF(62, 93) << QPointF(64.5, 112) << QPointF(60, 117)
              << QPointF(55.5, 112);
        p.drawPolygon(knot);
        p.drawPolygon(blade);
        p.setPen(QPen(w.outer.darker(150), 1.4));
        p.drawLine(QPointF(48, 87), QPointF(58, 120));
        p.drawLine(QPointF(72, 87), QPointF(62, 120));
        p.setPen(Qt::NoPen);
        break;
    }
    case Presenter::Clothes::CardiganAndScarf: {
        // A round-necked top under an open cardigan, and a scarf knotted at
        // the throat with its ends hanging.
        p.setBrush(w.inner);
        p.drawRect(QRectF(50, 86, 20, 35));
        p.setPen(QPen(w.outer.darker(140), 1.2));
        p.drawLine(QPointF(50, 90), QPointF(50, 121));
        p.drawLine(QPointF(70, 90), QPointF(70, 121));
        p.setPen(Qt::NoPen);
        p.setBrush(w.detail);
        QPainterPath scarf;
        scarf.moveTo(45, 84);
        scarf.cubicTo(52, 92, 68, 92, 75, 84);
        scarf.lineTo(76, 89);
        scarf.cubicTo(68, 97, 52, 97, 44, 89);
        scarf.closeSubpath();
        p.drawPath(scarf);
        QPolygonF end1, end2;
        end1 << QPointF(58, 92) << QPointF(63, 92) << QPointF(60, 110) << QPointF(55, 108);
        end2 << QPointF(61, 92) << QPointF(66, 93) << QPointF(67, 106) << QPointF(62, 107);
        p.drawPolygon(end1);
        p.setBrush(w.detail.darker(118));
        p.drawPolygon(end2);
        // A pattern of dots on the scarf.
        p.setBrush(w.detail.lighter(140));
        for (double x = 48; x < 74; x += 5)
            p.drawEllipse(QPointF(x, 88.5 + (x - 60) * (x - 60) / 120.0), 0.9, 0.9);
        break;
    }
    }
}

void paintHairBehind(QPainter& p, const Presenter& w)
{
    p.setPen(Qt::NoPen);
    p.setBrush(w.hairColour);
    switch (w.hair) {
    case Presenter::Hair::Bob: {
        // Chin-length hair framing the face.
        QPainterPath bob;
        bob.moveTo(35, 74);
        bob.cubicTo(31, 52, 34, 26, 60, 24);
        bob.cubicTo(86, 26, 89, 52, 85, 74);
        bob.cubicTo(82, 77, 78, 77, 76, 74);
        bob.lineTo(44, 74);
        bob.cubicTo(42, 77, 38, 77, 35, 74);
        bob.closeSubpath();
        p.drawPath(bob);
        break;
    }
    case Presenter::Hair::SilverBun:
        p.drawEllipse(QPointF(60, 23), 9, 8);
        p.setBrush(w.hairColour.darker(112));
        p.drawEllipse(QPointF(60, 23), 4, 3.5);
        break;
    case Presenter::Hair::ShortCurly:
        break;
    }
}

void paintHairFront(QPainter& p, const Presenter& w)
{
    p.setPen(Qt::NoPen);
    p.setBrush(w.hairColour);
    switch (w.hair) {
    case Presenter::Hair::Bob: {
        // A fringe swept to one side.
        QPainterPath fringe;
        fringe.moveTo(40, 48);
        fringe.cubicTo(38, 30, 50, 26, 62, 27);
        fringe.cubicTo(76, 28, 82, 36, 80, 48);
        fringe.cubicTo(74, 38, 64, 36, 54, 40);
        fringe.cubicTo(48, 42, 43, 45, 40, 48);
        fringe.closeSubpath();
        p.drawPath(fringe);
        break;
    }
    case Presenter::Hair::ShortCurly: {
        // Close-cropped curls over the top of the head.
        QPainterPath cap;
        cap.moveTo(40, 45);
        cap.cubicTo(38, 28, 50, 24, 60, 24);
        cap.cubicTo(70, 24, 82, 28, 80, 45);
        cap.cubicTo(76, 36, 68, 33, 60, 33);
        cap.cubicTo(52, 33, 44, 36, 40, 45);
        cap.closeSubpath();
        p.drawPath(cap);
        for (int i = 0; i < 9; ++i) {
            const double a = M_PI * (0.08 + 0.84 * i / 8.0);
            p.drawEllipse(QPointF(60 - 19 * std::cos(a), 41 - 15 * std::sin(a)), 3.2, 3.2);
        }
        break;
    }
    case Presenter::Hair::SilverBun: {
        // Hair drawn back from the forehead, a soft parting.
        QPainterPath back;
        back.moveTo(40, 50);
        back.cubicTo(37, 30, 50, 27, 60, 27);
        back.cubicTo(70, 27, 83, 30, 80, 50);
        back.cubicTo(78, 40, 70, 33, 60, 34);
        back.cubicTo(50, 33, 42, 40, 40, 50);
        back.closeSubpath();
        p.drawPath(back);
        p.setPen(QPen(w.hairColour.darker(125), 0.8));
        p.drawLine(QPointF(56, 28), QPointF(58, 34));
        p.drawLine(QPointF(48, 31), QPointF(46, 38));
        p.drawLine(QPointF(70, 31), QPointF(73, 38));
        p.setPen(Qt::NoPen);
        break;
    }
    }
}

void paintFace(QPainter& p, const Presenter& w, const Expression& e)
{
    p.setPen(Qt::NoPen);
    // Neck, ears and face.
    p.setBrush(w.skin.darker(110));
    p.drawRect(QRectF(52, 66, 16, 22));
    p.setBrush(w.skin);
    p.drawEllipse(QPointF(40, 53), 3.5, 5.5);
    p.drawEllipse(QPointF(80, 53), 3.5, 5.5);
    QPainterPath face;
    face.moveTo(41, 48);
    face.cubicTo(41, 30, 50, 28, 60, 28);
    face.cubicTo(70, 28, 79, 30, 79, 48);
    face.cubicTo(79, 64, 70, 76, 60, 76);
    face.cubicTo(50, 76, 41, 64, 41, 48);
    p.drawPath(face);

    if (w.beard) {
        // A short, neat beard along the jaw and around the mouth.
        QColor b = w.hairColour;
        b.setAlpha(200);
        p.setBrush(b);
        QPainterPath beard;
        beard.moveTo(41.5, 54);
        beard.cubicTo(43, 68, 51, 77, 60, 77);
        beard.cubicTo(69, 77, 77, 68, 78.5, 54);
        beard.cubicTo(76, 62, 72, 66, 67, 65);
        beard.cubicTo(63, 63, 57, 63, 53, 65);
        beard.cubicTo(48, 66, 44, 62, 41.5, 54);
        beard.closeSubpath();
        p.drawPath(beard);
    }

    // Cheeks.
    QColor blush = w.lips;
    blush.setAlpha(40);
    p.setBrush(blush);
    p.drawEllipse(QPointF(47, 60), 4, 2.5);
    p.drawEllipse(QPointF(73, 60), 4, 2.5);

    // Eyes: white, iris, pupil; the eyelid closes from the top.
    for (double x : {52.0, 68.0}) {
        const QRectF eye(x - 4, 47, 8, 5);
        p.setBrush(QColor(250, 250, 248));
        p.drawEllipse(eye);
        p.setBrush(w.eyes);
        p.drawEllipse(QPointF(x, 49.5), 2.1, 2.1);
        p.setBrush(QColor(20, 20, 24));
        p.drawEllipse(QPointF(x, 49.5), 0.9, 0.9);
        if (e.eyelid > 0) {
            p.setBrush(w.skin.darker(104));
            p.drawRect(QRectF(x - 4.5, 46.5, 9, 5.5 * std::min(1.0, e.eyelid)));
        }
        p.setPen(QPen(w.skin.darker(150), 0.7));
        p.setBrush(Qt::NoBrush);
        if (e.eyelid >= 0.95)
            p.drawLine(QPointF(x - 4, 51.5), QPointF(x + 4, 51.5));
        else
            p.drawArc(eye, 20 * 16, 140 * 16);
        p.setPen(Qt::NoPen);
    }
    // Eyebrows in the hair's colour (a little darker for silver hair).
    const QColor brow =
        w.hair == Presenter::Hair::SilverBun ? w.hairColour.darker(160) : w.hairColour.darker(110);
    p.setPen(QPen(brow, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(47.5, 44.5), QPointF(56, 43.5));
    p.drawLine(QPointF(64, 43.5), QPointF(72.5, 44.5));
    // Nose.
    p.setPen(QPen(w.skin.darker(135), 1.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(60, 51), QPointF(58.5, 59));
    p.drawLine(QPointF(58.5, 59), QPointF(61.5, 59.5));
    p.setPen(Qt::NoPen);

    // Mouth: a smile when closed, an opening that grows with the sound.
    const double open = std::clamp(e.mouth, 0.0, 1.0);
    if (open < 0.08) {
        p.setPen(QPen(w.lips.darker(110), 1.5, Qt::SolidLine, Qt::RoundCap));
        QPainterPath smile;
        smile.moveTo(54.5, 66);
        smile.quadTo(60, 69.5, 65.5, 66);
        p.setBrush(Qt::NoBrush);
        p.drawPath(smile);
        p.setPen(Qt::NoPen);
    } else {
        const double h = 1.5 + open * 6.5, wdt = 10 - open * 2;
        const QRectF mouth(60 - wdt / 2, 65 - h * 0.3, wdt, h);
        p.setBrush(w.lips);
        p.drawEllipse(mouth.adjusted(-1, -1, 1, 1));
        p.setBrush(QColor(70, 20, 30));
        p.drawEllipse(mouth);
        if (open > 0.35) {
            p.setBrush(QColor(245, 245, 240));
            p.drawRect(QRectF(mouth.left() + 1.5, mouth.top() + 0.3, mouth.width() - 3, 1.3));
        }
    }

    if (w.glasses) {
        p.setPen(QPen(QColor(60, 50, 60), 1.1));
        p.setBrush(QColor(255, 255, 255, 30));
        p.drawRoundedRect(QRectF(45.5, 45, 13, 9), 3, 3);
        p.drawRoundedRect(QRectF(61.5, 45, 13, 9), 3, 3);
        p.drawLine(QPointF(58.5, 48), QPointF(61.5, 48));
        p.drawLine(QPointF(45.5, 48), QPointF(41.5, 47));
        p.drawLine(QPointF(74.5, 48), QPointF(78.5, 47));
        p.setPen(Qt::NoPen);
    }
}

} // namespace

void paintPresenter(QPainter& p, const QRectF& area, const Presenter& who, const Expression& e)
{
    const double scale = std::min(area.width(), area.height()) / 120.0;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(area.left() + (area.width() - 120 * scale) / 2,
                area.top() + area.height() - 120 * scale);
    p.scale(scale, scale);
    p.setClipRect(QRectF(0, 0, 120, 120));
    paintClothes(p, who);
    // The head turns about the neck.
    p.translate(60, 84 + e.nod);
    p.rotate(e.tilt);
    p.translate(-60, -84);
    paintHairBehind(p, who);
    paintFace(p, who, e);
    paintHairFront(p, who);
    p.restore();
}

bool presenterTrack(const Presenter& who, const QString& words, Wave* track, QString* error)
{
    Wave speech;
    if (!speakToWave(words, who.voice, &speech, error))
        return false;
    track->rate = speech.rate;
    track->samples.clear();
    track->appendSilence(0.5);
    track->append(speech);
    track->appendSilence(0.5);
    return true;
}

TalkingHead::TalkingHead(const Presenter& who, const Wave& track, int fps)
    : m_who(who), m_fps(std::max(1, fps))
{
    const int frames = std::max(1, int(std::ceil(track.seconds() * m_fps)));
    std::vector<double> raw(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        raw[size_t(i)] = track.loudness(double(i) / m_fps, double(i + 1) / m_fps);
    // Normalise by a loud frame of the track (the 90th percentile), so that
    // soft and loud voices open the mouth alike.
    std::vector<double> sorted = raw;
    std::sort(sorted.begin(), sorted.end());
    const double ref = std::max(1e-4, sorted[size_t(double(sorted.size() - 1) * 0.9)]);
    m_level.resize(raw.size());
    double prev = 0;
    for (size_t i = 0; i < raw.size(); ++i) {
        const double v = std::clamp(raw[i] / ref, 0.0, 1.0);
        // Quick to open, a little slower to close.
        prev = v > prev ? v : prev * 0.45 + v * 0.55;
        m_level[i] = prev < 0.12 ? 0 : prev;
    }
    // Blinks every 2.4 to 4.4 s, at moments of the presenter's own.
    unsigned s = unsigned(who.blinkSeed) * 2654435761u;
    for (double t = 0.6 + (s % 100) / 100.0; t < track.seconds();) {
        m_blinks.push_back(t);
        s = s * 1103515245u + 12345u;
        t += 2.4 + double((s >> 8) % 200) / 100.0;
    }
}

Expression TalkingHead::at(const FrameTime& t) const
{
    Expression e;
    const size_t i = std::min(m_level.size() - 1, size_t(std::max(0, t.index)));
    e.mouth = m_level[i];
    for (double b : m_blinks) {
        const double d = t.seconds - b;
        if (d >= 0 && d < 0.2)
            e.eyelid = d < 0.1 ? 1.0 : 0.5;
    }
    // A slow sway while speaking, at rest otherwise.
    double speaking = 0;
    for (size_t k = i >= 8 ? i - 8 : 0; k <= std::min(m_level.size() - 1, i + 8); ++k)
        speaking = std::max(speaking, m_level[k]);
    e.nod = speaking * 0.8 * std::sin(t.seconds * 2.1 + m_who.blinkSeed);
    e.tilt = speaking * 2.0 * std::sin(t.seconds * 0.9 + m_who.blinkSeed * 0.5);
    return e;
}

} // namespace mediagen
