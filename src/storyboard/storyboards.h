// The storyboards of the module loaded last, in table order, keyed by
// storyboard key without regard to letter case.
#pragma once

#include "storyboard/c_storyboard.h"
#include "storyboard/keyed_collection.h"

#include <QString>
#include <memory>

class MainWindowView;

class Storyboards
{
public:
    explicit Storyboards(MainWindowView& view) : m_view(&view) {}

    // A new storyboard with its key and links; nullptr (and nothing added)
    // when a storyboard with that key, in any letter case, is present.
    std::shared_ptr<CStoryboard> Add(const QString& strCurr, const QString& strPrev,
                                     const QString& strNext);
    qsizetype Count() const { return m_items.Count(); }
    // Removes the storyboard at a position (from 1) or with a key; false
    // when there is none.
    bool Delete(qsizetype position);
    bool Delete(const QString& key);
    // Removes every storyboard, the last first.
    void DeleteAll() { m_items.Clear(); }
    // Holds the storyboards of another collection (the same objects, in the
    // same order, under the same keys) in place of its own.
    void assign(const Storyboards& other)
    {
        m_items.Clear();
        m_items = other.m_items;
    }
    MainWindowView& view() const { return *m_view; }
    // The storyboard at that position or with that key; when there is none,
    // the first storyboard; nullptr only when the collection is empty.
    std::shared_ptr<CStoryboard> Item(qsizetype position) const;
    std::shared_ptr<CStoryboard> Item(const QString& key) const;

private:
    MainWindowView* m_view;
    KeyedCollection<CStoryboard> m_items;
};
