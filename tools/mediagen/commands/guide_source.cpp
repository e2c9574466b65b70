/*
 * Turns a guide source text into a flat list of blocks, and does a block's arithmetic on a
 * workbook with a single sheet. readBlocks goes through the text once and adds each line to the
 * block opened last, keeping file and line numbers so that where() can name the place in a later
 * message. Figures has to be used in order: set fills cells, compute recalculates and checks them,
 * and only then do number, text and expand have results to read.
 */
#include "guide_source.h"

#include "sheet/number_format.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace guide {

QStringList SourceLine::fields() const
{
    // Empty parts are kept, so positions stay fixed: "a | | b" gives three fields with an empty
    // middle one, and an empty text gives one empty field.
    QStringList out = text.split(QLatin1Char('|'));
    for (QString& f : out)
        f = f.trimmed();
    return out;
}

QString SourceBlock::where(int line) const
{
    return QStringLiteral("%1:%2").arg(file).arg(line ? line : number);
}

QString SourceBlock::value(const QString& key) const
{
    // A key that stands without text also gives an empty result, so a caller cannot tell it from a
    // missing key.
    for (const SourceLine& l : lines)
        if (l.key == key)
            return l.text;
    return {};
}

bool readBlocks(const QString& path, std::vector<SourceBlock>* blocks, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read ") + path;
        return false;
    }
    QTextStream in(&f);
    int number = 0;
    while (!in.atEnd()) {
        const QString raw = in.readLine();
        // Counted before blank lines and # lines are skipped, so that messages give the line an
        // editor shows.
        ++number;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Only a space ends the key: "picture growth 400" gives the key "picture" and the rest
        // "growth 400", which becomes two words.
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        const QString key = blank < 0 ? line : line.left(blank);
        const QString rest = blank < 0 ? QString() : line.mid(blank + 1).trimmed();
        if (key == u"picture" || key == u"example" || key == u"tip") {
            SourceBlock b;
            b.file = path;
            b.number = number;
            b.kind = key;
            b.words = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (b.words.isEmpty()) {
                *error = QStringLiteral("%1:%2: %3 needs a name").arg(path).arg(number).arg(key);
                return false;
            }
            blocks->push_back(b);
            continue;
        }
        if (blocks->empty()) {
            *error = QStringLiteral("%1:%2: a picture, example or tip must come first")
                         .arg(path)
                         .arg(number);
            return false;
        }
        // On failure the blocks read so far stay in *blocks.
        blocks->back().lines.push_back({number, key, rest});
    }
    return true;
}

Figures::Figures() : m_sheet(m_book.addSheet(QStringLiteral("Figures")))
{
    m_book.setAutoRecalculate(false);
}

bool Figures::set(int row, int column, const QString& text, QString* error)
{
    // No cell is made, so isEmpty can tell a blank from a zero, and compute, which refuses any
    // cell without a number, does not stumble over it.
    if (text.isEmpty())
        return true;
    QString why;
    if (!m_book.setEntry(m_sheet, row, column, text, &why)) {
        *error = QStringLiteral("%1: %2").arg(text, why);
        return false;
    }
    return true;
}

bool Figures::compute(QString* error)
{
    m_book.recalculateAll();
    for (const auto& [key, cell] : m_book.sheet(m_sheet).cells()) {
        if (!cell.value.isNumber()) {
            *error = QStringLiteral("%1 does not give a number (%2)")
                         .arg(cell.formula.isEmpty() ? cell.value.toText() : cell.formula,
                              cell.value.toText());
            return false;
        }
    }
    return true;
}

double Figures::number(int row, int column) const
{
    const sheet::Cell* c = m_book.sheet(m_sheet).cell(row, column);
    // A missing cell reads as 0.0 too; ask isEmpty first where the difference matters.
    return c && c->value.isNumber() ? c->value.asNumber() : 0.0;
}

bool Figures::isEmpty(int row, int column) const
{
    const sheet::Cell* c = m_book.sheet(m_sheet).cell(row, column);
    return !c || c->value.isEmpty();
}

QString Figures::text(int row, int column, const QString& format) const
{
    return sheet::NumberFormat::render(sheet::Value::number(number(row, column)), format);
}

bool Figures::expand(const QString& text, QString* out, QString* error) const
{
    // In "{=A1*12|0.00}" the first capture is "=A1*12", with its equals sign, and the second
    // "0.00". A formula cannot contain '|' or '}'.
    static const QRegularExpression figure(QStringLiteral("\\{(=[^|}]+)\\|([^}]+)\\}"));
    QString result;
    qsizetype at = 0;
    for (auto it = figure.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        result += text.mid(at, m.capturedStart() - at);
        QString why;
        const sheet::Value v = m_book.evaluate(m.captured(1), m_sheet, 1, 1, &why);
        if (!why.isEmpty() || !v.isNumber()) {
            *error = QStringLiteral("%1: %2").arg(m.captured(1), why.isEmpty() ? v.toText() : why);
            return false;
        }
        result += sheet::NumberFormat::render(v, m.captured(2));
        at = m.capturedEnd();
    }
    result += text.mid(at);
    // A figure without a format, such as "{=A1}", does not match the pattern and would be shown as
    // it stands; the brace left over gives it away.
    if (result.contains(QLatin1Char('{')) || result.contains(QLatin1Char('}'))) {
        *error = QStringLiteral("a figure is not written {=FORMULA|FORMAT}: ") + text;
        return false;
    }
    *out = result;
    return true;
}

} // namespace guide
