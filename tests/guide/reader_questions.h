// Questions as readers type them, each with the storyboards that answer it,
// and the check that the title's search (any of the words) puts one answer
// of each among its first three results.
#pragma once

#include "hypertext/title_file.h"

#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <span>
#include <vector>

namespace guide {

struct Question
{
    const char* text;
    // Storyboards that answer it: one of them must be among the first three.
    std::vector<const char*> answers;
};

// Fails for each question without an answer in the first three, and prints
// how many were answered there and the mean place of the first answer,
// the figures that say how well the search answers (WHAT names the set).
inline void expectAnswersInFirstThree(const hypertext::TitleFile& title,
                                      std::span<const Question> questions, const char* what)
{
    int inFirstThree = 0, rankSum = 0;
    for (const Question& q : questions) {
        SCOPED_TRACE(q.text);
        const auto hits = title.search(QString::fromUtf8(q.text), false);
        QStringList firstThree;
        // Where the first answer stands; after the whole list when none is in it.
        std::size_t rank = hits.size() + 1;
        for (std::size_t i = 0; i < hits.size(); ++i) {
            const auto t = title.topic(hits[i].number);
            ASSERT_TRUE(t.has_value());
            if (i < 3)
                firstThree << t->context + u' ' + t->title;
            const bool answer = std::any_of(q.answers.begin(), q.answers.end(), [&](const char* a) {
                return t->context == QLatin1String(a);
            });
            if (answer) {
                rank = i + 1;
                break;
            }
        }
        inFirstThree += rank <= 3;
        rankSum += int(rank);
        EXPECT_LE(rank, 3u) << "first three: "
                            << firstThree.join(QStringLiteral(" | ")).toStdString();
    }
    std::printf("%d of %zu %s answered in the first three; mean place of the first answer %.2f\n",
                inFirstThree, questions.size(), what,
                double(rankSum) / double(questions.size()));
}

} // namespace guide
