#include "storyboard/element_layout.h"

#include "platform/forms.h"
#include "platform/spreadsheet.h"
#include "storyboard/storyboards.h"

#include <QCoreApplication>
#include <QStringView>
#include <cmath>
#include <limits>

namespace {

constexpr int kHourglass = 11;

// A number cell as the whole number the loader passes on (half to even);
// values beyond int are clamped, which the 16-bit positions then refuse.
int whole(double v)
{
    if (std::isnan(v))
        return 0;
    const double r = std::nearbyint(v);
    if (r <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    if (r >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

// The numeric value at the start of a text, the way BASIC's Val reads it:
// blanks, tabs and line feeds anywhere are skipped; then a sign, digits, a
// decimal point and an exponent, or &H / &O with hexadecimal or octal
// digits; reading stops at the first character that does not fit, and a
// text without a number is 0.
double val(const QString& text)
{
    QString s;
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n')
            s += c;
    if (s.size() >= 2 && s[0] == u'&') {
        const QChar kind = s[1].toUpper();
        const int base = kind == u'H' ? 16 : kind == u'O' ? 8 : 0;
        if (base) {
            auto isDigit = [base](QChar c) {
                const char16_t u = c.toUpper().unicode();
                return (u >= u'0' && u <= u'7') ||
                       (base == 16 && ((u >= u'8' && u <= u'9') || (u >= u'A' && u <= u'F')));
            };
            qsizetype n = 2;
            while (n < s.size() && isDigit(s[n]))
                ++n;
            bool ok = false;
            const qlonglong v = QStringView(s).mid(2, n - 2).toLongLong(&ok, base);
            return ok ? static_cast<double>(v) : 0.0;
        }
    }
    qsizetype n = 0;
    if (n < s.size() && (s[n] == u'+' || s[n] == u'-'))
        ++n;
    const qsizetype digitsFrom = n;
    while (n < s.size() && s[n].isDigit())
        ++n;
    if (n < s.size() && s[n] == u'.') {
        ++n;
        while (n < s.size() && s[n].isDigit())
            ++n;
    }
    if (n == digitsFrom || (n == digitsFrom + 1 && s[digitsFrom] == u'.'))
        return 0.0;
    qsizetype end = n;
    if (n < s.size() && (s[n].toUpper() == u'E' || s[n].toUpper() == u'D')) {
        qsizetype e = n + 1;
        if (e < s.size() && (s[e] == u'+' || s[e] == u'-'))
            ++e;
        const qsizetype expFrom = e;
        while (e < s.size() && s[e].isDigit())
            ++e;
        if (e > expFrom)
            end = e;
    }
    QString number = s.left(end);
    for (qsizetype i = n; i < number.size(); ++i)
        if (number[i].toUpper() == u'D')
            number[i] = u'E';
    bool ok = false;
    const double v = number.toDouble(&ok);
    return ok ? v : 0.0;
}

// The column of a sheet that holds the storyboard key.
int keyColumn(int sheet)
{
    return sheet == ElementLayout::Topics ? 2 : 3;
}

// A row belongs to the module when the first two characters of its key are
// the module text, compared as they are; a row without a key belongs to none.
bool inModule(const QString& key, const QString& module)
{
    return !key.isEmpty() && QStringView(key).left(2) == module;
}

} // namespace

ElementLayout::ElementLayout(platform::Spreadsheet& ssElementsLayout, Method method)
    : m_table(&ssElementsLayout), m_method(method)
{
}

QString ElementLayout::ModuleCaption(const QString& prefix)
{
    static const char* const captions[] = {
        QT_TRANSLATE_NOOP("ElementLayout", "Varnelle: Table of Contents"),
        QT_TRANSLATE_NOOP("ElementLayout", "Varnelle: Goal Setting"),
        QT_TRANSLATE_NOOP("ElementLayout", "Varnelle: Cash Management"),
        QT_TRANSLATE_NOOP("ElementLayout", "Varnelle: Insurance Planning"),
        QT_TRANSLATE_NOOP("ElementLayout", "Varnelle: Investments"),
        QT_TRANSLATE_NOOP("ElementLayout", "Varnelle: Income Tax"),
        QT_TRANSLATE_NOOP("ElementLayout", "Varnelle: Retirement Planning"),
        QT_TRANSLATE_NOOP("ElementLayout", "Varnelle: Estate Planning"),
        QT_TRANSLATE_NOOP("ElementLayout", "Varnelle: Glossary")};
    if (prefix.size() == 2 && prefix[0] == u'm' && prefix[1] >= u'0' && prefix[1] <= u'8')
        return QCoreApplication::translate("ElementLayout", captions[prefix[1].unicode() - u'0']);
    return QStringLiteral("Varnelle");
}

void ElementLayout::tableChanged()
{
    m_indexed = false;
    m_built.clear();
    for (auto& sheet : m_index)
        sheet.clear();
}

std::pair<int, int> ElementLayout::dataRows() const
{
    // Rows past the last one that holds anything are empty and belong to no
    // module, so a control cell that overshoots costs nothing.
    const int first = std::max(1, whole(m_table->number(1, 1)));
    const int last = std::min(whole(m_table->number(2, 1)), m_table->lastRow());
    return {first, last};
}

bool ElementLayout::readRow(int sheet, int r, Row& row) const
{
    const platform::Spreadsheet& t = *m_table;
    switch (sheet) {
    case Topics:
        row.texts[0] = t.text(r, 3);
        row.texts[1] = t.text(r, 4);
        row.texts[2] = t.text(r, 11);
        for (int i = 0; i < 4; ++i)
            row.numbers[i] = whole(t.number(r, 7 + i));
        row.numbers[4] = whole(t.number(r, 12));
        return true;
    case Calculators:
    case Graphics:
    case Video:
        row.numbers[0] = sheet == Graphics ? whole(t.number(r, 2)) : 0;
        row.texts[0] = t.text(r, 4);
        for (int i = 0; i < 4; ++i)
            row.numbers[1 + i] = whole(t.number(r, 5 + i));
        if (sheet == Calculators)
            row.calculatorIndex = std::nearbyint(val(row.texts[0]));
        if (sheet == Graphics)
            row.pictureId = QString::number(row.numbers[0]);
        return true;
    case Tips:
    case Sound:
        row.texts[0] = t.text(r, 4);
        return true;
    default:
        return false;
    }
}

void ElementLayout::apply(int sheet, const Row& row, Storyboards& storyboards) const
{
    const int* n = row.numbers;
    if (sheet == Topics) {
        // A key that is loaded already leaves the first storyboard of that
        // key as it was.
        if (auto storyboard = storyboards.Add(row.key, row.texts[0], row.texts[1]))
            storyboard->AddTopic(row.key, row.texts[2], n[4], n[0], n[1], n[2], n[3]);
        return;
    }
    // An element of a key that is not loaded goes to the first storyboard;
    // with no storyboard at all it has nowhere to go.
    auto storyboard = storyboards.Item(row.key);
    if (!storyboard)
        return;
    switch (sheet) {
    case Calculators: {
        const double index = row.calculatorIndex;
        if (index < std::numeric_limits<int32_t>::min() ||
            index > std::numeric_limits<int32_t>::max())
            return;
        storyboard->AddCalculator(row.key, static_cast<int32_t>(index), n[1], n[2], n[3], n[4]);
        break;
    }
    case Graphics:
        storyboard->AddGraphic(row.pictureId, row.texts[0], n[1], n[2], n[3], n[4]);
        break;
    case Video:
        storyboard->AddVideo(row.key, row.texts[0], n[1], n[2], n[3], n[4]);
        break;
    case Tips:
        storyboard->AddTip(row.key, row.texts[0]);
        break;
    case Sound:
        storyboard->AddSound(row.key, row.texts[0]);
        break;
    default:
        break;
    }
}

void ElementLayout::buildIndex()
{
    tableChanged();
    for (int sheet = Topics; sheet <= Sound; ++sheet) {
        if (!m_table->setSheet(sheet))
            continue;
        const auto [first, last] = dataRows();
        for (int r = first; r <= last; ++r) {
            Row row;
            row.key = m_table->text(r, keyColumn(sheet));
            if (row.key.isEmpty())
                continue;
            readRow(sheet, r, row);
            m_index[static_cast<size_t>(sheet)][row.key.left(2)].push_back(std::move(row));
        }
    }
    m_indexed = true;
}

void ElementLayout::LoadData(QString& strModule, Storyboards& storyboards,
                             const std::function<void(const QString&)>& setCaption)
{
    if (!QStringLiteral("m0m1m2m3m4m5m6m7m8m10").contains(strModule.left(2).toLower()))
        strModule = QStringLiteral("m0");
    platform::setScreenMousePointer(kHourglass);
    storyboards.DeleteAll();
    if (setCaption)
        setCaption(ModuleCaption(strModule.left(2).toLower()));

    if (m_method == Method::ModuleIndex) {
        if (!m_indexed)
            buildIndex();
        if (m_builtFor != &storyboards.view()) {
            m_built.clear();
            m_builtFor = &storyboards.view();
        }
        auto& built = m_built[strModule];
        if (!built) {
            built = std::make_shared<Storyboards>(storyboards.view());
            for (int sheet = Topics; sheet <= Sound; ++sheet) {
                const auto& bucket = m_index[static_cast<size_t>(sheet)];
                const auto it = bucket.constFind(strModule);
                if (it == bucket.constEnd())
                    continue;
                for (const Row& row : *it)
                    apply(sheet, row, *built);
            }
        }
        storyboards.assign(*built);
    } else {
        for (int sheet = Topics; sheet <= Sound; ++sheet) {
            // A sheet that is missing is passed over, not read in another's place.
            if (!m_table->setSheet(sheet))
                continue;
            const auto [first, last] = dataRows();
            for (int r = first; r <= last; ++r) {
                Row row;
                row.key = m_table->text(r, keyColumn(sheet));
                if (!inModule(row.key, strModule))
                    continue;
                readRow(sheet, r, row);
                apply(sheet, row, storyboards);
            }
        }
    }
    platform::setScreenMousePointer(0);
}
