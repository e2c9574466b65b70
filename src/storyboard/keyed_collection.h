// An ordered collection of shared objects with optional text keys: positions
// count from 1, keys are compared without regard to letter case and are
// unique, and key lookups go through a hash so that a module of several
// hundred storyboards is searched in constant time.
#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

template <typename T> class KeyedCollection
{
public:
    using Ptr = std::shared_ptr<T>;

    qsizetype Count() const { return static_cast<qsizetype>(m_items.size()); }

    // Appends an object; false (and nothing changes) when the key is present.
    // An empty key adds the object without a key.
    bool Add(Ptr item, const QString& key = {})
    {
        if (!key.isEmpty()) {
            const QString folded = key.toCaseFolded();
            if (m_index.contains(folded))
                return false;
            m_index.insert(folded, Count());
            m_items.push_back({std::move(item), folded});
        } else {
            m_items.push_back({std::move(item), QString()});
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
        const auto it = m_index.constFind(key.toCaseFolded());
        if (it == m_index.constEnd())
            return nullptr;
        return m_items[static_cast<size_t>(*it)].item;
    }

    // Removes the object at a position or with a key; false when none is there.
    bool Remove(qsizetype position)
    {
        if (position < 1 || position > Count())
            return false;
        m_items.erase(m_items.begin() + (position - 1));
        reindex();
        return true;
    }
    bool Remove(const QString& key)
    {
        const auto it = m_index.constFind(key.toCaseFolded());
        if (it == m_index.constEnd())
            return false;
        return Remove(*it + 1);
    }

    // Removes every object, from the last position down to the first.
    void Clear()
    {
        while (!m_items.empty())
            m_items.pop_back();
        m_index.clear();
    }

private:
    struct Entry
    {
        Ptr item;
        QString key; // case-folded; empty for an object without a key
    };
    void reindex()
    {
        m_index.clear();
        for (size_t i = 0; i < m_items.size(); ++i)
            if (!m_items[i].key.isEmpty())
                m_index.insert(m_items[i].key, static_cast<qsizetype>(i));
    }

    std::vector<Entry> m_items;
    QHash<QString, qsizetype> m_index; // folded key -> index into m_items
};
