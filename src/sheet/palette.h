// The workbook's 56 colours; fills name them by index 1..56. Starts with the
// classic 56-colour spreadsheet palette, and the program may replace entries.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace sheet {

class Palette
{
public:
    static constexpr int kSize = 56;
    Palette();
    // 0xRRGGBB of entry 1..56; black for any other index.
    uint32_t entry(int index) const;
    // Ignored outside 1..56.
    void setEntry(int index, uint32_t rgb);
    static uint32_t defaultEntry(int index);
    bool operator==(const Palette&) const = default;

private:
    std::array<uint32_t, kSize> m_entries;
};

} // namespace sheet
