// A picture being painted: the image, a painter on it, the list of problems
// found while painting (text that did not fit) and the picture's words as a
// screen reader reads them. A subcommand paints on a Canvas and saves it with
// finishPicture(), which refuses a picture with problems, so that nothing cut
// or overflowing is ever written, and writes the words beside the picture.
#pragma once

#include "text_fit.h"

#include <QImage>
#include <QPainter>
#include <QSize>
#include <QStringList>
#include <memory>

namespace mediagen {

class Canvas
{
public:
    // NAME identifies the picture in problem reports.
    Canvas(const QSize& size, const QString& name);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    QPainter& painter() { return *m_painter; }
    QSize size() const { return m_image.size(); }
    QRect rect() const { return m_image.rect(); }
    const QString& name() const { return m_name; }

    // Draws TEXT fitted to BOX (text_fit.h). When it does not fit, nothing
    // is drawn, a problem is recorded and an empty rectangle is returned;
    // otherwise the rectangle the lines occupy.
    QRectF text(const QRectF& box, const QString& text, const TextStyle& style);

    // Marks a part of the picture that something else covers when it is
    // shown (a video played over it): text drawn there is a problem.
    void keepClear(const QRectF& area, const QString& why);

    // Records a problem of the picture's own (a value that cannot be shown).
    void problem(const QString& what);
    const QStringList& problems() const { return m_problems; }

    // The picture's words for those who cannot see it: a title, then its
    // other words one part (a step, a bar and its figure, a row) per line in
    // the order a reader reads them. Painters add them where they paint the
    // words, so that the two cannot differ. read() ends a part as a sentence
    // (reading.h); line breaks inside a part become blanks.
    void readTitle(const QString& title);
    void read(const QString& part);
    const QString& readingTitle() const { return m_readingTitle; }
    const QStringList& reading() const { return m_reading; }

    // Ends painting and returns the picture.
    QImage finish();

private:
    QString m_name;
    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
    QStringList m_problems;
    QList<QPair<QRectF, QString>> m_clear;
    QString m_readingTitle;
    QStringList m_reading;
};

// Ends the canvas and saves it as a 256-colour bitmap at PATH, and its words
// (when it has any) beside it in the text file of the same name (NAME.txt,
// reading.h). Returns 0, or prints every problem ("NAME: ...") and returns 1
// without writing anything.
int finishPicture(Canvas& c, const QString& path);

} // namespace mediagen
