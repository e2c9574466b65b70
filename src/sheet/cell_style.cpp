#include "sheet/cell_style.h"

#include <QHash>
#include <memory>
#include <mutex>
#include <unordered_set>

namespace sheet {

namespace {

struct StyleHash
{
    size_t operator()(const CellStyle& s) const
    {
        size_t h = qHash(s.numberFormat);
        h = h * 31 + qHash(s.fontName);
        h = h * 31 + qHash(s.fontSize);
        h = h * 31 + (size_t(s.bold) | size_t(s.italic) << 1 | size_t(s.locked) << 2);
        h = h * 31 + s.fontColour;
        h = h * 31 + static_cast<size_t>(s.fill);
        h = h * 31 + static_cast<size_t>(s.alignment);
        h = h * 31 + (size_t(s.borderLeft) | size_t(s.borderTop) << 4 | size_t(s.borderRight) << 8 |
                      size_t(s.borderBottom) << 12);
        return h;
    }
};

// Every style any cell has had, each once. Styles are few and small, so the
// pool is never emptied; its elements never move.
class StylePool
{
public:
    const CellStyle* intern(const CellStyle& s)
    {
        std::lock_guard lock(m_mutex);
        return &*m_styles.insert(s).first;
    }

private:
    std::mutex m_mutex;
    std::unordered_set<CellStyle, StyleHash> m_styles;
};

StylePool& pool()
{
    static StylePool* p = new StylePool; // outlives every static workbook
    return *p;
}

const CellStyle* defaultStyle()
{
    static const CellStyle* d = pool().intern(CellStyle{});
    return d;
}

} // namespace

CellStyleRef::CellStyleRef() : m_style(defaultStyle()) {}

CellStyleRef::CellStyleRef(const CellStyle& style) : m_style(pool().intern(style)) {}

CellStyleRef& CellStyleRef::operator=(const CellStyle& style)
{
    m_style = pool().intern(style);
    return *this;
}

} // namespace sheet
