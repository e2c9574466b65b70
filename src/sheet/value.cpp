#include "sheet/value.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sheet {

const QString& Value::SharedText::empty()
{
    static const QString none;
    return none;
}

namespace {

constexpr std::array<const char*, 7> kErrorTexts = {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!",
                                                    "#NAME?", "#NUM!",   "#N/A"};

} // namespace

QString errorText(ErrorCode e)
{
    const auto i = static_cast<size_t>(e) - 1;
    return i < kErrorTexts.size() ? QString::fromLatin1(kErrorTexts[i]) : QStringLiteral("#VALUE!");
}

std::optional<ErrorCode> parseErrorText(QStringView text)
{
    for (size_t i = 0; i < kErrorTexts.size(); ++i) {
        if (text.compare(QLatin1String(kErrorTexts[i]), Qt::CaseInsensitive) == 0)
            return static_cast<ErrorCode>(i + 1);
    }
    return std::nullopt;
}

QString Value::toText() const
{
    switch (type()) {
    case Type::Empty:
        return {};
    case Type::Number:
        return numberToText(asNumber());
    case Type::Text:
        return asText();
    case Type::Boolean:
        return asBoolean() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case Type::Error:
        return errorText(asError());
    }
    return {};
}

QString numberToText(double d)
{
    if (d == 0.0)
        return QStringLiteral("0");
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", d);
    QString s = QString::fromLatin1(buf);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    if (e >= 0)
        s[e] = QLatin1Char('E');
    return s;
}

std::optional<double> parseNumber(QStringView text)
{
    QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    std::string s;
    s.reserve(static_cast<size_t>(t.size()));
    qsizetype i = 0;
    bool negative = false;
    if (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    if (i < t.size() && t[i] == QLatin1Char('$'))
        ++i;
    bool percent = false;
    qsizetype end = t.size();
    if (end > i && t[end - 1] == QLatin1Char('%')) {
        percent = true;
        --end;
        while (end > i && t[end - 1] == QLatin1Char(' '))
            --end;
    }
    bool digits = false, point = false, exponent = false;
    int sinceComma = -1; // digits since the last thousands comma, -1 if none
    for (; i < end; ++i) {
        const QChar c = t[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits = true;
            s.push_back(static_cast<char>(c.unicode()));
            if (sinceComma >= 0 && !point && !exponent)
                ++sinceComma;
        } else if (c == QLatin1Char(',') && digits && !point && !exponent) {
            if (sinceComma >= 0 && sinceComma != 3)
                return std::nullopt;
            sinceComma = 0;
        } else if (c == QLatin1Char('.') && !point && !exponent) {
            if (sinceComma >= 0 && sinceComma != 3)
                return std::nullopt;
            sinceComma = -1;
            point = true;
            s.push_back('.');
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && digits && !exponent) {
            if (sinceComma >= 0 && sinceComma != 3)
                return std::nullopt;
            sinceComma = -1;
            exponent = true;
            s.push_back('e');
            if (i + 1 < end && (t[i + 1] == QLatin1Char('+') || t[i + 1] == QLatin1Char('-')))
                s.push_back(static_cast<char>(t[++i].unicode()));
            if (i + 1 >= end)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (!digits || (sinceComma >= 0 && sinceComma != 3))
        return std::nullopt;
    char* stop = nullptr;
    double d = std::strtod(s.c_str(), &stop);
    if (stop != s.c_str() + s.size() || !std::isfinite(d))
        return std::nullopt;
    if (percent)
        d /= 100.0;
    return negative ? -d : d;
}

} // namespace sheet
