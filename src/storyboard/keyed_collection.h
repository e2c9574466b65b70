// An ordered collection of shared objects with optional text keys: positions
// count from 1, keys are compared without regard to letter case and are
// unique. A small collection (a storyboard's pictures) is searched in place;
// a large one (a module of several hundred storyboards) through a hash, so
// that lookups take constant time. Adding, removing from the end and
// clearing take constant time an object, so a module is built and dropped
// in linear time.
#pragma once

#include <QHash>
#include <QString>
#include <cstddef>
#include <memory>
#include <vector>

// A key as the collections compare it: case-folded. Keys are nearly always
// plain ASCII (storyboard keys and picture numbers), which folds without the
// Unicode tables and, when already in lower case, without a copy.
inline QString foldKey(const QString& key)
{
    bool lower = true;
    for (QChar c : key) {
        const char16_t u = c.unicode();
        if (u >= 0x80)
            return key.toCaseFolded();
        if (u >= u'A' && u <= u'Z')
            lower = false;
    }
    if (lower)
        return key;
    QString folded = key;
    for (QChar& c : folded) {
        if (c.unicode() >= u'A' && c.unicode() <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return folded;
}

template <typename T> class KeyedCollection
{
public:
    using Ptr = std::shared_ptr<T>;

    qsizetype Count() const { return static_cast<qsizetype>(m_items.size()); }

    // Appends an object; false (and nothing changes) when the key is present.
    // An empty key adds the object without a key.
    bool Add(Ptr item, const QString& key = {})
    {
        if (key.isEmpty()) {
            m_items.push_back({std::move(item), QString()});
            return true;
        }
        QString folded = foldKey(key);
        if (find(folded) >= 0)
            return false;
        m_items.push_back({std::move(item), std::move(folded)});
        if (m_hashed) {
            m_index.insert(m_items.back().key, Count() - 1);
        } else if (m_items.size() > kSearchedInPlace) {
            buildIndex();
        }
        return true;
    }

    // The object at a position (1-based), or nullptr outside 1..Count().
    Ptr Item(qsizetype position) const
    {
        if (position < 1 || position > Count())
            return nullptr;
        return m_items[static_cast<size_t>(position - 1)].item;
    }
    // The object with that key, or nullptr.
    Ptr Item(const QString& key) const
    {
        const qsizetype at = find(foldKey(key));
        return at < 0 ? nullptr : m_items[static_cast<size_t>(at)].item;
    }

    // Removes the object at a position or with a key; false when none is there.
    bool Remove(qsizetype position)
    {
        if (position < 1 || position > Count())
            return false;
        const auto at = static_cast<size_t>(position - 1);
        if (m_hashed && !m_items[at].key.isEmpty())
            m_index.remove(m_items[at].key);
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(at));
        if (m_hashed) {
            // Only the objects after it move down one place.
            for (size_t i = at; i < m_items.size(); ++i) {
                if (!m_items[i].key.isEmpty())
                    m_index[m_items[i].key] = static_cast<qsizetype>(i);
            }
        }
        return true;
    }
    bool Remove(const QString& key)
    {
        const qsizetype at = find(foldKey(key));
        return at >= 0 && Remove(at + 1);
    }

    // Removes every object, from the last position down to the first.
    void Clear()
    {
        while (!m_items.empty())
            m_items.pop_back();
        m_index.clear();
        m_hashed = false;
    }

private:
    // Up to this many objects a search in place is quicker than a hash.
    static constexpr size_t kSearchedInPlace = 12;

    struct Entry
    {
        Ptr item;
        QString key; // case-folded; empty for an object without a key
    };

    // Index of the object with that folded key, or -1.
    qsizetype find(const QString& folded) const
    {
        if (m_hashed) {
            const auto it = m_index.constFind(folded);
            return it == m_index.constEnd() ? -1 : *it;
        }
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (m_items[i].key == folded)
                return static_cast<qsizetype>(i);
        }
        return -1;
    }

    void buildIndex()
    {
        // Room for a module of this size at once, instead of growing by steps.
        m_index.reserve(static_cast<qsizetype>(m_items.size() * 8));
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (!m_items[i].key.isEmpty())
                m_index.insert(m_items[i].key, static_cast<qsizetype>(i));
        }
        m_hashed = true;
    }

    std::vector<Entry> m_items;
    QHash<QString, qsizetype> m_index; // folded key -> index into m_items, once hashed
    bool m_hashed = false;
};
