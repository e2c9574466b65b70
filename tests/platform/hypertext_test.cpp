#include "hypertext/paged_print_surface.h"
#include "hypertext/test_title.h"
#include "hypertext/topic_document.h"
#include "platform/hypertext.h"

#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

using namespace platform;

namespace {

const QString kSource =
    QStringLiteral(
        "@topic m1_sb100\n@title Setting goals\n@heading\n<h1>Setting goals</h1>\n@body\n"
        "<p><a href=\"'m1_sb110' 'master'\">Next step</a> and "
        "<a href=\"  'm8_sb101'  ' popup ' \">a word</a>.</p>\n"
        "<p><img src=\"chart.png\"></p>\n") +
    testing_title::longBody(60) +
    QStringLiteral("@topic m1_sb110\n@title Short\n@body\n<p>Short text.</p>\n"
                   "@topic m8_sb101\n@title Budget\n@body\n<p>A plan for money.</p>\n");

class HypertextControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testing_title::writePicture(dir, QStringLiteral("chart.png"), 120, 80);
        path = testing_title::build(dir, kSource);
        mv.resize(400, 300);
        mv.show();
    }

    // The first point of a region (scanned top to bottom) over a hotspot.
    QPoint hotspotPoint(HypertextRegion* r, const QString& data)
    {
        for (int y = 0; y < r->height(); y += 2)
            for (int x = 0; x < r->width(); x += 2)
                if (r->hotspotAt(QPoint(x, y)) == data)
                    return {x, y};
        ADD_FAILURE() << "no hotspot " << data.toStdString();
        return {};
    }

    QTemporaryDir dir;
    QString path;
    HypertextControl mv;
};

} // namespace

