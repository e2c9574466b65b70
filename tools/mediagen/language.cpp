/*
 * Keeps one process-wide language and answers by it how to write and speak. setLanguage() switches
 * the language and the sheet number style together, and an unknown code leaves both as they were.
 * The other functions read the language at each call, so it has to be set before anything is
 * painted or spoken.
 */
#include "language.h"

#include "sheet/number_format.h"

#include <QRegularExpression>

namespace mediagen {

namespace {
Language g_language = Language::English;
} // namespace

Language language()
{
    return g_language;
}

bool setLanguage(const QString& code)
{
    if (code == u"en")
        g_language = Language::English;
    else if (code == u"fr")
        g_language = Language::French;
    else
        return false;
    sheet::setNumberStyle(g_language == Language::French ? sheet::NumberStyle::FrenchCanadian
                                                         : sheet::NumberStyle::English);
    return true;
}

QString words(const char* english, const char* french)
{
    return QString::fromUtf8(g_language == Language::French ? french : english);
}

QString voiceName(const QString& englishVoice)
{
    if (g_language == Language::English)
        return englishVoice;
    const qsizetype plus = englishVoice.indexOf(u'+');
    // The variant keeps its plus sign: en-us+f3 gives fr-fr+f3, and en-us gives plain fr-fr.
    return QStringLiteral("fr-fr") + (plus >= 0 ? englishVoice.mid(plus) : QString());
}

QString spokenText(const QString& text)
{
    if (g_language == Language::English)
        return text;
    // Said as words in Quebec, spelt out letter by letter otherwise.
    static const struct
    {
        const char* written;
        const char* said;
    } kSaid[] = {
        {"REER", "rèr"},
        {"REEE", "R.E.E.E."},
        {"REEI", "R.E.E.I."},
        {"FERR", "fèr"},
        {"CELIAPP", "céliapp"},
        {"CELI", "céli"},
    };
    QString out = text;
    // Whole words only: \b keeps the CELI entry from matching inside CELIAPP, whichever comes
    // first.
    for (const auto& s : kSaid)
        out.replace(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QLatin1String(s.written))),
                    QString::fromUtf8(s.said));
    return out;
}

} // namespace mediagen
