// The sample guide as the build puts it into the home directory: the rows
// of its element layout table (all columns, also those the program does
// not read) and its title, with every topic's hotspots. Loaded once per
// test program.
#pragma once

#include "hypertext/title_file.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

namespace guide {

struct Storyboard
{
    int row = 0;
    QString key, previous, next, type, parent, title;
    QRect topic; // left, top, width, height as the table gives them
    int section = -1;
};

// A row of the Calculators, Graphics or Video sheet (no rectangle for Tips
// and Sound).
struct Element
{
    int sheet = 0;
    int row = 0;
    QString storyboard, name;
    QRect place;
};

struct Hotspot
{
    QString from; // context string of the topic that holds it
    QString target, pane;
};

struct Guide
{
    QString home;
    QString error; // why the guide could not be read; empty when it was
    std::vector<Storyboard> storyboards;
    std::vector<Element> elements;
    std::unique_ptr<hypertext::TitleFile> title;
    std::vector<Hotspot> hotspots;
    std::map<QString, QString> plainText; // context (case-folded) -> topic text

    static const Guide& get();

    // nullptr when the key is not a storyboard of the table (case ignored).
    const Storyboard* find(const QString& key) const;
    std::vector<const Element*> elementsOf(int sheet, const QString& key) const;
    // The storyboards of a module in table order ("m1" includes "m10_sb100").
    std::vector<const Storyboard*> module(const QString& prefix) const;
};

// The storyboard a section tab (0 to 3) leads to in a module (1 to 7), as
// the main window's tab strip has it.
QString tabTarget(int module, int tab);

// Words in a text: runs of letters and digits, with joining marks inside.
int wordCount(const QString& text);

} // namespace guide
