#include "full_size_table.h"

#include <vector>

namespace {

struct Board
{
    QString key, prev, next, type, parent;
    int module = 0;
};

// Storyboards per module m0..m8; m10_sb100 comes on top.
constexpr int kPerModule[9] = {5, 80, 80, 80, 80, 80, 80, 80, 37};

QString key(int module, int n, const char* suffix = "")
{
    return QStringLiteral("m%1_sb%2%3")
        .arg(module)
        .arg(n, 3, 10, QLatin1Char('0'))
        .arg(QLatin1String(suffix));
}

std::vector<Board> storyboards()
{
    std::vector<Board> boards;
    for (int m = 0; m <= 8; ++m) {
        for (int i = 0; i < kPerModule[m]; ++i) {
            Board b;
            b.module = m;
            if (m == 0) {
                b.key = key(0, i * 10); // m0_sb000 is the contents
                b.type = i == 0 ? "master" : "example";
                b.parent = i == 0 ? QString() : key(0, 0);
            } else if (m == 8) {
                b.key = key(8, 100 + i * 10); // m8_sb100 is the glossary
                b.type = i == 0 ? "master" : "pop-up";
                b.parent = i == 0 ? QString() : key(8, 100);
            } else if (i % 7 == 6) {
                // A pop-up of the master before it, "a" after its number.
                const Board& master = boards.back();
                b.key = master.key + QLatin1Char('a');
                b.type = "pop-up";
                b.parent = master.key;
                if (i % 14 == 6)
                    b.prev = b.next = master.key;
            } else {
                b.key = key(m, 100 + i * 10);
                b.type = "master";
            }
            boards.push_back(b);
        }
    }
    // The reading order runs through the masters of m1 to m7.
    Board* last = nullptr;
    for (Board& b : boards) {
        if (b.type != QLatin1String("master") || b.module < 1 || b.module > 7)
            continue;
        if (last) {
            last->next = b.key;
            b.prev = last->key;
        } else {
            b.prev = QStringLiteral("Begin");
        }
        last = &b;
    }
    last->next = QStringLiteral("End");
    boards[0].next = key(1, 100);
    return boards;
}

// Element targets: the masters of m1 to m7 that sit in the reading order.
std::vector<QString> masters(const std::vector<Board>& boards)
{
    std::vector<QString> out;
    for (const Board& b : boards)
        if (b.type == QLatin1String("master") && b.module >= 1 && b.module <= 7)
            out.push_back(b.key);
    return out;
}

// The same key with its "sb" in capitals: another letter case, same prefix.
QString otherCase(const QString& k)
{
    QString s = k;
    s.replace(QStringLiteral("_sb"), QStringLiteral("_SB"));
    return s;
}

} // namespace

QStringList FullSizeTable::duplicateKeys()
{
    return {key(2, 150), otherCase(key(5, 200))};
}

QStringList FullSizeTable::unknownElementKeys()
{
    return {key(3, 999), key(4, 999), key(6, 999)};
}

QStringList FullSizeTable::caseDifferingElementKeys()
{
    return {otherCase(key(3, 450)), otherCase(key(7, 120))};
}

void FullSizeTable::fill(LayoutBook& book)
{
    const std::vector<Board> boards = storyboards();
    // Two of the rows repeat a key of their module: the second row is the
    // duplicate (the last pop-up of m2 and of m5 give up their place).
    std::vector<Board> rows = boards;
    const QStringList dups = duplicateKeys();
    int replaced = 0;
    for (int m : {2, 5}) {
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            if (it->module == m && it->type == QLatin1String("pop-up")) {
                it->key = dups[replaced++];
                it->type = QStringLiteral("master");
                it->parent.clear();
                break;
            }
    }
    int n = 0;
    for (const Board& b : rows) {
        // The tips index sits in the middle of the sheet, before module m5,
        // where a reader has to find it among the others.
        if (b.module == 5 && n == kPerModule[0] + 4 * 80)
            book.topic(QStringLiteral("m10_sb100"), {}, {}, QStringLiteral("master"), {}, 50, 60,
                       240, 320, QStringLiteral("Tips index"), 0);
        const bool noPane = n % 20 == 19;
        const int left = noPane ? 0 : 50 + (n % 3) * 10;
        const int top = noPane ? 0 : 60;
        const int section = b.module == 0 || b.module == 8 ? 0 : (n / 5) % 4;
        book.topic(b.key, b.prev, b.next, b.type, b.parent, left, top, 240, 320,
                   b.key == key(0, 0) ? QStringLiteral("Table of Contents")
                                      : QStringLiteral("Storyboard %1").arg(n + 1),
                   section);
        ++n;
    }

    const std::vector<QString> targets = masters(boards);
    const size_t t = targets.size();
    const QStringList unknown = unknownElementKeys();
    const QStringList cased = caseDifferingElementKeys();

    // Calculators: sheet numbers 1 to 84 as text, one chart ("69").
    for (int i = 1; i <= kCalculators; ++i) {
        QString k = targets[(static_cast<size_t>(i) * 3) % t];
        if (i == 40)
            k = unknown[0];
        else if (i == 41)
            k = cased[0];
        const QString sheetNumber =
            i == 50 ? QStringLiteral("69") : QString::number((i - 1) % 84 + 1);
        book.calculator(i, k, sheetNumber, 93, 80, 357, 135);
    }
    // Pictures: one or two per storyboard (every third target gets two),
    // some of natural size.
    int id = 1;
    for (size_t g = 0; id <= kGraphics; ++g) {
        QString k = targets[(g * 2 + 1) % t];
        if (g == 17)
            k = unknown[1];
        else if (g == 18)
            k = cased[0];
        else if (g == 19)
            k = cased[1];
        const int count = g % 3 == 0 ? 2 : 1;
        for (int c = 0; c < count && id <= kGraphics; ++c, ++id) {
            const bool natural = id % 9 == 0;
            book.graphic(id, k, QStringLiteral("m%1_gr%2.bmp").arg(k.mid(1, 1)).arg(id),
                         c == 0 ? 300 : 420, 46, natural ? 0 : 110, natural ? 0 : 120);
        }
    }
    // Videos.
    for (int i = 1; i <= kVideos; ++i) {
        QString k = targets[(static_cast<size_t>(i) * 7) % t];
        if (i == 10)
            k = unknown[2];
        else if (i == 11)
            k = cased[1];
        book.video(i, k, QStringLiteral("v%1_%2.avi").arg(k.mid(1, 1)).arg(i), 400, 40, 0, 0);
    }
    // Tips: four rows with the prefix "ma" that no module loads.
    for (int i = 1; i <= kTips; ++i) {
        QString k = targets[(static_cast<size_t>(i) * 11) % t];
        if (i % 11 == 0)
            k = QStringLiteral("ma_sb%1").arg(100 + i);
        book.tip(i, k, QStringLiteral("tip%1.bmp").arg(i));
    }
    // Sounds.
    const QString soundKeys[kSounds] = {key(1, 100), key(3, 200), key(6, 300)};
    for (int i = 0; i < kSounds; ++i)
        book.sound(i + 1, soundKeys[i], QStringLiteral("m%1_au1.wav").arg(soundKeys[i].mid(1, 1)));
}
