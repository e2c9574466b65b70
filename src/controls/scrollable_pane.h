// What a program-drawn scroll bar needs of the topic pane it scrolls: its
// vertical range, its position, and scrolling by a scroll code. The panes
// of the main window are reached through an adapter that finds the pane
// anew on every call, so a pane that has gone simply does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

class ScrollablePane
{
public:
    virtual ~ScrollablePane() = default;

    // Horizontal and vertical scroll ranges, 0 and 0 without a topic.
    virtual void GetScrollRanges(int32_t& pnXRange, int32_t& pnYRange) = 0;
    // The vertical position, -1 without a topic.
    virtual int32_t GetYScrollPos() = 0;
    // Scroll codes: 0 line up, 1 line down, 2 page up, 3 page down, 4 to the
    // position lThumbPos. Returns the position the pane reports afterwards.
    virtual int32_t ScrollY(int16_t nScrollCode, int32_t lThumbPos, bool bUpdate) = 0;
};

// Any pane type with those three members (the program's MVPane), found by a
// function at the moment of each call; null answers as a pane with no topic
// would (ranges 0, position -1, scrolling 0).
template <typename Pane> class ScrollablePaneOf final : public ScrollablePane
{
public:
    using Finder = std::function<std::shared_ptr<Pane>()>;
    explicit ScrollablePaneOf(Finder find) : m_find(std::move(find)) {}

    void GetScrollRanges(int32_t& pnXRange, int32_t& pnYRange) override
    {
        pnXRange = pnYRange = 0;
        if (const auto pane = m_find())
            pane->GetScrollRanges(pnXRange, pnYRange);
    }
    int32_t GetYScrollPos() override
    {
        const auto pane = m_find();
        return pane ? pane->GetYScrollPos() : -1;
    }
    int32_t ScrollY(int16_t nScrollCode, int32_t lThumbPos, bool bUpdate) override
    {
        const auto pane = m_find();
        return pane ? pane->ScrollY(nScrollCode, lThumbPos, bUpdate) : 0;
    }

private:
    Finder m_find;
};
