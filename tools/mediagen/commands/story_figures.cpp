#include "story_figures.h"

#include "figures.h"
#include "language.h"
#include "paint.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace mediagen {

namespace {

QString dollars(double v)
{
    return formatFigure(v, QStringLiteral("$#,##0"));
}

QString cents(double v)
{
    return formatFigure(v, QStringLiteral("$#,##0.00"));
}

QString percent(double v)
{
    return formatFigure(v / 100.0,
                        v == std::floor(v) ? QStringLiteral("0%") : QStringLiteral("0.0%"));
}

// Progress of a part of the animation that runs from `from` to `to` of the
// whole, eased at both ends.
double phase(double k, double from, double to)
{
    const double x = std::clamp((k - from) / (to - from), 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

TextStyle label(double px = 9)
{
    return TextStyle(px).bold().shrinkTo(7.5).lines(1).colour(kInk).align(Qt::AlignLeft |
                                                                          Qt::AlignVCenter);
}

void bar(QPainter& p, const QRectF& r, const QColor& colour)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    p.fillRect(r, colour);
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), colour.lighter(130));
}

// Savings move first from the pay; then the rest.
void payday(Canvas& c, const QRectF& a, const QList<double>& v, double k)
{
    QPainter& p = c.painter();
    const double pay = v[0], share = v[1] / 100.0;
    c.text(QRectF(a.left(), a.top(), a.width(), 14), words("Pay ", "Paie ") + dollars(pay),
           label(10));
    const double w = a.width();
    const double s = phase(k, 0.12, 0.45), r = phase(k, 0.55, 0.9);
    const QRectF payBar(a.left(), a.top() + 16, w, 12);
    p.fillRect(payBar, QColor(225, 230, 240));
    // What is still in the pay: the savings leave it first, the rest after.
    if (s < 1)
        bar(p, QRectF(payBar.left(), payBar.top(), w * share * (1 - s), payBar.height()), kGreen);
    bar(p,
        QRectF(payBar.left() + w * share + w * (1 - share) * r, payBar.top(),
               w * (1 - share) * (1 - r), payBar.height()),
        kSky);

    const QRectF savings(a.left(), a.top() + 40, w, 10);
    const QRectF rest(a.left(), a.top() + 68, w, 10);
    bar(p, QRectF(savings.left(), savings.top(), w * share * s, savings.height()), kGreen);
    bar(p, QRectF(rest.left(), rest.top(), w * (1 - share) * r, rest.height()), kSky);
    if (s > 0.05)
        c.text(QRectF(a.left(), savings.top() - 12, w, 12),
               words("1. Savings ", "1. Épargne ") + dollars(pay * share), label());
    if (r > 0.05)
        c.text(QRectF(a.left(), rest.top() - 12, w, 12),
               words("2. Live on ", "2. Pour vivre ") + dollars(pay * (1 - share)), label());
}

// A year's interest on the same amount at the same quoted rate, added once,
// monthly and daily.
void compounding(Canvas& c, const QRectF& a, const QList<double>& v, double k)
{
    QPainter& p = c.painter();
    const double amount = v[0], rate = v[1] / 100.0;
    c.text(QRectF(a.left(), a.top(), a.width(), 14),
           dollars(amount) + words(" at ", " à ") + percent(v[1]), label(10));
    const struct
    {
        const char* name;
        const char* french;
        int times;
    } rows[] = {{"Added once a year", "Ajouté une fois l'an", 1},
           {"Added monthly", "Ajouté chaque mois", 12},
           {"Added daily", "Ajouté chaque jour", 365}};
    const double most = amount * (std::pow(1 + rate / 365, 365) - 1);
    for (int i = 0; i < 3; ++i) {
        const double interest = amount * (std::pow(1 + rate / rows[i].times, rows[i].times) - 1);
        const double g = phase(k, 0.08 + i * 0.27, 0.3 + i * 0.27);
        const double y = a.top() + 18 + i * 25;
        c.text(QRectF(a.left(), y, a.width(), 11), words(rows[i].name, rows[i].french), label(8.5));
        const QRectF full(a.left(), y + 12, (a.width() - 44) * interest / most, 9);
        p.fillRect(QRectF(full.left(), full.top(), a.width() - 44, full.height()),
                   QColor(232, 236, 244));
        bar(p, QRectF(full.left(), full.top(), full.width() * g, full.height()),
            i == 2 ? kRed : kAccent);
        // The year's interest, once its bar has grown.
        if (g > 0.97)
            c.text(QRectF(a.right() - 42, y + 10, 42, 13), cents(interest),
                   label(8.5).align(Qt::AlignRight | Qt::AlignVCenter));
    }
}

