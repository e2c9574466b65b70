// The system palette and logical palettes with their handles. Today's
// screens are true-colour, so a palette changes no pixel; the system palette
// is the standard 256-colour one and the handles behave as GDI's did.
#pragma once

#include <cstdint>
#include <vector>

class QWidget;

namespace platform {

struct PALETTEENTRY
{
    uint8_t peRed = 0;
    uint8_t peGreen = 0;
    uint8_t peBlue = 0;
    uint8_t peFlags = 0;
};

struct LOGPALETTE
{
    uint16_t palVersion = 0x300;
    uint16_t palNumEntries = 0;
    std::vector<PALETTEENTRY> palPalEntry;
};

// Copies count entries from index start of the system palette as a window's
// device context sees it into entries; returns how many were copied (0 when
// start is past the end or the window is null).
unsigned GetSystemPaletteEntries(const QWidget* window, unsigned start, unsigned count,
                                 PALETTEENTRY* entries);

// Creates a logical palette; returns its handle (1 to 32767) or 0 when the
// description is unusable (wrong version, no entries, fewer entries than it
// claims, more than 256).
int16_t CreatePalette(const LOGPALETTE& palette);

// Deletes a palette; false for a handle that is not a live palette.
bool DeleteObject(int16_t handle);

// True while the handle names a live palette.
bool IsPalette(int16_t handle);
// The entries of a live palette (empty for any other handle).
std::vector<PALETTEENTRY> PaletteEntries(int16_t handle);
// How many palettes have been created since the program started.
int PalettesCreated();

} // namespace platform
