// The source of the demonstration's pictures (content/sampler/pictures.txt):
// blocks that start with "picture NAME", one "key value" line each. A block
// whose first line is "like OTHER" starts with OTHER's lines; each key it
// gives replaces all of OTHER's lines with that key.
// Values with several parts separate them with '|'. Lines "let NAME = EXPR"
// outside the blocks define named assumptions for the figures.
#pragma once

#include "figures.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace mediagen {

struct PictureEntry
{
    QString key;
    QStringList fields; // the value split at '|', trimmed
    int line = 0;
};

struct PictureSource
{
    QString name;
    int line = 0;
    QList<PictureEntry> entries;

    // The first value of KEY, or an empty text.
    QString value(const QString& key) const;
    QStringList fields(const QString& key) const;
    bool has(const QString& key) const;
    QList<PictureEntry> all(const QString& key) const;
};

// Reads FILE; the figures' names are defined into FIGURES. False with
// ERROR ("pictures.txt:12: ...") at the first line it cannot read.
bool readPictureSources(const QString& file, Figures* figures, QList<PictureSource>* out,
                        QString* error);

} // namespace mediagen
