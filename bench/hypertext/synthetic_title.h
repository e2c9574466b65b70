// A synthetic title of 10,000 topics for benchmarks: each topic has a
// heading and three paragraphs whose words vary with the topic number, and
// hotspots to its neighbours. "budget", "mortgage" and the other common
// words are in most topics, "wordN" in about ten.
#pragma once

#include "hypertext/title_compiler.h"

#include <QStringList>
#include <QTemporaryDir>
#include <iterator>

namespace synthetic {

constexpr int kTopics = 10000;
constexpr int kPerSource = 500;

const char* const kWords[] = {"budget",  "savings", "income",  "mortgage", "insurance",
                              "pension", "estate",  "tax",     "interest", "goal",
                              "shares",  "bonds",   "account", "credit",   "retirement",
                              "will",    "expense", "holiday", "house",    "children"};
constexpr int kWordCount = int(std::size(kWords));

// Sources of kTopics (or topics) topics, each with a heading and three
// paragraphs whose words vary with the topic number, and hotspots to its
// neighbours.
inline QStringList sources(int topics = kTopics)
{
    QStringList out;
    QString s;
    for (int n = 1; n <= topics; ++n) {
        s += QStringLiteral("@topic t%1\n@title Topic %1 about %2\n@heading\n<h1>Topic %1</h1>\n"
                            "@body\n")
                 .arg(n)
                 .arg(QString::fromLatin1(kWords[n % kWordCount]));
        for (int p = 0; p < 3; ++p) {
            s += QStringLiteral("<p>");
            for (int w = 0; w < 40; ++w)
                s += QString::fromLatin1(kWords[(n * 7 + p * 13 + w * w) % kWordCount]) +
                     QLatin1Char(' ');
            s += QStringLiteral("word%1 <a href=\"'t%2' 'master'\">next</a></p>\n")
                     .arg(n % 997)
                     .arg(n % topics + 1);
        }
        if (n % kPerSource == 0 || n == topics) {
            out << s;
            s.clear();
        }
    }
    return out;
}

// The title compiled into a temporary folder.
struct Title
{
    QTemporaryDir dir;
    QString path;
    explicit Title(int topics = kTopics)
    {
        path = dir.filePath(QStringLiteral("big.m14"));
        hypertext::TitleCompiler c;
        int i = 0;
        for (const QString& s : sources(topics))
            c.addSource(QStringLiteral("s%1.txt").arg(i++), s, dir.path());
        if (!c.compile(path))
            qFatal("cannot build the benchmark title");
    }
};

} // namespace synthetic
