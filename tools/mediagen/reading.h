// The words of a painted picture as a text for those who cannot see it. The
// build writes them beside the picture, in a text file of the same name
// (Images/m1_gr1.bmp: Images/m1_gr1.txt), and the program gives them to
// screen readers when it shows the picture. The file is UTF-8 without a
// byte-order mark: its first line is the picture's title, each further line
// one part of it in reading order, written as a sentence. A title in another
// language keeps its pictures in a folder of that language, and the words of
// each beside it in the same way.
#pragma once

#include <QString>
#include <QStringList>

namespace mediagen {

// PART as one sentence: line breaks and runs of blanks become one blank, and
// a full stop ends it unless it ends with punctuation of its own.
QString readingSentence(const QString& part);

// A heading and what it heads as one part ("Take stock: what you own", in
// French with a space before the colon); the heading alone when TEXT is
// empty.
QString readingPart(const QString& heading, const QString& text);

// The text file of a picture: its path with the extension ".txt".
QString readingFile(const QString& picturePath);

// The file's text: the title and the parts, one a line.
QString readingText(const QString& title, const QStringList& parts);

// Writes the file beside the picture at PICTUREPATH; false when it cannot.
bool writeReading(const QString& picturePath, const QString& title, const QStringList& parts);

} // namespace mediagen
