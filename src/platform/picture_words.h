// The words of a picture that carries text (a tip card, a worked example, a
// chart), for those who cannot see it. They stand in a small text file
// beside the picture's file, of the same name with the extension ".txt"
// (Images\m1_gr1.bmp: Images\m1_gr1.txt; a title's French picture in
// Images\fr\ has its words beside it there): UTF-8, the picture's title on
// the first line, then its other words, one part a line, in reading order.
// A picture without such a file has no words; that is never an error.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

struct PictureWords
{
    QString title;
    QStringList parts;

    bool isEmpty() const { return title.isEmpty() && parts.isEmpty(); }
    // The parts, one a line.
    QString text() const { return parts.join(QLatin1Char('\n')); }
};

// The file of a picture's words (a DOS path, or a host path as tools give).
QString PictureWordsFile(const QString& picturePath);

// The words beside a picture file; empty when there are none or the file
// cannot be read. A file larger than any picture's words is not read.
PictureWords ReadPictureWords(const QString& picturePath);

// Parses the text of a file of words.
PictureWords ParsePictureWords(const QByteArray& utf8);

} // namespace platform