TEST_F(HypertextControlTest, MissingOrDamagedTitleGivesTheTitleError)
{
    EXPECT_EQ(mv.setTitleFile(dir.filePath(QStringLiteral("none.m14"))), kTitleFileError);
    QFile junk(dir.filePath(QStringLiteral("junk.m14")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("SQLite format 3\0garbage garbage garbage", 40);
    junk.close();
    EXPECT_EQ(mv.setTitleFile(junk.fileName()), kTitleFileError);
    EXPECT_EQ(mv.titleHandle(), 0);
    EXPECT_EQ(mv.nonScrollingRegion(), 0u);
    EXPECT_EQ(mv.scrollingRegion(), 0u);
    EXPECT_FALSE(mv.jumpToContext(QStringLiteral("m1_sb100")));
    EXPECT_EQ(mv.setTitleFile(path), 0);
    EXPECT_NE(mv.titleHandle(), 0);
}

TEST_F(HypertextControlTest, RegionsExistWithTheTitleAndTheTopic)
{
    ASSERT_EQ(mv.setTitleFile(path), 0);
    EXPECT_NE(mv.nonScrollingRegion(), 0u);
    EXPECT_EQ(mv.scrollingRegion(), 0u) << "no topic shown yet";
    EXPECT_EQ(mv.topicNumber(), 0);
    EXPECT_EQ(hwndMVGetWindow(mv.nonScrollingRegion()), mv.headingRegion());
    EXPECT_EQ(hwndMVGetWindow(0), nullptr);

    ASSERT_TRUE(mv.jumpToContext(QStringLiteral("M1_SB100")));
    EXPECT_EQ(mv.topicNumber(), 1);
    EXPECT_EQ(mv.contextString(), QStringLiteral("m1_sb100"));
    EXPECT_EQ(mv.lpMVSR(), mv.scrollingRegion());
    EXPECT_EQ(hwndMVGetWindow(mv.scrollingRegion()), mv.bodyRegion());
    EXPECT_GT(mv.topOffset(), 10);
    EXPECT_EQ(mv.topOffset(), mv.bodyRegion()->y());

    mv.setTopicNumber(2);
    EXPECT_EQ(mv.contextString(), QStringLiteral("m1_sb110"));
    EXPECT_EQ(mv.topOffset(), 0) << "a topic without a heading";
    mv.setTopicNumber(99);
    EXPECT_EQ(mv.topicNumber(), 2) << "an unknown number changes nothing";
    EXPECT_FALSE(mv.jumpToContext(QStringLiteral("m1_sb999")));
    EXPECT_EQ(mv.topicNumber(), 2);

    const MVHandle sr = mv.scrollingRegion();
    mv.setTitleFile(QString());
    EXPECT_EQ(mv.scrollingRegion(), 0u);
    EXPECT_EQ(hwndMVGetWindow(sr), nullptr) << "a stale handle finds nothing";
    EXPECT_EQ(yMVScrollY(sr, 1, 0), 0);
}

TEST_F(HypertextControlTest, ContextStringsConvertToAddresses)
{
    ASSERT_EQ(mv.setTitleFile(path), 0);
    const int32_t va = vaMVConvertContextString(mv.titleHandle(), QStringLiteral("m8_SB101"));
    ASSERT_NE(va, -1);
    EXPECT_NE(va, 3) << "an address is not a topic number";
    EXPECT_EQ(vaMVConvertContextString(mv.titleHandle(), QStringLiteral("m8_sb102")), -1);
    EXPECT_EQ(vaMVConvertContextString(0, QStringLiteral("m8_sb101")), -1);
    EXPECT_EQ(vaMVConvertContextString(uint16_t(mv.titleHandle() + 1), QStringLiteral("m8_sb101")),
              -1);
    EXPECT_FALSE(mv.jumpToAddress(3, 0));
    ASSERT_TRUE(mv.jumpToAddress(va, 0));
    EXPECT_EQ(mv.topicNumber(), 3);
}

TEST_F(HypertextControlTest, ScrollCodesStayInsideTheRange)
{
    ASSERT_EQ(mv.setTitleFile(path), 0);
    ASSERT_TRUE(mv.jumpToContext(QStringLiteral("m1_sb100")));
    const MVHandle sr = mv.scrollingRegion();
    const uint32_t sizes = ptMVGetScrollSizes(sr);
    const int xRange = int(sizes & 0xffff), yRange = int(sizes >> 16);
    EXPECT_EQ(xRange, 0);
    ASSERT_GT(yRange, 1000);
    EXPECT_EQ(yRange, mv.bodyRegion()->yRange());

    struct ThumbCase
    {
        int16_t thumb;
        int expected;
    };
    for (const ThumbCase c : {ThumbCase{120, 120}, ThumbCase{0, 0}, ThumbCase{-5, 0},
                              ThumbCase{int16_t(yRange), yRange},
                              ThumbCase{int16_t(yRange + 50), yRange}, ThumbCase{32767, yRange}}) {
        EXPECT_EQ(yMVScrollY(sr, 4, c.thumb), c.expected) << c.thumb;
        EXPECT_EQ(yMVGetYScrollPos(sr), c.expected) << c.thumb;
    }

    // Line steps go line by line to the end and stop there.
    const auto lines = mv.bodyRegion()->document()->lines();
    auto nextLineTop = [&](int from) {
        for (const auto& l : lines)
            if (int(std::floor(l.top)) > from)
                return std::min(int(std::floor(l.top)), yRange);
        return yRange;
    };
    yMVScrollY(sr, 4, 0);
    int pos = 0, steps = 0;
    for (;;) {
        const int next = yMVScrollY(sr, 1, 0);
        ASSERT_GE(next, pos);
        ASSERT_LE(next, yRange);
        if (next == pos)
            break;
        EXPECT_EQ(next, nextLineTop(pos)) << "one line at a time";
        pos = next;
        ++steps;
    }
    EXPECT_EQ(pos, yRange);
    EXPECT_GT(steps, 20);
    EXPECT_EQ(yMVScrollY(sr, 3, 0), yRange);
    // Page steps back to the top, each less than a page.
    while (pos > 0) {
        const int next = yMVScrollY(sr, 2, 0);
        ASSERT_LT(next, pos);
        EXPECT_LE(pos - next, mv.bodyRegion()->height());
        pos = next;
    }
    EXPECT_EQ(yMVScrollY(sr, 0, 0), 0);
    EXPECT_EQ(yMVScrollY(sr, 2, 0), 0);
    const int page = yMVScrollY(sr, 3, 0);
    EXPECT_GT(page, mv.bodyRegion()->height() / 2);
    EXPECT_LE(page, mv.bodyRegion()->height());
    EXPECT_EQ(yMVScrollY(sr, 9, 0), page) << "an unknown code changes nothing";
    EXPECT_EQ(xMVScrollX(sr, 1, 0), 0) << "no horizontal range";
}

TEST_F(HypertextControlTest, ScrolledEventFollowsPositionChanges)
{
    ASSERT_EQ(mv.setTitleFile(path), 0);
    ASSERT_TRUE(mv.jumpToContext(QStringLiteral("m1_sb100")));
    QSignalSpy spy(&mv, &HypertextControl::scrolled);
    yMVScrollY(mv.scrollingRegion(), 4, 50);
    yMVScrollY(mv.scrollingRegion(), 4, 50);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(HypertextControlTest, HidingPartialLinesShowsWholeLinesOnly)
{
    ASSERT_EQ(mv.setTitleFile(path), 0);
    ASSERT_TRUE(mv.jumpToContext(QStringLiteral("m1_sb100")));
    HypertextRegion* r = mv.bodyRegion();
    EXPECT_EQ(r->visibleTextHeight(), r->height());
    MVHidePartialLines(mv.scrollingRegion(), true);
    for (int16_t pos : {int16_t(0), int16_t(37), int16_t(301)}) {
        yMVScrollY(mv.scrollingRegion(), 4, pos);
        const int shown = r->visibleTextHeight();
        EXPECT_LE(shown, r->height());
        EXPECT_GT(shown, r->height() - 60);
        bool endsAtLine = false;
        for (const auto& l : r->document()->lines())
            endsAtLine |= int(std::ceil(l.bottom)) == pos + shown;
        EXPECT_TRUE(endsAtLine) << pos;
    }
}

TEST_F(HypertextControlTest, LaidOutSizeIsTheTopicsSize)
{
    ASSERT_EQ(mv.setTitleFile(path), 0);
    ASSERT_TRUE(mv.jumpToContext(QStringLiteral("m8_sb101")));
    mv.resize(640, 480);
    const uint32_t size = ptMVGetSize(mv.scrollingRegion());
    const int w = int(size & 0xffff), h = int(size >> 16);
    EXPECT_GT(w, 50);
    EXPECT_LT(w, 640) << "a short text is narrower than the region";
    EXPECT_GT(h, 10);
    EXPECT_LT(h, 80);
    EXPECT_EQ(ptMVGetSize(0), 0u);
}

TEST_F(HypertextControlTest, HotspotClickRaisesTheDataExactlyAsAuthored)
{
    ASSERT_EQ(mv.setTitleFile(path), 0);
    ASSERT_TRUE(mv.jumpToContext(QStringLiteral("m1_sb100")));
    std::vector<std::pair<int32_t, std::string>> events;
    QObject::connect(&mv, &HypertextControl::hotspotClicked,
                     [&](int32_t kind, const char* data, int16_t& handled) {
                         events.emplace_back(kind, data);
                         handled = -1;
                         // Showing another topic from the handler is safe.
                         mv.jumpToContext(QStringLiteral("m1_sb110"));
                     });
    HypertextRegion* r = mv.bodyRegion();
    const QPoint p = hotspotPoint(r, QStringLiteral("  'm8_sb101'  ' popup ' "));
    QTest::mouseClick(r, Qt::LeftButton, {}, p);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, 0);
    EXPECT_EQ(events[0].second, "  'm8_sb101'  ' popup ' ");
    EXPECT_EQ(mv.topicNumber(), 2);
    // A click beside any hotspot raises nothing.
    QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(r->width() - 3, r->height() - 3));
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(HypertextControlTest, PopupShowsAtItsPositionAndClosesOnClickOrKey)
{
    ASSERT_EQ(mv.setTitleFile(path), 0);
    mv.setPopupX(30);
    mv.setPopupY(-10);
    EXPECT_FALSE(mv.showPopup(99));
    ASSERT_TRUE(mv.showPopup(3));
    ASSERT_TRUE(mv.popup());
    EXPECT_TRUE(mv.popup()->isVisible());
    EXPECT_EQ(mv.popup()->pos(), mv.mapToGlobal(QPoint(30, -10)));
    EXPECT_LE(mv.popup()->width(), HypertextPopup::kMaxWidth);
    QTest::mouseClick(mv.popup(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(mv.popup());

    ASSERT_TRUE(mv.showPopup(3));
    QTest::keyClick(mv.popup(), Qt::Key_A);
    QCoreApplication::processEvents();
    EXPECT_FALSE(mv.popup());
}

TEST_F(HypertextControlTest, QueriesRunInAnyOrAllWordMode)
{
    ASSERT_EQ(mv.setTitleFile(path), 0);
    mv.runQuery(QStringLiteral("plan"));
    ASSERT_EQ(mv.resultCount(), 2) << "\"plans\" in topic 1 is a form of the word";
    EXPECT_EQ(mv.resultTopic(0), 1) << "sixty mentions outweigh one";
    EXPECT_EQ(mv.resultTopic(1), 3);
    EXPECT_EQ(mv.resultTitle(1), QStringLiteral("Budget"));
    mv.runQuery(QStringLiteral("money short"));
    ASSERT_EQ(mv.resultCount(), 2);
    EXPECT_EQ(std::set<int32_t>({mv.resultTopic(0), mv.resultTopic(1)}), std::set<int32_t>({2, 3}));
    mv.setAndMode(true);
    mv.runQuery(QStringLiteral("short text"));
    ASSERT_EQ(mv.resultCount(), 1);
    EXPECT_EQ(mv.resultTopic(0), 2);
    EXPECT_EQ(mv.resultTopic(1), 0);
    EXPECT_EQ(mv.resultTitle(-1), QString());
    mv.runQuery(QStringLiteral("short \"text) OR NEAR(*"));
    EXPECT_EQ(mv.resultCount(), 0) << "NEAR and OR are words here, which no topic holds";
}

TEST_F(HypertextControlTest, QueryWordsAreMarkedInTheChosenTopicUntilItGoes)
{
    ASSERT_EQ(mv.setTitleFile(path), 0);
    mv.runQuery(QStringLiteral("Money, PLANNED"));
    ASSERT_EQ(mv.resultCount(), 2);
    // Armed for topic 3: another topic shown first ends the marking.
    mv.markQueryWordsIn(3);
    EXPECT_EQ(mv.markedTopic(), 3);
    mv.hide();
    EXPECT_EQ(mv.markedTopic(), 3) << "hiding before the topic is shown keeps it armed";
    ASSERT_TRUE(mv.jumpToContext(QStringLiteral("m8_sb101")));
    mv.show();
    EXPECT_EQ(mv.markedWords(), (QStringList{QStringLiteral("plan"), QStringLiteral("money")}));
    // The same topic shown again keeps its marks; hiding the control ends them.
    mv.setTopicNumber(3);
    EXPECT_EQ(mv.markedWords().size(), 2);
    mv.hide();
    EXPECT_EQ(mv.markedTopic(), 0);
    EXPECT_TRUE(mv.markedWords().isEmpty());
    mv.show();
    mv.setTopicNumber(3);
    EXPECT_TRUE(mv.markedWords().isEmpty());

    // Armed for topic 1 but topic 2 comes: nothing is marked, now or later.
    mv.markQueryWordsIn(1);
    mv.setTopicNumber(2);
    EXPECT_EQ(mv.markedTopic(), 0);
    mv.setTopicNumber(1);
    EXPECT_TRUE(mv.markedWords().isEmpty());

    // Marks live in the text: every "plans" of topic 1 and nothing else.
    mv.markQueryWordsIn(1);
    mv.setTopicNumber(1);
    const QStringList marked = mv.markedWords();
    EXPECT_EQ(marked.size(), 60);
    EXPECT_EQ(marked.count(QStringLiteral("plans")), 60);
    // A new title ends the marking; an empty query arms nothing.
    EXPECT_EQ(mv.setTitleFile(path), 0);
    EXPECT_EQ(mv.markedTopic(), 0);
    mv.runQuery(QStringLiteral("  ,;  "));
    mv.markQueryWordsIn(1);
    EXPECT_EQ(mv.markedTopic(), 0);
}

TEST_F(HypertextControlTest, SubclassingAddsWheelAndKeyScrolling)
{
    ASSERT_EQ(mv.setTitleFile(path), 0);
    ASSERT_TRUE(mv.jumpToContext(QStringLiteral("m1_sb100")));
    HypertextRegion* r = mv.bodyRegion();
    QSignalSpy spy(&mv, &HypertextControl::scrolled);
    auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(10, 10), r->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(r, &e);
    };
    wheel(-120);
    EXPECT_EQ(r->yPos(), 0) << "not subclassed yet";
    EXPECT_EQ(spy.count(), 0);

    ASSERT_NE(vbSubclassMV(mv.headingRegion()), 0);
    EXPECT_TRUE(isSubclassedMV(&mv));
    wheel(-120);
    EXPECT_GT(r->yPos(), 0);
    EXPECT_EQ(spy.count(), 3); // three lines per notch
    const int afterWheel = r->yPos();
    QTest::keyClick(r, Qt::Key_End);
    EXPECT_EQ(r->yPos(), r->yRange());
    QTest::keyClick(r, Qt::Key_Home);
    EXPECT_EQ(r->yPos(), 0);
    wheel(-120);
    EXPECT_EQ(r->yPos(), afterWheel);

    // Two subclassings need two un-subclassings.
    ASSERT_NE(vbSubclassMV(r), 0);
    vbUnSubclassMV(r);
    EXPECT_TRUE(isSubclassedMV(&mv));
    vbUnSubclassMV(mv.headingRegion());
    EXPECT_FALSE(isSubclassedMV(&mv));
    wheel(120);
    EXPECT_EQ(r->yPos(), afterWheel);
    QWidget other;
    EXPECT_EQ(vbSubclassMV(&other), 0);
    EXPECT_EQ(vbSubclassMV(nullptr), 0);
}

TEST(HypertextDll, HighHalfOfAnEightByteValueIsThePoint)
{
    const uint64_t bits = (uint64_t(0x00c80140) << 32) | 0x12345678u;
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    EXPECT_EQ(vbGetHiFromDouble(d), 0x00c80140u);
}

TEST_F(HypertextControlTest, PrintDrawsTheWholeTopicAndLeavesThePositionBelowIt)
{
    ASSERT_EQ(mv.setTitleFile(path), 0);
    const QString pdf = dir.filePath(QStringLiteral("p.pdf"));
    MVRect page, current;
    // Header and footer in the margins, clear of the topic's lines.
    MVPoint header{100, 20}, footer{100, 0};
    int pages = 0;
    {
        QPdfWriter writer(pdf);
        writer.setResolution(96);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        hypertext::PagedPrintSurface surface(&painter, &writer);
        page = {48, 48, int16_t(writer.width() - 48), int16_t(writer.height() - 48)};
        footer.y = int16_t(page.bottom + 20);
        current = page;
        EXPECT_EQ(vbPrintMV(mv.lpMVSR(), &surface, &page, &current, &header, QStringLiteral("H"),
                            &footer, QStringLiteral("F")),
                  0)
            << "no topic shown";
        ASSERT_TRUE(mv.jumpToContext(QStringLiteral("m1_sb100")));
        EXPECT_EQ(vbPrintMV(mv.lpMVSR(), &surface, &page, &current, &header,
                            QStringLiteral("Varnelle: Setting goals"), &footer,
                            QStringLiteral("Footer notice")),
                  1);
        pages = surface.pagesStarted();
    }
    EXPECT_GE(pages, 2);
    EXPECT_GT(current.top, page.top);
    EXPECT_LT(current.top, page.bottom);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Setting goals")));
    EXPECT_TRUE(text.contains(QStringLiteral("Paragraph 60 talks")));
    EXPECT_EQ(text.count(QStringLiteral("Varnelle: Setting goals")), pages - 1)
        << "a header on each page the topic started";
    EXPECT_EQ(text.count(QStringLiteral("Footer notice")), pages - 1);
}

TEST_F(HypertextControlTest, AHiddenControlMeasuresForItsPresentSizeAtOnce)
{
    // A control inside a window that was never shown, as the main window's
    // measuring control is before the window opens, against one on screen.
    QWidget window;
    auto* hidden = new HypertextControl(&window);
    hidden->resize(120, 90);
    ASSERT_EQ(hidden->setTitleFile(path), 0);
    ASSERT_EQ(mv.setTitleFile(path), 0);
    struct Case
    {
        const char* topic;
        QSize size;
    };
    for (const Case& c : {Case{"m8_sb101", {640, 480}}, Case{"m1_sb100", {640, 480}},
                          Case{"m1_sb100", {300, 200}}, Case{"m1_sb110", {500, 120}}}) {
        SCOPED_TRACE(std::string(c.topic) + " " + std::to_string(c.size.width()));
        ASSERT_TRUE(hidden->jumpToContext(QString::fromLatin1(c.topic)));
        ASSERT_TRUE(mv.jumpToContext(QString::fromLatin1(c.topic)));
        hidden->resize(c.size);
        mv.resize(c.size);
        QCoreApplication::processEvents();
        ASSERT_FALSE(hidden->isVisible());
        ASSERT_TRUE(mv.isVisible());
        EXPECT_EQ(ptMVGetSize(hidden->scrollingRegion()), ptMVGetSize(mv.scrollingRegion()));
        EXPECT_EQ(ptMVGetScrollSizes(hidden->scrollingRegion()),
                  ptMVGetScrollSizes(mv.scrollingRegion()));
        EXPECT_EQ(hidden->topOffset(), mv.topOffset());
        // The end of the range is reachable at once as well.
        EXPECT_EQ(yMVScrollY(hidden->scrollingRegion(), 7, 0),
                  yMVScrollY(mv.scrollingRegion(), 7, 0));
    }
    // A short topic shown in a narrow pane scrolls; once the pane is made
    // large (still hidden) it has nothing to scroll.
    hidden->resize(60, 30);
    ASSERT_TRUE(hidden->jumpToContext(QStringLiteral("m8_sb101")));
    EXPECT_GT(ptMVGetScrollSizes(hidden->scrollingRegion()) >> 16, 0u);
    hidden->resize(640, 480);
    EXPECT_EQ(ptMVGetScrollSizes(hidden->scrollingRegion()), 0u);
}

TEST(HypertextControlSearch, MarksTheWordsThatMatchedInEveryFormAndNoFunctionWord)
{
    QTemporaryDir dir;
    const QString path = testing_title::build(
        dir, QStringLiteral("@topic m7_sb120 1\n@title Taxes at death\n@body\n"
                            "<p>When a spouse dies, the house and what the husband paid into "
                            "the mortgage pass to the wife. Death is the end of the year.</p>\n"
                            "@topic m8_sb860 2\n@title Taxes at death\n@glossary\n@body\n"
                            "<p>What is owed when a person dies.</p>\n"));
    HypertextControl mv;
    mv.resize(400, 300);
    mv.show();
    ASSERT_EQ(mv.setTitleFile(path), 0);
    struct Marks
    {
        const char* query;
        QStringList marked;
        const char* why;
    };
    const Marks table[] = {
        {"what happens to the house when my wife died",
         {QStringLiteral("spouse"), QStringLiteral("dies"), QStringLiteral("house"),
          QStringLiteral("husband"), QStringLiteral("wife"), QStringLiteral("Death")},
         "every form and every word for a spouse; not what, the, when or my"},
        {"morgage pay",
         {QStringLiteral("paid"), QStringLiteral("mortgage")},
         "a misspelling as corrected, a form as written"},
        {"the what", {}, "function words find topics and mark nothing"},
    };
    for (const Marks& m : table) {
        SCOPED_TRACE(std::string(m.query) + ": " + m.why);
        mv.runQuery(QString::fromUtf8(m.query));
        ASSERT_GE(mv.resultCount(), 1);
        mv.markQueryWordsIn(1);
        ASSERT_TRUE(mv.jumpToContext(QStringLiteral("m7_sb120")));
        EXPECT_EQ(mv.markedWords(), m.marked);
        ASSERT_TRUE(mv.jumpToContext(QStringLiteral("m8_sb860")));
    }
    // The glossary entry's line says what it is, after the storyboard.
    mv.runQuery(QStringLiteral("taxes at death"));
    ASSERT_EQ(mv.resultCount(), 2);
    EXPECT_EQ(mv.resultTitle(0), QStringLiteral("Taxes at death"));
    EXPECT_EQ(mv.resultTitle(1), QStringLiteral("Taxes at death — glossary"));
    EXPECT_TRUE(mv.queryCorrections().isEmpty());
    mv.runQuery(QStringLiteral("morgage"));
    ASSERT_EQ(mv.queryCorrections().size(), 1);
    EXPECT_EQ(mv.queryCorrections()[0],
              qMakePair(QStringLiteral("morgage"), QStringLiteral("mortgage")));
}
