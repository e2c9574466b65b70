/*
 * Serves a fixed 256-colour table and keeps logical palettes under 16-bit handles. The system
 * table is built on first use and only read afterwards. CreatePalette copies its checked input
 * into a shared map, where the lookups and DeleteObject find it by handle until it is erased.
 */
#include "platform/palette.h"

#include <array>
#include <map>

namespace platform {

namespace {

// The 256-colour system palette: the twenty reserved colours at both ends and
// a colour cube with a grey ramp in between.
const std::array<PALETTEENTRY, 256>& systemPalette()
{
    static const std::array<PALETTEENTRY, 256> palette = []() {
        std::array<PALETTEENTRY, 256> p{};
        const uint8_t low[10][3] = {{0, 0, 0},       {128, 0, 0},    {0, 128, 0},   {128, 128, 0},
                                    {0, 0, 128},     {128, 0, 128},  {0, 128, 128}, {192, 192, 192},
                                    {192, 220, 192}, {166, 202, 240}};
        const uint8_t high[10][3] = {
            {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},
            {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255}};
        for (int i = 0; i < 10; ++i) {
            p[i] = {low[i][0], low[i][1], low[i][2], 0};
            p[246 + i] = {high[i][0], high[i][1], high[i][2], 0};
        }
        // The cube takes 216 slots and the ramp 20, so filling from 10 ends at 245, just below the
        // upper reserved colours. Red 1, green 2, blue 3 lands at 10 + 36 + 12 + 3 = 61 as (51,
        // 102, 153).
        int at = 10;
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    p[at++] = {uint8_t(r * 51), uint8_t(g * 51), uint8_t(b * 51), 0};
        for (int i = 0; i < 20; ++i) {
            // Runs from 8 to 236, so the cast to a byte loses nothing.
            const auto v = uint8_t(8 + i * 12);
            p[at++] = {v, v, v, 0};
        }
        return p;
    }();
    return palette;
}

struct PaletteTable
{
    std::map<int16_t, std::vector<PALETTEENTRY>> live;
    int next = 0x0A2E;
    // Counts successful creations; deleting a palette does not lower it.
    int created = 0;
};

PaletteTable& table()
{
    static PaletteTable t;
    return t;
}

} // namespace

unsigned GetSystemPaletteEntries(const QWidget* window, unsigned start, unsigned count,
                                 PALETTEENTRY* entries)
{
    // Rejecting start >= 256 here keeps the unsigned subtraction below from wrapping. With start
    // 250 and count 10, six entries are copied.
    if (!window || !entries || start >= 256)
        return 0;
    const unsigned n = std::min(count, 256 - start);
    for (unsigned i = 0; i < n; ++i)
        entries[i] = systemPalette()[start + i];
    return n;
}

int16_t CreatePalette(const LOGPALETTE& palette)
{
    // Surplus entries are accepted, but only the first palNumEntries are stored.
    if (palette.palVersion != 0x300 || palette.palNumEntries == 0 || palette.palNumEntries > 256 ||
        palette.palPalEntry.size() < palette.palNumEntries)
        return 0;
    PaletteTable& t = table();
    // Handles stay positive 16-bit values, as GDI's did, and are not reused
    // while alive.
    for (int tries = 0; tries < 32767; ++tries) {
        // The first handle is 2610. Steps of 4 reach 32766, then wrap to 2606, giving 7541
        // possible handles. The loop therefore tries each of them before giving up with 0.
        t.next += 4;
        if (t.next > 32767)
            t.next = 0x0A2E;
        const auto h = static_cast<int16_t>(t.next);
        if (!t.live.count(h)) {
            t.live.emplace(
                h, std::vector<PALETTEENTRY>(palette.palPalEntry.begin(),
                                             palette.palPalEntry.begin() + palette.palNumEntries));
            ++t.created;
            return h;
        }
    }
    return 0;
}

bool DeleteObject(int16_t handle)
{
    return table().live.erase(handle) > 0;
}

bool IsPalette(int16_t handle)
{
    return table().live.count(handle) > 0;
}

// Returns a copy, so changing it leaves the stored palette alone. A live palette has at least one
// entry, so an empty result means the handle is not live.
std::vector<PALETTEENTRY> PaletteEntries(int16_t handle)
{
    auto it = table().live.find(handle);
    return it == table().live.end() ? std::vector<PALETTEENTRY>{} : it->second;
}

int PalettesCreated()
{
    return table().created;
}

} // namespace platform
