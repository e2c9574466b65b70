#include "figures.h"

#include "sheet/number_format.h"
#include "sheet/value.h"
#include "sheet/workbook.h"

#include <QRegularExpression>

namespace mediagen {

namespace {

std::optional<double> plainNumber(const QString& text)
{
    QString t = text.trimmed();
    double scale = 1;
    if (t.endsWith(QLatin1Char('%'))) {
        t.chop(1);
        scale = 0.01;
    }
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d * scale;
}

} // namespace

QString Figures::expand(const QString& text, QString* error) const
{
    static const QRegularExpression name(QStringLiteral("\\{([A-Za-z_][A-Za-z0-9_]*)\\}"));
    QString out;
    qsizetype at = 0;
    for (auto it = name.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(at, m.capturedStart() - at);
        const auto found = m_names.constFind(m.captured(1));
        if (found == m_names.constEnd()) {
            *error = QStringLiteral("unknown name {%1}").arg(m.captured(1));
            return {};
        }
        // Full precision, in brackets so that it keeps its place in any
        // expression.
        out += QStringLiteral("(%1)").arg(*found, 0, 'g', 17);
        at = m.capturedEnd();
    }
    out += text.mid(at);
    return out;
}

namespace {

// A text with a {name} in it is a formula even without its '='.
QString asFormula(const QString& text)
{
    const QString t = text.trimmed();
    if (!t.startsWith(QLatin1Char('=')) && t.contains(QLatin1Char('{')))
        return QLatin1Char('=') + t;
    return t;
}

} // namespace

bool Figures::isFigure(const QString& text) const
{
    return asFormula(text).startsWith(QLatin1Char('=')) || plainNumber(text).has_value();
}

bool Figures::value(const QString& text, double* out, QString* error) const
{
    const QString t = asFormula(text);
    if (!t.startsWith(QLatin1Char('='))) {
        const auto d = plainNumber(t);
        if (d)
            *out = *d;
        return d.has_value();
    }
    QString problem;
    const QString formula = expand(t, &problem);
    if (!problem.isEmpty()) {
        *error = t + QStringLiteral(": ") + problem;
        return false;
    }
    sheet::Workbook wb;
    const sheet::Value v = wb.evaluate(formula, 1, 1, 1, &problem);
    if (!problem.isEmpty() || !v.isNumber()) {
        *error = t + QStringLiteral(": ") +
                 (problem.isEmpty() ? QStringLiteral("gives ") + v.toText() : problem);
        return false;
    }
    *out = v.asNumber();
    return true;
}

bool Figures::let(const QString& name, const QString& expr, QString* error)
{
    double v = 0;
    QString problem;
    // The value of a let is a number or an expression; its '=' may be left out.
    const QString formula =
        plainNumber(expr) || expr.startsWith(QLatin1Char('=')) ? expr : QLatin1Char('=') + expr;
    if (!value(formula, &v, &problem)) {
        *error =
            QStringLiteral("let %1: %2")
                .arg(name, problem.isEmpty() ? expr + QStringLiteral(" is not a figure") : problem);
        return false;
    }
    m_names[name] = v;
    return true;
}

QString formatFigure(double v, const QString& code)
{
    return sheet::NumberFormat::render(sheet::Value::number(v), code);
}

} // namespace mediagen
