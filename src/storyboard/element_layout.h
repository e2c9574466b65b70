// The reader of the element layout table: the six-sheet workbook that
// declares every storyboard, its links and its elements. LoadData turns
// the rows of one module into the storyboards of the model.
//
// Two ways of finding a module's rows give the same storyboards in the same
// order: going through every row of every sheet through the spreadsheet
// control on each call, or through an index of the rows by module prefix
// that is built once, when the table is first read, and kept until the
// table changes. The index is the default; the table never changes while
// the program runs.
#pragma once

#include <QHash>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class MainWindowView;
class Storyboards;

namespace platform {
class Spreadsheet;
}

class ElementLayout
{
public:
    enum class Method {
        EveryRow,    // every row of all six sheets on every call
        ModuleIndex, // the rows of the module only, from an index kept between calls
    };

    // The sheets of the table, by number.
    enum Sheet { Topics = 1, Calculators, Graphics, Video, Tips, Sound };

    // The table is held by ssElementsLayout and outlives the reader.
    explicit ElementLayout(platform::Spreadsheet& ssElementsLayout,
                           Method method = Method::ModuleIndex);

    Method method() const { return m_method; }
    void setMethod(Method method) { m_method = method; }

    // Replaces the storyboards by those of one module and their elements:
    // every row of a sheet whose key starts with strModule. An unknown
    // module becomes "m0" (strModule is changed). setCaption receives the
    // main window's caption for the module. A row that cannot be taken (a
    // key that is already loaded, a position beyond 16 bits) is left out
    // and the rest still loads.
    void LoadData(QString& strModule, Storyboards& storyboards,
                  const std::function<void(const QString&)>& setCaption);

    // Forgets the index and the storyboards built from it, after the table
    // was replaced.
    void tableChanged();
    // Drops the storyboards kept for later visits; the next load of each
    // module builds them again from the index.
    void forgetStoryboards() { m_built.clear(); }

    // The main window's caption for a module prefix.
    static QString ModuleCaption(const QString& prefix);

private:
    // One data row as the loader reads it.
    struct Row
    {
        QString key;         // storyboard key (Topics column B, else column C)
        QString texts[3];    // Topics: previous, next, title; elements: name
        int numbers[6] = {}; // Topics: left, top, width, height, section;
                             // rectangles: id, left, top, width, height
        // Read once with the row rather than on every load: the calculator's
        // sheet number (its name read as a number) and a picture's id as text.
        double calculatorIndex = 0;
        QString pictureId;
    };

    bool readRow(int sheet, int r, Row& row) const;
    void apply(int sheet, const Row& row, Storyboards& storyboards) const;
    void buildIndex();
    // First and last data rows of the active sheet (A1 and A2).
    std::pair<int, int> dataRows() const;

    platform::Spreadsheet* m_table;
    Method m_method;
    bool m_indexed = false;
    // Per sheet: the rows of each prefix (the first two characters of the
    // key), in table order.
    std::array<QHash<QString, std::vector<Row>>, 7> m_index;
    // The storyboards of each module loaded so far (keyed by prefix), built
    // for the view they were first built for.
    QHash<QString, std::shared_ptr<Storyboards>> m_built;
    MainWindowView* m_builtFor = nullptr;
};
