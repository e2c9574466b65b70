/*
 * Paints a picture in memory and refuses to save it if any of its text did not fit, ran over the
 * edge or crossed a reserved area. Canvas collects such problems instead of stopping, and gathers
 * a title and sentences for the text file that goes with the picture. finishPicture ends the
 * painting, then either reports the problems or saves both files. Reserved areas are checked only
 * against text drawn later, so keepClear has to come before text.
 */
#include "canvas.h"

#include "paint.h"
#include "reading.h"
#include "subcommand.h"

#include <QFile>

namespace mediagen {

Canvas::Canvas(const QSize& size, const QString& name)
    : m_name(name), m_image(size, QImage::Format_RGB32)
{
    // A new QImage has undefined pixels, so it is filled before anything is drawn.
    m_image.fill(Qt::black);
    m_painter = std::make_unique<QPainter>(&m_image);
    m_painter->setRenderHint(QPainter::Antialiasing);
    m_painter->setRenderHint(QPainter::TextAntialiasing);
}

Canvas::~Canvas() = default;

QRectF Canvas::text(const QRectF& box, const QString& text, const TextStyle& style)
{
    // Nothing to draw (an empty heading): nothing to check either.
    if (text.trimmed().isEmpty())
        return {};
    const FittedText fit = fitText(text, box.size(), style, &m_image);
    if (!fit.fits) {
        problem(fit.problem);
        return {};
    }
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Where the lines will stand once aligned in the box.
    QRectF placed(box.topLeft(), fit.size);
    // With a box at x 10, 200 wide, and text 120 wide, centring gives x 50 and right alignment x
    // 90.
    if (style.alignment & Qt::AlignHCenter)
        placed.moveLeft(box.left() + (box.width() - fit.size.width()) / 2);
    else if (style.alignment & Qt::AlignRight)
        placed.moveLeft(box.right() - fit.size.width());
    if (style.alignment & Qt::AlignVCenter)
        placed.moveTop(box.top() + (box.height() - fit.size.height()) / 2);
    else if (style.alignment & Qt::AlignBottom)
        placed.moveTop(box.bottom() - fit.size.height());
    // Text that reaches past the picture's edge would be cut there.
    if (!QRectF(m_image.rect()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(placed)) {
        // Half a pixel of overhang is tolerated on each side.
        problem(QStringLiteral("\"%1\" reaches outside the picture").arg(shown));
        return {};
    }
    for (const auto& [area, why] : m_clear)
        if (placed.intersects(area)) {
            // Areas that merely share an edge do not intersect, so text may touch a reserved one.
            problem(QStringLiteral("\"%1\" lies under %2").arg(shown, why));
            return {};
        }
    return drawFitted(*m_painter, box, fit, style);
}

void Canvas::keepClear(const QRectF& area, const QString& why)
{
    m_clear.append({area, why});
}

void Canvas::problem(const QString& what)
{
    m_problems << what;
}

void Canvas::readTitle(const QString& title)
{
    m_readingTitle = title.simplified();
}

void Canvas::read(const QString& part)
{
    const QString s = readingSentence(part);
    if (!s.isEmpty())
        m_reading << s;
}

QImage Canvas::finish()
{
    // The isActive test lets finish be called again without ending the painter twice.
    if (m_painter && m_painter->isActive())
        m_painter->end();
    return m_image;
}

int finishPicture(Canvas& c, const QString& path)
{
    const QImage img = c.finish();
    if (!c.problems().isEmpty()) {
        // All problems are reported before returning, and a file already at path stays untouched.
        for (const QString& p : c.problems())
            fail(c.name() + QStringLiteral(": ") + p);
        return 1;
    }
    if (!saveBmp(img, path))
        return fail(QStringLiteral("cannot write ") + path);
    // A picture without words has no text file; one left from an earlier
    // build of it would describe words the picture no longer has.
    if (c.readingTitle().isEmpty() && c.reading().isEmpty()) {
        QFile::remove(readingFile(path));
        return 0;
    }
    if (!writeReading(path, c.readingTitle(), c.reading()))
        return fail(QStringLiteral("cannot write ") + readingFile(path));
    return 0;
}

} // namespace mediagen
