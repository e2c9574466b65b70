/*
 * Loads the built sample home into one shared, constant Guide and answers lookups on it. The first
 * call of Guide::get reads the layout table and then, only if that worked, the title; a failure
 * leaves its reason in the error field beside whatever was read before. The lookups scan the
 * loaded rows in table order and return pointers into the Guide's own vectors, so callers must not
 * free them. Tab targets come from the program's CTabStrip, so no second table has to be kept in
 * step.
 */
#include "guide.h"

#include "controls/c_tab_strip.h"
#include "hypertext/rich_text.h"
#include "hypertext/title_compiler.h"
#include "platform/spreadsheet.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace guide {

QString tabTarget(int module, int tab)
{
    return CTabStrip::Target(module, tab);
}

int wordCount(const QString& text)
{
    // A mark joins only when a letter or digit follows it at once: "don't", "1,000" and
    // "up-to-date" count one each, while "end. Next" counts two and a lone dash none.
    static const QRegularExpression word(
        QStringLiteral("[\\p{L}\\p{N}]+(?:['’.,-][\\p{L}\\p{N}]+)*"));
    int n = 0;
    for (auto it = word.globalMatch(text); it.hasNext(); it.next())
        ++n;
    return n;
}

namespace {

void readLayout(Guide& g)
{
    platform::Spreadsheet table;
    if (const int e = table.read(g.home + QStringLiteral("/program/layout.vts")); e != 0) {
        g.error = QStringLiteral("the layout table cannot be read (%1)").arg(e);
        return;
    }
    // Column 1 holds the first data row in row 1 and the last in row 2, both inclusive: 3 and 5
    // visit rows 3, 4 and 5, and a last below the first visits none. The callback reads from
    // whichever sheet is set here, so it must not switch sheets.
    auto rows = [&](int sheet, auto&& each) {
        table.setSheet(sheet);
        const int first = int(table.number(1, 1)), last = int(table.number(2, 1));
        for (int r = first; r <= last; ++r)
            each(r);
    };
    rows(1, [&](int r) {
        Storyboard s;
        s.row = r;
        s.key = table.text(r, 2);
        s.previous = table.text(r, 3);
        s.next = table.text(r, 4);
        s.type = table.text(r, 5);
        s.parent = table.text(r, 6);
        s.topic = QRect(int(table.number(r, 7)), int(table.number(r, 8)), int(table.number(r, 9)),
                        int(table.number(r, 10)));
        s.title = table.text(r, 11);
        s.section = int(table.number(r, 12));
        g.storyboards.push_back(s);
    });
    for (int sheet = 2; sheet <= 6; ++sheet) {
        rows(sheet, [&](int r) {
            Element e;
            e.sheet = sheet;
            e.row = r;
            e.storyboard = table.text(r, 3);
            e.name = table.text(r, 4);
            // Sheets 5 and 6 leave place as a null rectangle.
            if (sheet <= 4)
                e.place = QRect(int(table.number(r, 5)), int(table.number(r, 6)),
                                int(table.number(r, 7)), int(table.number(r, 8)));
            g.elements.push_back(e);
        });
    }
}

void readTitle(Guide& g)
{
    QString why;
    g.title = hypertext::TitleFile::open(g.home + QStringLiteral("/Content/varnelle.m14"), &why);
    if (!g.title) {
        g.error = QStringLiteral("the title cannot be opened: ") + why;
        return;
    }
    for (const hypertext::TopicEntry& entry : g.title->topics()) {
        const auto topic = g.title->topic(entry.number);
        // A topic that cannot be read adds neither hotspots nor text, and loading goes on without
        // setting an error.
        if (!topic)
            continue;
        QString text;
        for (const QString* region : {&topic->heading, &topic->body}) {
            const hypertext::RichText rt = hypertext::parseRichText(*region);
            // The line break keeps the heading's last word apart from the body's first, which
            // wordCount would otherwise join.
            text += rt.plainText + u'\n';
            for (const hypertext::RichTextLink& link : rt.links) {
                Hotspot h;
                h.from = entry.context;
                if (hypertext::splitHotspotData(link.data, &h.target, &h.pane))
                    g.hotspots.push_back(h);
            }
        }
        // Lookups in plainText must fold their key too; Hotspot::from keeps the context's own
        // spelling.
        g.plainText[entry.context.toCaseFolded()] = text.trimmed();
    }
}

} // namespace

const Guide& Guide::get()
{
    // The static is initialised once, so a failed load is kept as well and not tried again in the
    // same process.
    static const Guide g = [] {
        Guide out;
        out.home = QStringLiteral(VARNELLE_BUILD) + QStringLiteral("/home");
        if (!QFileInfo::exists(out.home + QStringLiteral("/program/layout.vts"))) {
            out.error = QStringLiteral("build the sample home first (target sample_home)");
            return out;
        }
        readLayout(out);
        if (out.error.isEmpty())
            readTitle(out);
        return out;
    }();
    return g;
}

const Storyboard* Guide::find(const QString& key) const
{
    for (const Storyboard& s : storyboards)
        if (s.key.compare(key, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

std::vector<const Element*> Guide::elementsOf(int sheet, const QString& key) const
{
    std::vector<const Element*> out;
    for (const Element& e : elements)
        if (e.sheet == sheet && e.storyboard.compare(key, Qt::CaseInsensitive) == 0)
            out.push_back(&e);
    return out;
}

std::vector<const Storyboard*> Guide::module(const QString& prefix) const
{
    std::vector<const Storyboard*> out;
    // The comparison is case-sensitive and takes exactly two characters, so a prefix of any other
    // length finds nothing in keys such as "m1_sb100".
    for (const Storyboard& s : storyboards)
        if (s.key.left(2) == prefix)
            out.push_back(&s);
    return out;
}

} // namespace guide