// The same sum bought at each price: more units when the price is low.
void averaging(Canvas& c, const QRectF& a, const QList<double>& v, double k)
{
    QPainter& p = c.painter();
    const double amount = v[0];
    const QList<double> prices = v.mid(1);
    c.text(QRectF(a.left(), a.top(), a.width(), 14), dollars(amount) + words(" a month", " par mois"),
           label(10));
    const int n = int(prices.size());
    double most = 0, units = 0;
    for (double price : prices)
        most = std::max(most, amount / price);
    const double colW = a.width() / n;
    const double baseY = a.top() + 64;
    for (int i = 0; i < n; ++i) {
        const double u = amount / prices[i];
        const double g = phase(k, 0.06 + i * 0.24, 0.26 + i * 0.24);
        units += u * g;
        const double x = a.left() + i * colW;
        c.text(QRectF(x, a.top() + 15, colW, 11), dollars(prices[i]),
               label(8.5).align(Qt::AlignCenter));
        // One block for every two units, stacked.
        const double blockH = 38.0 / (most / 2);
        const int blocks = int(std::lround(u / 2 * g));
        for (int b = 0; b < blocks; ++b)
            bar(p, QRectF(x + colW * 0.2, baseY - (b + 1) * blockH + 0.5, colW * 0.6, blockH - 1.0),
                kGreen);
        // The month's units, once they are all bought.
        if (g > 0.97)
            c.text(QRectF(x, baseY + 1, colW, 11), QString::number(int(std::lround(u))),
                   label(8.5).align(Qt::AlignCenter));
    }
    const double done = phase(k, 0.8, 0.9);
    if (done > 0)
        c.text(QRectF(a.left(), a.bottom() - 12, a.width(), 12),
               QString::number(int(std::lround(units))) + words(" units, ", " parts à ") +
                   cents(amount * n / units) + words(" each", ""),
               label(9).align(Qt::AlignCenter));
}

// Income stacked from the bottom through the brackets, each part taxed at
// its own rate.
void brackets(Canvas& c, const QRectF& a, const QList<double>& v, double k)
{
    QPainter& p = c.painter();
    const double income = v[0];
    c.text(QRectF(a.left(), a.top(), a.width(), 14), words("Income ", "Revenu ") + dollars(income),
           label(10));
    struct Band
    {
        double from, to, rate;
    };
    QList<Band> bands;
    double from = 0;
    for (qsizetype i = 1; i < v.size(); i += 2) {
        const double rate = v[i];
        const double to = i + 1 < v.size() ? v[i + 1] : income;
        if (from >= income)
            break;
        bands.append({from, std::min(to, income), rate});
        from = to;
    }
    const QRectF column(a.left() + 2, a.top() + 17, 20, 54);
    p.fillRect(column, QColor(232, 236, 244));
    double tax = 0;
    const QColor colours[] = {kSky, kAccent, kRed, kViolet};
    for (qsizetype i = 0; i < bands.size(); ++i) {
        const Band& b = bands[i];
        const double g = phase(k, 0.05 + double(i) * 0.25, 0.27 + double(i) * 0.25);
        const double y0 = column.bottom() - column.height() * b.from / income;
        const double h = column.height() * (b.to - b.from) / income;
        bar(p, QRectF(column.left(), y0 - h * g, column.width(), h * g), colours[i % 4]);
        tax += (b.to - b.from) * b.rate / 100.0 * g;
        if (g > 0.05) {
            // The band's rate and the tax on it, beside its middle.
            c.text(QRectF(column.right() + 4, y0 - h / 2 - 6, a.right() - column.right() - 4, 12),
                   percent(b.rate) + words(": ", "\u00a0: ") +
                       dollars((b.to - b.from) * b.rate / 100.0 * g),
                   label(8.5));
        }
    }
    const double done = phase(k, 0.82, 0.92);
    if (done > 0)
        c.text(QRectF(a.left(), a.bottom() - 12, a.width(), 12),
               words("Tax ", "") + dollars(tax) + QStringLiteral(" = ") +
                   percent(std::round(tax / income * 1000) / 10),
               label(9));
}

