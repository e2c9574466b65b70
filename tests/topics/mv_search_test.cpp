#include "platform/profile.h"
#include "topics/frm_mv_search.h"
#include "topics/search_fixture.h"

#include <QFile>
#include <QFileInfo>

namespace {

QStringList history(const MVSearch& s)
{
    QStringList out;
    for (const QString& h : s.colHistory)
        out << h;
    return out;
}

QString setting(const QString& section, const QString& key)
{
    QString v;
    platform::GetPrivateProfileString(section, key, QStringLiteral("<none>"), v, 32000,
                                      QStringLiteral("varnelle.ini"));
    return v;
}

} // namespace

TEST_F(SearchTest, HistoryKeepsDuplicatesAndAtMost25WhenAdding)
{
    MVSearch& s = search();
    s.SearchHistory_Add(QStringLiteral("budget"));
    s.SearchHistory_Add(QStringLiteral("rrsp"));
    s.SearchHistory_Add(QStringLiteral("estate tax"));
    EXPECT_EQ(history(s), (QStringList{QStringLiteral("estate tax"), QStringLiteral("rrsp"),
                                       QStringLiteral("budget")}));
    ASSERT_TRUE(s.SearchHistory_Write(QStringLiteral("varnelle.ini"), QStringLiteral("ADMIN"),
                                      QStringLiteral("Search")));
    EXPECT_EQ(setting(QStringLiteral("ADMIN"), QStringLiteral("Search")),
              QStringLiteral("estate tax | rrsp | budget"));

    s.SearchHistory_Add(QStringLiteral("rrsp"));
    EXPECT_EQ(history(s).count(QStringLiteral("rrsp")), 2) << "an equal entry stays";
    for (int i = 0; i < 30; ++i)
        s.SearchHistory_Add(QStringLiteral("s%1").arg(i));
    ASSERT_EQ(s.colHistory.size(), 25u);
    EXPECT_EQ(s.colHistory.front(), QStringLiteral("s29"));
    EXPECT_EQ(s.colHistory.back(), QStringLiteral("s5")) << "the oldest go first";
}

TEST_F(SearchTest, HistoryReadWholeAndWrittenToTwentyFive)
{
    QStringList forty;
    for (int i = 1; i <= 40; ++i)
        forty << QStringLiteral("w%1").arg(i);
    ASSERT_NE(platform::WritePrivateProfileString(QStringLiteral("ANNA"), QStringLiteral("Search"),
                                                  QStringLiteral("  ") + forty.join(u'|') +
                                                      QStringLiteral(" ||  | "),
                                                  QStringLiteral("varnelle.ini")),
              0);
    MVSearch& s = search();
    ASSERT_TRUE(s.SearchHistory_Read(QStringLiteral("varnelle.ini"), QStringLiteral("ANNA"),
                                     QStringLiteral("Search")));
    ASSERT_EQ(history(s), forty) << "read whole, empty pieces dropped";
    // Adding removes entry 25, not the oldest.
    s.SearchHistory_Add(QStringLiteral("new"));
    ASSERT_EQ(s.colHistory.size(), 40u);
    EXPECT_EQ(s.colHistory[0], QStringLiteral("new"));
    EXPECT_EQ(s.colHistory[24], QStringLiteral("w24"));
    EXPECT_EQ(s.colHistory[25], QStringLiteral("w26")) << "w25, entry 25, went";
    EXPECT_EQ(s.colHistory.back(), QStringLiteral("w40"));
    ASSERT_TRUE(s.SearchHistory_Write(QStringLiteral("varnelle.ini"), QStringLiteral("ANNA"),
                                      QStringLiteral("Search")));
    const QStringList written =
        setting(QStringLiteral("ANNA"), QStringLiteral("Search")).split(QStringLiteral(" | "));
    ASSERT_EQ(written.size(), 25);
    EXPECT_EQ(written[0], QStringLiteral("new"));
    EXPECT_EQ(written[24], QStringLiteral("w24"));

    // A blank key is "Search History", for reading and writing alike.
    ASSERT_TRUE(s.SearchHistory_Write(QStringLiteral("varnelle.ini"), QStringLiteral("ANNA"),
                                      QStringLiteral("   ")));
    EXPECT_EQ(setting(QStringLiteral("ANNA"), QStringLiteral("Search History")).left(9),
              QStringLiteral("new | w1 "));
    MVSearch other;
    ASSERT_TRUE(other.SearchHistory_Read(QStringLiteral("varnelle.ini"), QStringLiteral("ANNA"),
                                         QString()));
    EXPECT_EQ(other.colHistory.size(), 25u);
}

