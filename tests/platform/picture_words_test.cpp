// The words beside a painted picture and how assistive technology gets
// them: the file's form, the picture's name and description from it, and
// pictures without words.
#include "platform/accessibility.h"
#include "platform/controls.h"
#include "platform/media_controls.h"
#include "platform/picture_words.h"

#include <QAccessible>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

struct PictureWordsFixture : ::testing::Test
{
    QTemporaryDir dir;

    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    void write(const char* name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QString text(QWidget* w, QAccessible::Text t)
    {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        return a ? a->text(t) : QStringLiteral("<none>");
    }
};

} // namespace

TEST(PictureWords, TheFileBesideAPictureHasItsNameAndTheExtensionTxt)
{
    const struct
    {
        const char* picture;
        const char* words;
    } cases[] = {
        {"D:\\Images\\m1_gr1.bmp", "D:\\Images\\m1_gr1.txt"},
        // A title's French picture: its words beside it in the same folder.
        {"D:\\Images\\fr\\m1_tip1.bmp", "D:\\Images\\fr\\m1_tip1.txt"},
        {"D:\\Sampler\\Sb09b_1.bmp", "D:\\Sampler\\Sb09b_1.txt"},
        // A dot in a folder's name is not the file's extension.
        {"D:\\v1.2\\card", "D:\\v1.2\\card.txt"},
        {"/home/title/examples/ex.one.bmp", "/home/title/examples/ex.one.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PictureWordsFile(QString::fromLatin1(c.picture)), QString::fromLatin1(c.words))
            << c.picture;
}

TEST(PictureWords, TheFirstLineIsTheTitleAndEachFurtherLineAPart)
{
    const struct
    {
        const char* bytes;
        const char* title;
        QStringList parts;
    } cases[] = {
        {"The planning cycle\nTake stock: what you own.\nSet goals.\n",
         "The planning cycle",
         {"Take stock: what you own.", "Set goals."}},
        // A byte-order mark, Windows line ends, blanks and empty lines.
        {"\xEF\xBB\xBF  Fixer ses objectifs \r\n\r\n  D\xC3\xA9"
         "cidez ce que vous voulez.\r\n   \r\n",
         "Fixer ses objectifs",
         {QString::fromUtf8("D\xC3\xA9"
                            "cidez ce que vous voulez.")}},
        {"A title alone", "A title alone", {}},
        // Words without a title: the parts still read.
        {"\nOnly a part.\n", "", {"Only a part."}},
        {"", "", {}},
    };
    for (const auto& c : cases) {
        const PictureWords w = ParsePictureWords(QByteArray(c.bytes));
        EXPECT_EQ(w.title, QString::fromUtf8(c.title)) << c.bytes;
        EXPECT_EQ(w.parts, c.parts) << c.bytes;
    }
}

TEST_F(PictureWordsFixture, APictureWithoutWordsOrWithAFileTooLargeHasNone)
{
    write("card.txt", "Pay the card in full\nThe interest-free days apply only then.\n");
    const PictureWords words = ReadPictureWords(path("card.bmp"));
    EXPECT_EQ(words.title, QStringLiteral("Pay the card in full"));
    EXPECT_EQ(words.text(), QStringLiteral("The interest-free days apply only then."));

    EXPECT_TRUE(ReadPictureWords(path("none.bmp")).isEmpty());
    EXPECT_TRUE(ReadPictureWords(QString()).isEmpty());
    // A file far larger than any picture's words is not taken for them.
    write("huge.txt", QByteArray("Title\n") + QByteArray(100 * 1024, 'x'));
    EXPECT_TRUE(ReadPictureWords(path("huge.bmp")).isEmpty());
}

TEST_F(PictureWordsFixture, AnImageIsNamedAndDescribedByItsWordsAndLosesThemWithThem)
{
    QWidget window;
    auto* place = new PictureBox(&window);
    setAccessibleImage(*place);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(place)->role(), QAccessible::Graphic);

    // The words are read when assistive technology asks for them, so the
    // file may come after the picture has been set.
    setAccessibleWords(*place, path("m1_gr1.bmp"));
    write("m1_gr1.txt", "The planning cycle\nTake stock.\nSet goals.\n");
    EXPECT_EQ(text(place, QAccessible::Name), QStringLiteral("The planning cycle"));
    EXPECT_EQ(text(place, QAccessible::Description), QStringLiteral("Take stock.\nSet goals."));

    // Another picture, without words: no name, no description, no error.
    setAccessibleWords(*place, path("plain.bmp"));
    EXPECT_EQ(text(place, QAccessible::Name), QString());
    EXPECT_EQ(text(place, QAccessible::Description), QString());

    setAccessibleWords(*place, path("m1_gr1.bmp"));
    EXPECT_EQ(text(place, QAccessible::Name), QStringLiteral("The planning cycle"));
    setAccessibleWords(*place, QString());
    EXPECT_EQ(text(place, QAccessible::Name), QString());
}

TEST_F(PictureWordsFixture, AButtonKeepsItsWordAndWhatItDoesWhereThePictureHasNoWords)
{
    write("m1_tip1.txt", "Write your goals down\nA goal with a date is more likely met.\n");
    QWidget window;
    // The tip card is an effect control, the example a picture box: both
    // buttons that put themselves away when pressed.
    auto* card = new ImageEffectControl(&window);
    setAccessibleButton(*card, QStringLiteral("Tip"), QStringLiteral("Press it to put it away"));
    auto* example = new PictureBox(&window);
    setAccessibleButton(*example, QStringLiteral("Example"),
                        QStringLiteral("Press it to close it"));
    for (QWidget* w : {static_cast<QWidget*>(card), static_cast<QWidget*>(example)}) {
        setAccessibleWords(*w, path("m1_tip1.bmp"), QStringLiteral("Tip: %1"));
        EXPECT_EQ(text(w, QAccessible::Name), QStringLiteral("Tip: Write your goals down"));
        EXPECT_EQ(text(w, QAccessible::Description).section(u'\n', 0, 0),
                  QStringLiteral("A goal with a date is more likely met."));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(w)->role(), QAccessible::Button);
        setAccessibleWords(*w, path("none.bmp"), QStringLiteral("Tip: %1"));
        EXPECT_EQ(text(w, QAccessible::Name), w == card ? "Tip" : "Example");
        EXPECT_EQ(text(w, QAccessible::Description),
                  w == card ? "Press it to put it away" : "Press it to close it");
    }
    setAccessibleWords(*card, path("m1_tip1.bmp"), QStringLiteral("Tip: %1"));
    EXPECT_EQ(text(card, QAccessible::Description),
              QStringLiteral("A goal with a date is more likely met.\nPress it to put it away"));

    // A window takes the name only when asked to, and keeps its caption
    // with an empty pattern.
    QWidget dialog;
    dialog.setWindowTitle(QStringLiteral("Tip"));
    setAccessibleWindow(dialog, true);
    setAccessibleWords(dialog, path("m1_tip1.bmp"), QStringLiteral("Tip: %1"), false);
    EXPECT_EQ(text(&dialog, QAccessible::Name), QStringLiteral("Tip: Write your goals down"));
    EXPECT_EQ(text(&dialog, QAccessible::Description), QString());
    setAccessibleWords(dialog, path("m1_tip1.bmp"), QString());
    EXPECT_EQ(text(&dialog, QAccessible::Name), QStringLiteral("Tip"));
    EXPECT_EQ(text(&dialog, QAccessible::Description),
              QStringLiteral("A goal with a date is more likely met."));
}
