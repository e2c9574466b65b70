// The figures on the title's pictures: numbers written as spreadsheet
// formulas (=PMT(...), =FV(...)) are worked out by the workbook engine when
// the media are built, and shown through its number formats ("$#,##0"), so
// that a table or chart shows what the arithmetic gives, not a typed guess.
// Named assumptions (`let rate = 0.05`) are written once and used in braces:
// =PMT({rate}/12, 60, 0, -60000).
#pragma once

#include <QMap>
#include <QString>

namespace mediagen {

class Figures
{
public:
    // Defines NAME as the value of EXPR (a number or a formula, which may use
    // names defined before). False with ERROR set when it cannot be worked out.
    bool let(const QString& name, const QString& expr, QString* error);

    // The value of TEXT: a plain number ("60000", "-2.5", "19.99%") or a
    // formula, which starts with '=' or uses a {name}. False when TEXT is
    // neither; ERROR is set when it is a formula that fails.
    bool value(const QString& text, double* out, QString* error) const;

    // TEXT with every {name} replaced by the name's value; ERROR names an
    // unknown one.
    QString expand(const QString& text, QString* error) const;

    bool isFigure(const QString& text) const;

private:
    QMap<QString, double> m_names;
};

// The text a cell with number format CODE shows for V ("$#,##0" gives
// "$2,326").
QString formatFigure(double v, const QString& code);

} // namespace mediagen
