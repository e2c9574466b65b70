// A synthetic element layout table of the full guide's size and shape: 603
// storyboards over modules m0 to m8 (with the tips index m10_sb100), 143
// calculators, 254 pictures, 59 videos, 46 tips and 3 sounds. Deterministic.
// Besides ordinary rows it holds the cases a reader must cope with: keys
// that occur twice, element rows of unknown keys and of keys in another
// letter case, pictures of natural size, storyboards without a topic pane,
// and tip rows with the prefix "ma" that belong to no module.
#pragma once

#include "layout_book.h"

#include <QString>
#include <QStringList>

class FullSizeTable
{
public:
    static constexpr int kTopics = 603;
    static constexpr int kCalculators = 143;
    static constexpr int kGraphics = 254;
    static constexpr int kVideos = 59;
    static constexpr int kTips = 46;
    static constexpr int kSounds = 3;

    // The Topics keys that occur a second time (the second row is the
    // duplicate), element keys that no Topics row has, and element keys that
    // differ from their Topics key in letter case only.
    static QStringList duplicateKeys();
    static QStringList unknownElementKeys();
    static QStringList caseDifferingElementKeys();

    static void fill(LayoutBook& book);
};
