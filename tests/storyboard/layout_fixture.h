// The element layout table under test: a spreadsheet control holding a
// table built in the test, a reader over it, and a recording main window
// whose LoadData goes to that reader. describe() writes a loaded model out
// as text so that two loads can be compared line by line.
#pragma once

#include "layout_book.h"
#include "platform/forms.h"
#include "platform/spreadsheet.h"
#include "recording_view.h"
#include "storyboard/element_layout.h"

#include <QStringList>
#include <memory>

struct LayoutFixture
{
    platform::Spreadsheet table;
    ElementLayout reader{table};
    RecordingView view;
    QString caption;
    int pointerAtCaption = -1; // the screen's mouse pointer while loading

    LayoutFixture()
    {
        view.onLoadData = [this](QString& module) {
            reader.LoadData(module, view.colStoryboards.Storyboards(), [this](const QString& c) {
                caption = c;
                pointerAtCaption = platform::screenMousePointer();
            });
        };
    }
    void use(LayoutBook& book)
    {
        table.setWorkbook(book.take());
        reader.tableChanged();
    }
    // LoadData as the main window calls it; returns strModule afterwards.
    QString load(const QString& module)
    {
        QString m = module;
        view.LoadData(m);
        return m;
    }
    Storyboards& boards() { return view.colStoryboards.Storyboards(); }

    static QStringList describe(const Storyboards& s)
    {
        QStringList out;
        for (qsizetype i = 1; i <= s.Count(); ++i) {
            const CStoryboard& b = *s.Item(i);
            const CTopic& t = b.topic();
            out << QStringLiteral("%1 <%2 >%3 topic %4 '%5' s%6 %7,%8,%9,%10")
                       .arg(b.id(), b.strPreviousStoryboard, b.strNextStoryboard, t.id(),
                            t.strTitle)
                       .arg(t.intSection)
                       .arg(t.intLeft)
                       .arg(t.intTop)
                       .arg(t.intWidth)
                       .arg(t.intHeight);
            const CCalculator& c = b.calculator();
            if (c.bIsValid)
                out << QStringLiteral("  calc %1 #%2 %3,%4,%5,%6")
                           .arg(c.id())
                           .arg(c.lngIndex)
                           .arg(c.intLeft)
                           .arg(c.intTop)
                           .arg(c.intWidth)
                           .arg(c.intHeight);
            for (qsizetype g = 1; g <= b.GraphicCount(); ++g) {
                const CGraphic& p = *b.Graphics(g);
                out << QStringLiteral("  pic %1 [%2] %3 %4,%5,%6,%7")
                           .arg(p.id())
                           .arg(p.intIndex)
                           .arg(p.strName)
                           .arg(p.intLeft)
                           .arg(p.intTop)
                           .arg(p.intWidth)
                           .arg(p.intHeight);
            }
            const CVideo& v = b.video();
            if (v.bIsValid)
                out << QStringLiteral("  video %1 %2 %3,%4,%5,%6")
                           .arg(v.id(), v.strName)
                           .arg(v.intLeft)
                           .arg(v.intTop)
                           .arg(v.intWidth)
                           .arg(v.intHeight);
            if (b.tip().bIsValid)
                out << QStringLiteral("  tip %1 %2 '%3'")
                           .arg(b.tip().id(), b.tip().strName, b.tip().strTitle);
            if (b.sound().bIsValid)
                out << QStringLiteral("  sound %1 %2").arg(b.sound().id(), b.sound().strName);
        }
        return out;
    }
};
