// Builds small titles for tests from topic source text.
#pragma once

#include "hypertext/title_compiler.h"

#include <QDir>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testing_title {

// Compiles source (one file "test.txt" in dir) into dir/name and returns
// the path; fails the test on any diagnostic.
inline QString build(const QTemporaryDir& dir, const QString& source,
                     const QString& name = QStringLiteral("title.m14"))
{
    hypertext::TitleCompiler c;
    c.addSource(QStringLiteral("test.txt"), source, dir.path());
    const QString path = dir.filePath(name);
    const bool ok = c.compile(path);
    QStringList problems;
    for (const auto& d : c.diagnostics())
        problems << d.toString();
    EXPECT_TRUE(ok) << problems.join(u'\n').toStdString();
    return path;
}

// A topic source with n paragraphs of numbered filler text.
inline QString longBody(int paragraphs)
{
    QString s;
    for (int i = 1; i <= paragraphs; ++i)
        s += QStringLiteral("<p>Paragraph %1 talks about budgets, savings and the plans a "
                            "household makes for the years ahead.</p>\n")
                 .arg(i);
    return s;
}

// Writes a solid picture file into dir.
inline void writePicture(const QTemporaryDir& dir, const QString& name, int w, int h,
                         QColor color = QColor(40, 120, 200))
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(color);
    QDir().mkpath(QFileInfo(dir.filePath(name)).absolutePath());
    img.save(dir.filePath(name));
}

} // namespace testing_title
