// Builds an element layout table in memory: six sheets with their headings
// in row 1 from column B, the first data row in A1 and the last in A2 (kept
// current as rows are added), and one row per storyboard or element.
#pragma once

#include "sheet/workbook.h"

#include <QString>
#include <QStringList>
#include <memory>

class LayoutBook
{
public:
    LayoutBook();

    // The headings of a sheet (1 Topics ... 6 Sound), from column B.
    static QStringList headings(int sheet);
    static QString sheetName(int sheet);

    void topic(const QString& key, const QString& prev, const QString& next, const QString& type,
               const QString& parent, int left, int top, int width, int height,
               const QString& title, int section);
    void calculator(int id, const QString& key, const QString& name, int left, int top, int width,
                    int height);
    void graphic(int id, const QString& key, const QString& name, int left, int top, int width,
                 int height);
    void video(int id, const QString& key, const QString& name, int left, int top, int width,
               int height);
    void tip(int id, const QString& key, const QString& name);
    void sound(int id, const QString& key, const QString& name);

    // Data rows of a sheet so far.
    int rows(int sheet) const;
    sheet::Workbook& workbook() { return *m_wb; }
    std::unique_ptr<sheet::Workbook> take() { return std::move(m_wb); }

private:
    int nextRow(int sheet);
    void text(int sheet, int row, int column, const QString& value);
    void number(int sheet, int row, int column, double value);
    void rectangle(int sheet, int id, const QString& key, const QString& name, int left, int top,
                   int width, int height);

    std::unique_ptr<sheet::Workbook> m_wb;
};
