// The guide's storyboard videos and sounds: every file the layout table
// names is in the home, in the form the program plays, and a video, its
// still and its button stand where nothing else on the screen is.
#include "guide.h"
#include "platform/media_backend.h"
#include "storyboard/frm_main.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

using guide::Guide;

struct GuideMedia : ::testing::Test
{
    const Guide& g = Guide::get();
    void SetUp() override { ASSERT_TRUE(g.error.isEmpty()) << g.error.toStdString(); }

    std::vector<const guide::Element*> sheet(int n) const
    {
        std::vector<const guide::Element*> out;
        for (const guide::Element& e : g.elements)
            if (e.sheet == n)
                out.push_back(&e);
        return out;
    }
};

} // namespace

TEST_F(GuideMedia, EveryVideoPlaysAFewSecondsAtItsSizeAndHasItsStill)
{
    const auto videos = sheet(4);
    EXPECT_GE(videos.size(), 4u);
    for (const guide::Element* v : videos) {
        SCOPED_TRACE(v->name.toStdString());
        const platform::MediaInfo info =
            platform::readMediaInfo(g.home + QStringLiteral("/video/") + v->name);
        ASSERT_TRUE(info.ok && info.hasVideo);
        EXPECT_EQ(QSize(info.width, info.height), v->place.size());
        EXPECT_EQ(v->place.size(), QSize(160, 120));
        EXPECT_GE(info.durationMs, 3000);
        EXPECT_LE(info.durationMs, 15000);
        // The still takes the video's place: the same size.
        const QImage still(g.home + QStringLiteral("/stills/") + frmMain::StillName(v->name));
        ASSERT_FALSE(still.isNull()) << frmMain::StillName(v->name).toStdString();
        EXPECT_EQ(still.size(), v->place.size());
    }
}

TEST_F(GuideMedia, AVideoStandsBesideItsTopicAndClearOfThePicturesAndCalculators)
{
    // Left of the command buttons and above the arrows, as every place.
    const QRect area(4, 40, 546, 342);
    for (const guide::Element* v : sheet(4)) {
        SCOPED_TRACE(v->storyboard.toStdString());
        const guide::Storyboard* s = g.find(v->storyboard);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(area.contains(v->place));
        EXPECT_FALSE(v->place.intersects(s->topic.adjusted(0, 0, 18, 0)));
        for (int other : {2, 3})
            for (const guide::Element* e : g.elementsOf(other, s->key)) {
                QRect r = e->place;
                if (other == 3 && r.size().isNull())
                    r.setSize(QImage(g.home + QStringLiteral("/Images/") + e->name).size());
                EXPECT_FALSE(v->place.intersects(r)) << e->name.toStdString();
            }
    }
}

TEST_F(GuideMedia, EverySoundIsASpokenWaveOfTheAudioFolder)
{
    const auto sounds = sheet(6);
    EXPECT_GE(sounds.size(), 2u);
    for (const guide::Element* s : sounds) {
        SCOPED_TRACE(s->name.toStdString());
        const platform::MediaInfo info =
            platform::readMediaInfo(g.home + QStringLiteral("/Audio/") + s->name);
        ASSERT_TRUE(info.ok);
        EXPECT_FALSE(info.hasVideo);
        EXPECT_GE(info.durationMs, 2000);
        EXPECT_LE(info.durationMs, 20000);
    }
}
