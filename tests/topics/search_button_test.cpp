// The search button's road: the dialog, the jump to the chosen topic's
// storyboard with the words found marked there, and a cancel that only
// resumes the video; and each user's history in the settings file.
#include "app/globals.h"
#include "platform/profile.h"
#include "topics/frm_mv_search.h"
#include "topics/search_button.h"
#include "topics/search_fixture.h"

#include <QLineEdit>
#include <QTimer>

namespace {

struct ButtonTest : SearchTest
{
    void SetUp() override
    {
        SearchTest::SetUp();
        ASSERT_EQ(mvSearch.setTitleFile(titleOf(60)), 0);
        master->show();
    }

    // Presses the search button with a reader who runs act in the dialog.
    int32_t press(const std::function<void(frmMVSearch&)>& act)
    {
        QTimer::singleShot(0, [&] {
            frmMVSearch* d = platform::Forms::ifLoaded<frmMVSearch>();
            ASSERT_TRUE(d && d->isVisible());
            act(*d);
            if (d->isVisible())
                d->ExitDialog(-1, -1);
        });
        return SearchFromButton(
            *panes, mvSearch,
            [this](const QString& key) {
                jumps << key;
                // The storyboard shows its topic in the Master pane.
                master->hide();
                master->jumpToContext(key);
                master->show();
            },
            [this] { ++resumed; });
    }

    static void searchFor(frmMVSearch& d, const QString& text)
    {
        d.cmbSearchString->lineEdit()->selectAll();
        QTest::keyClicks(d.cmbSearchString->lineEdit(), text);
        QTest::mouseClick(d.picButton[0], Qt::LeftButton);
    }

    platform::HypertextControl mvSearch;
    QStringList jumps;
    int resumed = 0;
};

} // namespace

TEST_F(ButtonTest, AChosenTopicIsJumpedToWithItsWordsMarkedUntilTheNextStoryboard)
{
    ASSERT_TRUE(master->jumpToContext(QStringLiteral("m1_sb50")));
    const int32_t r = press([](frmMVSearch& d) {
        searchFor(d, QStringLiteral("Budgets, PENSIONS"));
        ASSERT_EQ(d.lstResults->List(0), QStringLiteral("Topic 5"));
        d.lstResults->setListIndex(0);
        QTest::mouseClick(d.picButton[2], Qt::LeftButton);
    });
    EXPECT_EQ(r, 5);
    EXPECT_EQ(mvSearch.topicNumber(), 5) << "the look-up control shows the topic";
    EXPECT_EQ(jumps, QStringList{QStringLiteral("m1_sb5")});
    EXPECT_EQ(resumed, 0);
    EXPECT_EQ(master->markedWords(),
              (QStringList{QStringLiteral("budget"), QStringLiteral("pension")}));
    EXPECT_TRUE(mvSearch.markedWords().isEmpty());

    // The reader moves on: the next storyboard hides the topic and shows
    // its own; coming back shows no marks either.
    master->hide();
    master->jumpToContext(QStringLiteral("m1_sb6"));
    master->show();
    EXPECT_TRUE(master->markedWords().isEmpty());
    master->jumpToContext(QStringLiteral("m1_sb5"));
    EXPECT_TRUE(master->markedWords().isEmpty());
}

TEST_F(ButtonTest, CancelOrEscResumesTheVideoAndMovesNothing)
{
    ASSERT_TRUE(master->jumpToContext(QStringLiteral("m1_sb50")));
    const auto cancels = {+[](frmMVSearch& d) {
                              searchFor(d, QStringLiteral("budget"));
                              d.lstResults->setListIndex(3);
                              QTest::mouseClick(d.picButton[1], Qt::LeftButton);
                          },
                          +[](frmMVSearch& d) {
                              d.lstResults->setListIndex(1);
                              QTest::keyClick(d.lstResults, Qt::Key_Escape);
                          }};
    int n = 0;
    for (auto cancel : cancels) {
        EXPECT_EQ(press(cancel), -1);
        EXPECT_EQ(resumed, ++n);
        EXPECT_TRUE(jumps.isEmpty());
        EXPECT_EQ(master->topicNumber(), 50);
        EXPECT_EQ(master->markedTopic(), 0);
        EXPECT_EQ(mvSearch.topicNumber(), 0) << "nothing looked up";
    }
}

TEST_F(ButtonTest, EachUserKeepsHisOwnHistory)
{
    app::strUserName = QStringLiteral("ANNA");
    press([](frmMVSearch& d) { searchFor(d, QStringLiteral("budget")); });
    ASSERT_TRUE(SaveUserSearchHistory(*panes));

    app::strUserName = QStringLiteral("BEN");
    MVPanes bens;
    ASSERT_TRUE(LoadUserSearchHistory(bens));
    EXPECT_TRUE(bens.mvsSearch->colHistory.empty());
    bens.mvsSearch->SearchHistory_Add(QStringLiteral("pension"));
    ASSERT_TRUE(SaveUserSearchHistory(bens));

    app::strUserName = QStringLiteral("ANNA");
    MVPanes annas;
    ASSERT_TRUE(LoadUserSearchHistory(annas));
    EXPECT_EQ(annas.mvsSearch->colHistory, std::vector<QString>{QStringLiteral("budget")});
    QString v;
    platform::GetPrivateProfileString(QStringLiteral("BEN"), QStringLiteral("Search"), QString(), v,
                                      100, QStringLiteral("varnelle.ini"));
    EXPECT_EQ(v, QStringLiteral("pension"));
}
