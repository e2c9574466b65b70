// Media in French: figures in the French Canadian form, espeak-ng's voice
// of France with each presenter's variant, the acronyms said as Quebec says
// them, and the painters' own words.
#include "figures.h"
#include "language.h"

#include <gtest/gtest.h>

namespace {

// Puts mediagen back into English whatever a test does.
struct InFrench
{
    InFrench() { EXPECT_TRUE(mediagen::setLanguage(QStringLiteral("fr"))); }
    ~InFrench() { mediagen::setLanguage(QStringLiteral("en")); }
};

TEST(MediaLanguage, KnowsEnglishAndFrenchOnly)
{
    EXPECT_FALSE(mediagen::setLanguage(QStringLiteral("de")));
    EXPECT_FALSE(mediagen::setLanguage(QStringLiteral("FR")));
    EXPECT_EQ(mediagen::language(), mediagen::Language::English);
}

TEST(MediaLanguage, FiguresTakeTheFrenchCanadianForm)
{
    // The blanks of the French form are no-break spaces (U+00A0), but for
    // the literal one a code writes itself.
    const struct
    {
        double value;
        const char* code;
        const char* english;
        const char* french;
    } cases[] = {
        {2326, "$#,##0", "$2,326", "2\u00a0326\u00a0$"},
        {1234.5, "$#,##0.00", "$1,234.50", "1\u00a0234,50\u00a0$"},
        {0.1999, "0.00%", "19.99%", "19,99\u00a0%"},
        {-40000, "$#,##0;-$#,##0", "-$40,000", "-40\u00a0000\u00a0$"},
        {12000, "#,##0,\" k$\"", "12 k$", "12 k$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(mediagen::formatFigure(c.value, QString::fromUtf8(c.code)),
                  QString::fromUtf8(c.english));
        const InFrench french;
        EXPECT_EQ(mediagen::formatFigure(c.value, QString::fromUtf8(c.code)),
                  QString::fromUtf8(c.french));
    }
}

TEST(MediaLanguage, EachVoiceSpeaksFrenchWithItsOwnVariant)
{
    EXPECT_EQ(mediagen::voiceName(QStringLiteral("en-us+f3")), QStringLiteral("en-us+f3"));
    const InFrench french;
    EXPECT_EQ(mediagen::voiceName(QStringLiteral("en-us+f3")), QStringLiteral("fr-fr+f3"));
    EXPECT_EQ(mediagen::voiceName(QStringLiteral("en-gb-x-rp+f4")), QStringLiteral("fr-fr+f4"));
    EXPECT_EQ(mediagen::voiceName(QStringLiteral("en-us")), QStringLiteral("fr-fr"));
}

TEST(MediaLanguage, AcronymsAreSaidAsQuebecSaysThem)
{
    const QString text = QStringLiteral("Le REER, le CELI, le CELIAPP, un FERR et le REEE.");
    EXPECT_EQ(mediagen::spokenText(text), text);
    const InFrench french;
    EXPECT_EQ(mediagen::spokenText(text),
              QStringLiteral("Le rèr, le céli, le céliapp, un fèr et le R.E.E.E.."));
    // Only whole words: a word that holds an acronym stays as it is.
    EXPECT_EQ(mediagen::spokenText(QStringLiteral("CELIAPPS REERS")),
              QStringLiteral("CELIAPPS REERS"));
}

TEST(MediaLanguage, PaintersWriteTheirOwnWordsInTheLanguage)
{
    EXPECT_EQ(mediagen::words("Tip", "Conseil"), QStringLiteral("Tip"));
    const InFrench french;
    EXPECT_EQ(mediagen::words("Tip", "Conseil"), QStringLiteral("Conseil"));
}

} // namespace
