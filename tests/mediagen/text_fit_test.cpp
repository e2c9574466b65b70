// Fitting text to boxes: wrapping, shrinking, and refusing what would have to
// be cut.
#include "canvas.h"
#include "text_fit.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mediagen;

namespace {

QImage device()
{
    return QImage(10, 10, QImage::Format_RGB32);
}

double widthOf(const QString& s, const FittedText& fit)
{
    const QImage d = device();
    return QFontMetricsF(fit.font, &d).horizontalAdvance(s);
}

} // namespace

TEST(TextFit, EveryLineIsInsideTheBoxAtTheSizeChosen)
{
    const QImage d = device();
    const struct
    {
        const char* text;
        QSizeF box;
        TextStyle style;
        int lines;   // expected number of lines
        bool shrunk; // expected to be drawn smaller than asked
    } cases[] = {
        {"Varnelle", {293, 70}, TextStyle(34).bold(), 1, false},
        {"Protect what you have", {293, 90}, TextStyle(34).bold().lines(2), 2, false},
        {"Protect what you have", {293, 50}, TextStyle(34).bold().shrinkTo(16).lines(1), 1, true},
        {"Pay off the card at 19.99% first", {150, 60}, TextStyle(13), 2, false},
        {"One\nTwo", {200, 60}, TextStyle(12), 2, false},
    };
    for (const auto& c : cases) {
        const FittedText fit = fitText(QString::fromUtf8(c.text), c.box, c.style, &d);
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(fit.fits) << qPrintable(fit.problem);
        EXPECT_EQ(fit.lines.size(), c.lines);
        EXPECT_EQ(fit.px < c.style.px, c.shrunk);
        EXPECT_GE(fit.px, c.style.minPx);
        for (const QString& l : fit.lines)
            EXPECT_LE(widthOf(l, fit), c.box.width()) << qPrintable(l);
        EXPECT_LE(fit.size.height(), c.box.height());
        // Nothing is lost: the lines hold every word of the text.
        EXPECT_EQ(fit.lines.join(QLatin1Char(' ')).simplified(),
                  QString::fromUtf8(c.text).simplified());
    }
}

TEST(TextFit, TextThatCannotFitIsRefusedWithTheReason)
{
    const QImage d = device();
    // Too long for one line even at the smallest size allowed.
    FittedText fit = fitText(QStringLiteral("Look after those you love"), QSizeF(150, 40),
                             TextStyle(30).bold().shrinkTo(20).lines(1), &d);
    EXPECT_FALSE(fit.fits);
    EXPECT_TRUE(fit.lines.isEmpty());
    EXPECT_EQ(fit.problem, QStringLiteral("\"Look after those you love\" does not fit its 150 x 40 "
                                          "box (Verdana 30 px down to 20 px, one line, bold)"));
    // A word wider than the box would have to be split: refused, not cut.
    fit = fitText(QStringLiteral("Superannuation"), QSizeF(40, 100), TextStyle(12), &d);
    EXPECT_FALSE(fit.fits);
    // Too many lines for the height.
    fit = fitText(QStringLiteral("one two three four five six seven eight nine ten"),
                  QSizeF(60, 30), TextStyle(12), &d);
    EXPECT_FALSE(fit.fits);
}

TEST(TextFit, ACanvasWithTextThatDoesNotFitWritesNoPicture)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.bmp"));
    const QString bad = dir.filePath(QStringLiteral("bad.bmp"));
    {
        Canvas c(QSize(100, 40), QStringLiteral("good"));
        EXPECT_FALSE(c.text(QRectF(0, 0, 100, 40), QStringLiteral("Fits"), TextStyle(12)).isNull());
        EXPECT_EQ(finishPicture(c, good), 0);
    }
    {
        Canvas c(QSize(100, 40), QStringLiteral("bad"));
        EXPECT_TRUE(c.text(QRectF(0, 0, 100, 20), QStringLiteral("Far too long for this box"),
                           TextStyle(14).lines(1))
                        .isNull());
        ASSERT_EQ(c.problems().size(), 1);
        EXPECT_EQ(finishPicture(c, bad), 1);
    }
    EXPECT_TRUE(QFileInfo::exists(good));
    EXPECT_FALSE(QFileInfo::exists(bad));
}

TEST(TextFit, TextPastThePicturesEdgeOrUnderAVideoIsAProblem)
{
    Canvas c(QSize(100, 40), QStringLiteral("edge"));
    // The box runs past the right edge, and so does the text in it.
    EXPECT_TRUE(c.text(QRectF(70, 0, 60, 20), QStringLiteral("Wide text"), TextStyle(12)).isNull());
    // A wide box whose centred text stays inside is fine; so is an empty text.
    EXPECT_FALSE(
        c.text(QRectF(-20, 20, 140, 20), QStringLiteral("Mid"), TextStyle(12).centred()).isNull());
    EXPECT_TRUE(c.text(QRectF(0, 0, 10, 10), QString(), TextStyle(12)).isNull());
    c.keepClear(QRectF(50, 0, 50, 20), QStringLiteral("the video"));
    EXPECT_TRUE(c.text(QRectF(0, 0, 100, 20), QStringLiteral("Right side"),
                       TextStyle(12).align(Qt::AlignRight))
                    .isNull());
    EXPECT_FALSE(c.text(QRectF(0, 0, 100, 20), QStringLiteral("Left"), TextStyle(12)).isNull());
    ASSERT_EQ(c.problems().size(), 2);
    EXPECT_EQ(c.problems()[0], QStringLiteral("\"Wide text\" reaches outside the picture"));
    EXPECT_EQ(c.problems()[1], QStringLiteral("\"Right side\" lies under the video"));
}

TEST(TextFit, AlignmentPlacesTheLinesInTheBox)
{
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    const QRectF box(10, 10, 180, 80);
    const TextStyle style = TextStyle(14).centred();
    const FittedText fit = fitText(QStringLiteral("Centred"), box.size(), style, &img);
    ASSERT_TRUE(fit.fits);
    const QRectF used = drawFitted(p, box, fit, style);
    p.end();
    EXPECT_TRUE(box.contains(used));
    EXPECT_NEAR(used.center().x(), box.center().x(), 1.5);
    EXPECT_NEAR(used.center().y(), box.center().y(), 1.5);
}