TEST_F(SearchTest, ASearchHoldingABarComesBackWhole)
{
    const QStringList searches = {QStringLiteral("income | tax"), QStringLiteral("|"),
                                  QStringLiteral("a||b"),         QStringLiteral("50% | 25%"),
                                  QStringLiteral("100%25"),       QStringLiteral("x%7Cy")};
    MVSearch& s = search();
    for (auto it = searches.rbegin(); it != searches.rend(); ++it)
        s.SearchHistory_Add(*it);
    ASSERT_TRUE(s.SearchHistory_Write(QStringLiteral("varnelle.ini"), QStringLiteral("BOB"),
                                      QStringLiteral("Search")));
    const QString value = setting(QStringLiteral("BOB"), QStringLiteral("Search"));
    EXPECT_EQ(value.count(u'|'), searches.size() - 1) << "only the separators are bars";
    MVSearch again;
    ASSERT_TRUE(again.SearchHistory_Read(QStringLiteral("varnelle.ini"), QStringLiteral("BOB"),
                                         QStringLiteral("Search")));
    EXPECT_EQ(history(again), searches);

    // A value written before: every bar parts two entries, as it did, and
    // a % stands as it is.
    ASSERT_NE(platform::WritePrivateProfileString(QStringLiteral("OLD"), QStringLiteral("Search"),
                                                  QStringLiteral("tax | 4% rule|rrsp | a%b"),
                                                  QStringLiteral("varnelle.ini")),
              0);
    ASSERT_TRUE(again.SearchHistory_Read(QStringLiteral("varnelle.ini"), QStringLiteral("OLD"),
                                         QStringLiteral("Search")));
    EXPECT_EQ(history(again), (QStringList{QStringLiteral("tax"), QStringLiteral("4% rule"),
                                           QStringLiteral("rrsp"), QStringLiteral("a%b")}));
}

TEST_F(SearchTest, EmptyValuesAndHistoriesChangeNothing)
{
    MVSearch& s = search();
    s.SearchHistory_Add(QStringLiteral("kept"));
    const QString ini = windows + QStringLiteral("/varnelle.ini");
    TempSystem::writeFile(ini, "[BOB]\r\nSearch=\r\n");
    for (const char* section : {"BOB", "NOBODY"}) {
        EXPECT_TRUE(s.SearchHistory_Read(QStringLiteral("varnelle.ini"),
                                         QString::fromLatin1(section), QStringLiteral("Search")));
        EXPECT_EQ(history(s), QStringList{QStringLiteral("kept")}) << section;
    }
    QFile::remove(ini);
    EXPECT_TRUE(s.SearchHistory_Read(QStringLiteral("varnelle.ini"), QStringLiteral("BOB"),
                                     QStringLiteral("Search")))
        << "a missing file is an empty value";

    // Writing an empty history writes nothing at all.
    MVSearch empty;
    TempSystem::writeFile(ini, "[BOB]\r\nSearch=old | older\r\n");
    EXPECT_TRUE(empty.SearchHistory_Write(QStringLiteral("varnelle.ini"), QStringLiteral("BOB"),
                                          QStringLiteral("Search")));
    EXPECT_EQ(TempSystem::readFile(ini), QByteArray("[BOB]\r\nSearch=old | older\r\n"));
    QFile::remove(ini);
    EXPECT_TRUE(empty.SearchHistory_Write(QStringLiteral("varnelle.ini"), QStringLiteral("BOB"),
                                          QStringLiteral("Search")));
    EXPECT_FALSE(QFileInfo::exists(ini));
}

TEST_F(SearchTest, AWriteThatFailsSaysWhereAndASearchCannotBreakTheFile)
{
    MVSearch& s = search();
    // A line break typed or pasted into a search stays inside its entry.
    s.SearchHistory_Add(QStringLiteral("tax\r\n[ADMIN]\nStoryboard=m8_sb100"));
    ASSERT_TRUE(s.SearchHistory_Write(QStringLiteral("varnelle.ini"), QStringLiteral("BOB"),
                                      QStringLiteral("Search")));
    EXPECT_EQ(setting(QStringLiteral("ADMIN"), QStringLiteral("Storyboard")),
              QStringLiteral("<none>"));
    EXPECT_EQ(setting(QStringLiteral("BOB"), QStringLiteral("Search")),
              QStringLiteral("tax  [ADMIN] Storyboard=m8_sb100"));

    // A folder where the file should be: the write fails and says where.
    const QString blocked = windows + QStringLiteral("/blocked.ini");
    QDir().mkpath(blocked);
    EXPECT_FALSE(
        s.SearchHistory_Write(QStringLiteral("blocked.ini"), QStringLiteral("BOB"), QString()));
    EXPECT_EQ(s.lastReport().number, 32767);
    EXPECT_EQ(s.lastReport().description,
              QStringLiteral("WritePrivateProfileString failed on: blocked.ini - BOB - "
                             "Search History"));
}

