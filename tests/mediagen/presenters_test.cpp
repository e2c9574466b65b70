// The presenters: three different people, and a face that follows its sound
// track.
#include "presenters.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <set>

using namespace mediagen;

namespace {

QImage portrait(const Presenter& who, const Expression& e)
{
    QImage img(120, 120, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    paintPresenter(p, img.rect(), who, e);
    p.end();
    return img;
}

// A track of quiet, a loud tone, quiet.
Wave quietLoudQuiet()
{
    Wave w;
    w.appendSilence(1.0);
    w.append(tones(w.rate, 1.0, {220}, 0.6, 0.01, 0.01));
    w.appendSilence(1.0);
    return w;
}

} // namespace

TEST(Presenters, ThreeDifferentPeopleWithThreeDifferentVoices)
{
    const auto& all = presenters();
    ASSERT_EQ(all.size(), 3u);
    std::set<QString> keys, voices;
    std::set<QRgb> skins, hair, clothes;
    std::vector<QImage> faces;
    for (const Presenter& p : all) {
        keys.insert(p.key);
        voices.insert(p.voice.espeak + QString::number(p.voice.pitch));
        skins.insert(p.skin.rgb());
        hair.insert(p.hairColour.rgb());
        clothes.insert(p.outer.rgb());
        faces.push_back(portrait(p, {}));
        EXPECT_TRUE(isPresenter(p.key));
        EXPECT_EQ(&presenter(p.key), &p);
    }
    EXPECT_EQ(keys, (std::set<QString>{"anna", "ben", "carla"}));
    EXPECT_EQ(voices.size(), 3u);
    EXPECT_EQ(skins.size(), 3u);
    EXPECT_EQ(hair.size(), 3u);
    EXPECT_EQ(clothes.size(), 3u);
    EXPECT_NE(faces[0], faces[1]);
    EXPECT_NE(faces[1], faces[2]);
    EXPECT_FALSE(isPresenter(QStringLiteral("dora")));
}

TEST(Presenters, TheMouthOpensWithTheSoundAndTheEyesBlink)
{
    const Presenter& anna = presenter(QStringLiteral("anna"));
    const Wave track = quietLoudQuiet();
    const int fps = 15;
    TalkingHead head(anna, track, fps);
    auto at = [&](double s) {
        FrameTime t;
        t.index = int(s * fps);
        t.seconds = double(t.index) / fps;
        t.total = track.seconds();
        return head.at(t);
    };
    EXPECT_EQ(at(0.3).mouth, 0.0);
    EXPECT_GT(at(1.5).mouth, 0.5);
    EXPECT_EQ(at(2.8).mouth, 0.0);
    // An open mouth and a closed eye are drawn differently.
    EXPECT_NE(portrait(anna, {}), portrait(anna, {1.0, 0, 0, 0}));
    EXPECT_NE(portrait(anna, {}), portrait(anna, {0, 1.0, 0, 0}));
    // Somewhere in a few seconds the eyes close, and not all the time.
    Wave longer;
    longer.appendSilence(10);
    TalkingHead still(anna, longer, fps);
    int closed = 0;
    for (int i = 0; i < 10 * fps; ++i) {
        FrameTime t;
        t.index = i;
        t.seconds = double(i) / fps;
        if (still.at(t).eyelid > 0)
            ++closed;
    }
    EXPECT_GT(closed, 0);
    EXPECT_LT(closed, fps); // well under a second of ten
}
