// A title made for the search tests and the pane collection that searches
// it. The title's topics are numbered from 1 and titled "Topic N"; every
// one holds "plan", the first 47 "budget", topic 5 alone "pension", and the
// first 2500 "goal" when the title has that many topics.
#pragma once

#include "fixtures/program_env.h"
#include "hypertext/test_title.h"
#include "topics/mv_panes.h"

#include <QTest>
#include <memory>

inline QString searchTitleSource(int topics)
{
    QString s;
    for (int n = 1; n <= topics; ++n) {
        s += QStringLiteral("@topic m1_sb%1 %1\n@title Topic %1\n@body\n<p>A plan").arg(n);
        if (n <= 47)
            s += QStringLiteral(" with a budget");
        if (n == 5)
            s += QStringLiteral(" and a pension");
        if (n <= 2500)
            s += QStringLiteral(" towards a goal");
        s += QStringLiteral(".</p>\n");
    }
    return s;
}

struct SearchTest : ProgramTest
{
    // Titles are built once per size and kept for the whole run.
    static QString titleOf(int topics)
    {
        static std::map<int, std::pair<std::unique_ptr<QTemporaryDir>, QString>> built;
        auto& entry = built[topics];
        if (!entry.first) {
            entry.first = std::make_unique<QTemporaryDir>();
            entry.second = testing_title::build(*entry.first, searchTitleSource(topics));
        }
        return entry.second;
    }

    void SetUp() override
    {
        ProgramTest::SetUp();
        openTitle(60);
    }
    void TearDown() override
    {
        panes.reset();
        master.reset();
        ProgramTest::TearDown();
    }

    void openTitle(int topics)
    {
        panes.reset();
        master = std::make_unique<platform::HypertextControl>();
        master->resize(400, 300);
        ASSERT_EQ(master->setTitleFile(titleOf(topics)), 0);
        panes = std::make_unique<MVPanes>();
        ASSERT_TRUE(panes->Add(QStringLiteral("Master"), master.get()));
    }

    MVSearch& search() { return *panes->mvsSearch; }

    std::unique_ptr<platform::HypertextControl> master;
    std::unique_ptr<MVPanes> panes;
};