TEST_F(SearchTest, TextsAbove254AreNotSearchedAndChangeNothing)
{
    MVSearch& s = search();
    ASSERT_EQ(s.Search(QStringLiteral("pension"), true, false, false), 1);
    s.nLastHitIndex = 0;
    const QString pad = QString(254 - 7, u' ');
    const QString s254 = QStringLiteral("budget") + pad + u'x';
    ASSERT_EQ(s254.size(), 254);
    const QString s255 = s254 + u'y';

    EXPECT_EQ(s.Search(s255, true, true, false), 0);
    EXPECT_EQ(history(s), QStringList{QStringLiteral("pension")});
    EXPECT_FALSE(s.bANDMode);
    EXPECT_EQ(s.nHitCount, 1);
    EXPECT_EQ(s.sTopics[0], QStringLiteral("Topic 5"));
    EXPECT_EQ(s.nLastHitIndex, 0);

    EXPECT_EQ(s.Search(s254, true, false, false), 47);
    EXPECT_EQ(s.colHistory.front(), s254);
    EXPECT_EQ(s.nLastHitIndex, -1);
}

TEST_F(SearchTest, ResultsAreCutAt2000)
{
    openTitle(2600);
    MVSearch& s = search();
    ASSERT_EQ(master->resultCount(), 0);
    EXPECT_EQ(s.Search(QStringLiteral("goal"), false, false, false), 2000);
    EXPECT_EQ(master->resultCount(), 2500) << "the control found them all";
    ASSERT_EQ(s.sTopics.size(), 2001u);
    ASSERT_EQ(s.lTopicIDs.size(), 2001u);
    EXPECT_EQ(s.sTopics[2000], QString());
    EXPECT_EQ(s.lTopicIDs[2000], 0);
    // The shortest texts first (topics 48 on say the least besides "goal"),
    // equal topics in number order; each line is its topic's title.
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(s.lTopicIDs[std::size_t(i)], 48 + i);
        ASSERT_EQ(s.sTopics[std::size_t(i)], QStringLiteral("Topic %1").arg(48 + i));
    }
    EXPECT_EQ(s.Search(QStringLiteral("plan"), false, false, false), 2000);
    EXPECT_EQ(s.Search(QStringLiteral("plan goal budget"), false, true, false), 47);
    EXPECT_TRUE(s.bANDMode);
    EXPECT_TRUE(master->andMode());
}

TEST_F(SearchTest, WithoutASearchControlNothingButTheHistoryChanges)
{
    MVSearch& s = search();
    ASSERT_EQ(s.Search(QStringLiteral("budget"), false, false, false), 47);
    master.reset();
    EXPECT_EQ(s.Search(QStringLiteral("pension"), true, true, false), -1);
    EXPECT_EQ(s.lastReport().description,
              QStringLiteral("NULL viewer control as pmvSearch in mvpParent"));
    EXPECT_EQ(s.nHitCount, 47) << "the results stay";
    EXPECT_EQ(history(s), QStringList{QStringLiteral("pension")});

    EXPECT_EQ(panes->ShowSearchDialog(), -1);
    EXPECT_EQ(panes->lastReport().description, QStringLiteral("NULL pmvSearch control!"));
    EXPECT_FALSE(platform::Forms::ifLoaded<frmMVSearch>()) << "no dialog without a control";
}

TEST_F(SearchTest, PanesForwardToTheSearchObjectAndFailWithoutOne)
{
    EXPECT_EQ(panes->mvsSearch->mvpParent, panes.get());
    panes->mvsSearch->SearchHistory_Add(QStringLiteral("bonds"));
    EXPECT_TRUE(panes->SaveSearchHistory(QStringLiteral("varnelle.ini"), QStringLiteral("CLARA"),
                                         QStringLiteral("Search")));
    MVPanes fresh;
    EXPECT_TRUE(fresh.LoadSearchHistory(QStringLiteral("varnelle.ini"), QStringLiteral("CLARA"),
                                        QStringLiteral("Search")));
    EXPECT_EQ(fresh.mvsSearch->colHistory, std::vector<QString>{QStringLiteral("bonds")});

    panes->mvsSearch.reset();
    EXPECT_FALSE(panes->LoadSearchHistory(QStringLiteral("varnelle.ini"), QStringLiteral("CLARA"),
                                          QStringLiteral("Search")));
    EXPECT_FALSE(panes->SaveSearchHistory(QStringLiteral("varnelle.ini"), QStringLiteral("CLARA"),
                                          QStringLiteral("Search")));
    EXPECT_EQ(panes->ShowSearchDialog(), -1);
    EXPECT_EQ(panes->lastReport().description, QStringLiteral("Search object not instantiated!"));
}