// What a fixed amount buys, year by year, as prices rise.
void inflation(Canvas& c, const QRectF& a, const QList<double>& v, double k)
{
    QPainter& p = c.painter();
    const double amount = v[0], rate = v[1] / 100.0;
    const int years = int(v[2]);
    c.text(QRectF(a.left(), a.top(), a.width(), 14), dollars(amount) + words(" a month", " par mois"),
           label(10));
    c.text(QRectF(a.left(), a.top() + 14, a.width(), 12),
           words("Prices +", "Prix +") + percent(v[1]) + words(" a year", " par an"),
           label(8.5).colour(kNavy.lighter(140)));
    const double t = phase(k, 0.08, 0.85) * years;
    const int year = int(std::floor(t + 1e-9));
    const double worth = amount / std::pow(1 + rate, t);
    // Today's buying power as a column that shrinks under the outline of
    // what the amount bought at the start.
    const QRectF full(a.left() + 4, a.top() + 30, 36, 50);
    p.setPen(QPen(kRule.darker(120), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(full);
    const double h = full.height() * worth / amount;
    bar(p, QRectF(full.left(), full.bottom() - h, full.width(), h), kGreen);
    const double x = full.right() + 8, w = a.right() - x;
    c.text(QRectF(x, full.top(), w, 13), words("Year ", "Année ") + QString::number(year),
           label(9.5));
    c.text(QRectF(x, full.top() + 14, w, 11), words("it buys", "achète"), label(8.5));
    c.text(QRectF(x, full.top() + 25, w, 13), dollars(worth), label(10).colour(kGreen.darker(150)));
    c.text(QRectF(x, full.top() + 38, w, 11), words("of today", "actuels"), label(8.5));
}

struct Kind
{
    const char* name;
    int minValues, maxValues;
    void (*paint)(Canvas&, const QRectF&, const QList<double>&, double);
};

const Kind kinds[] = {
    {"payday", 2, 2, payday},        {"compounding", 2, 2, compounding},
    {"averaging", 3, 12, averaging}, {"brackets", 2, 15, brackets},
    {"inflation", 3, 3, inflation},
};

const Kind* kindNamed(const QString& name)
{
    for (const Kind& k : kinds)
        if (name == QLatin1String(k.name))
            return &k;
    return nullptr;
}

} // namespace

bool parseStoryFigure(const QString& text, StoryFigure* figure, QString* error)
{
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    const Kind* kind = words.isEmpty() ? nullptr : kindNamed(words[0]);
    if (!kind) {
        *error = QStringLiteral("no figure called \"%1\"").arg(words.value(0));
        return false;
    }
    figure->kind = words[0];
    figure->values.clear();
    for (qsizetype i = 1; i < words.size(); ++i) {
        bool ok = false;
        const double v = words[i].toDouble(&ok);
        if (!ok || v < 0) {
            *error = QStringLiteral("%1: \"%2\" is not a figure").arg(words[0], words[i]);
            return false;
        }
        figure->values.append(v);
    }
    const auto n = figure->values.size();
    bool fits = n >= kind->minValues && n <= kind->maxValues;
    if (fits && figure->kind == u"brackets")
        fits = n % 2 == 0; // the income, then rates with the limits between them
    if (fits && figure->kind != u"brackets" && figure->kind != u"payday")
        fits = std::all_of(figure->values.begin(), figure->values.end(),
                           [](double v) { return v > 0; });
    if (!fits) {
        *error = QStringLiteral("%1 does not take the figures \"%2\"")
                     .arg(words[0], words.mid(1).join(u' '));
        return false;
    }
    return true;
}

void paintStoryFigure(Canvas& c, const QRectF& area, const StoryFigure& figure, double k)
{
    if (const Kind* kind = kindNamed(figure.kind))
        kind->paint(c, area, figure.values, std::clamp(k, 0.0, 1.0));
}

} // namespace mediagen
