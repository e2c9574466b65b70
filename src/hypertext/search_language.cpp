#include "hypertext/search_language.h"

#include <algorithm>

namespace hypertext {

namespace {

QStringList sorted(const char* const* words, std::size_t n)
{
    QStringList out;
    for (std::size_t i = 0; i < n; ++i)
        out << QString::fromLatin1(words[i]);
    out.sort();
    out.removeDuplicates();
    return out;
}

bool contains(const QStringList& sortedWords, QStringView word)
{
    const auto it = std::lower_bound(sortedWords.begin(), sortedWords.end(), word,
                                     [](const QString& a, QStringView b) { return a < b; });
    return it != sortedWords.end() && *it == word;
}

// English function words: articles, pronouns, determiners, auxiliaries,
// prepositions, conjunctions, question words and the words around them that
// carry no subject of their own (tell me, I want to know, where do I find,
// who looks after). "will" is not one of them (a will is a subject of this
// field), nor are the particles of verbs such as "pay off" and "pay down".
const char* const kEnglishFunctionWords[] = {
    "a",         "about",    "above",      "after",    "again",     "against",    "all",
    "also",      "although", "am",         "among",    "an",        "and",        "another",
    "any",       "anyone",   "anything",   "are",      "as",        "at",         "be",
    "because",   "been",     "before",     "being",    "below",     "between",    "both",
    "but",       "by",       "can",        "cant",     "could",     "did",        "do",
    "does",      "doesnt",   "doing",      "done",     "dont",      "during",     "each",
    "either",    "else",     "etc",        "every",    "everyone",  "everything", "explain",
    "few",       "find",     "for",        "from",     "get",       "gets",       "getting",
    "got",       "had",      "happen",     "happened", "happens",   "has",        "have",
    "having",    "he",       "her",        "here",     "hers",      "herself",    "him",
    "himself",   "his",      "how",        "i",        "if",        "im",         "in",
    "into",      "is",       "isnt",       "it",       "its",       "itself",     "ive",
    "just",      "know",     "least",      "less",     "look",      "looking",    "looks",
    "may",       "me",       "mean",       "means",    "might",     "mine",       "more",
    "most",      "much",     "must",       "my",       "myself",    "neither",    "no",
    "nor",       "not",      "nothing",    "of",       "on",        "onto",       "or",
    "other",     "ought",    "our",        "ours",     "ourselves", "per",        "please",
    "shall",     "see",      "she",        "should",   "so",        "some",       "someone",
    "something", "such",     "tell",       "than",     "that",      "the",        "their",
    "theirs",    "them",     "themselves", "then",     "there",     "these",      "they",
    "this",      "those",    "though",     "through",  "to",        "too",        "under",
    "unless",    "until",    "upon",       "us",       "very",      "via",        "want",
    "wants",     "was",      "we",         "were",     "what",      "whats",      "when",
    "where",     "whether",  "which",      "while",    "who",       "whom",       "whose",
    "why",       "with",     "within",     "without",  "wont",      "would",      "you",
    "your",      "youre",    "yours",      "yourself", "yourselves"};

// French function words without their accents, as the word breaker gives
// them ("où" is "ou", "à" is "a", "être" is "etre"), with the elided forms
// (l, d, qu). "plus" and "moins" are not among them: they make words of
// their own (plus-value, moins-value).
const char* const kFrenchFunctionWords[] = {
    "a",       "ai",       "aie",      "apres",   "as",      "au",       "aucun",    "aucune",
    "aura",    "aurait",   "aussi",    "autre",   "autres",  "aux",      "avais",    "avait",
    "avant",   "avec",     "avez",     "avoir",   "avons",   "c",        "ca",       "car",
    "ce",      "ceci",     "cela",     "celle",   "celui",   "ces",      "cet",      "cette",
    "chaque",  "chez",     "combien",  "comme",   "comment", "contre",   "d",        "dans",
    "de",      "depuis",   "des",      "devoir",  "devrais", "devrait",  "dois",     "doit",
    "doivent", "donc",     "dont",     "du",      "elle",    "elles",    "en",       "entre",
    "es",      "est",      "et",       "etais",   "etait",   "ete",      "etes",     "etre",
    "eu",      "eux",      "fais",     "fait",    "faire",   "faut",     "il",       "ils",
    "j",       "je",       "jusqu",    "l",       "la",      "laquelle", "le",       "lequel",
    "les",     "lesquels", "leur",     "leurs",   "lorsqu",  "lui",      "m",        "ma",
    "mais",    "me",       "meme",     "mes",     "moi",     "mon",      "n",        "ne",
    "ni",      "nos",      "notre",    "nous",    "on",      "ont",      "ou",       "par",
    "pas",     "pendant",  "peut",     "peuvent", "peux",    "pour",     "pourquoi", "pourrais",
    "pouvoir", "puisqu",   "qu",       "quand",   "que",     "quel",     "quelle",   "quelles",
    "quels",   "quelque",  "quelques", "qui",     "quoi",    "quoiqu",   "s",        "sa",
    "sais",    "sans",     "savoir",   "se",      "selon",   "ses",      "si",       "soi",
    "sommes",  "son",      "sont",     "suis",    "sur",     "t",        "ta",       "te",
    "tes",     "toi",      "ton",      "tous",    "tout",    "toute",    "toutes",   "tres",
    "tu",      "un",       "une",      "veux",    "vers",    "voudrais", "vos",      "votre",
    "vous",    "y"};

// Words that stand for one another where stemming does not join them:
// irregular forms, a word and its noun, and the words readers use for the
// same person or thing.
const char* const kEnglishForms[][10] = {
    {"die", "dies", "died", "dying", "death", "deaths", "dead", "deceased"},
    {"child", "children", "kid", "kids"},
    {"pay", "pays", "paid", "paying"},
    {"buy", "buys", "bought", "buying"},
    {"sell", "sells", "sold", "selling"},
    {"wife", "wives", "husband", "husbands", "spouse", "spouses", "spousal", "partner", "partners"},
    {"house", "houses", "home", "homes"},
    {"retire", "retired", "retiring", "retirement", "retiree", "retirees"},
    {"marry", "married", "marriage"},
    {"grow", "grew", "grown", "growth"},
    {"person", "people"},
    {"reduce", "reduces", "reduced", "reducing", "reduction", "lower", "lowers", "lowering", "cut",
     "cuts"},
};

const char* const kFrenchForms[][10] = {
    {"mourir", "meurs", "meurt", "meurent", "mort", "morte", "deces", "decede", "decedee"},
    {"enfant", "enfants", "fils", "fille", "filles"},
    {"payer", "paie", "paye", "paiement", "paye", "payee"},
    {"acheter", "achete", "achat", "achats"},
    {"vendre", "vend", "vendu", "vendue", "vente", "ventes"},
    {"femme", "mari", "epoux", "epouse", "conjoint", "conjointe", "partenaire"},
    {"maison", "logement", "domicile"},
    {"auto", "autos", "automobile", "automobiles", "voiture", "voitures"},
};

template <std::size_t N> std::vector<QStringList> groups(const char* const (&table)[N][10])
{
    std::vector<QStringList> out;
    for (const auto& row : table) {
        QStringList g;
        for (const char* w : row)
            if (w)
                g << QString::fromLatin1(w);
        g.removeDuplicates();
        out.push_back(g);
    }
    return out;
}

bool isAsciiLetters(QStringView w)
{
    return !w.isEmpty() &&
           std::all_of(w.begin(), w.end(), [](QChar c) { return c >= u'a' && c <= u'z'; });
}

bool isVowel(QChar c)
{
    return QStringView(u"aeiouy").contains(c);
}

} // namespace

SearchLanguage SearchLanguage::makeEnglish()
{
    SearchLanguage l;
    l.m_code = QStringLiteral("en");
    l.m_wordBreaker = "porter unicode61 remove_diacritics 2";
    l.m_glossaryLabel = QStringLiteral("glossary");
    l.m_functionWords = sorted(kEnglishFunctionWords, std::size(kEnglishFunctionWords));
    l.m_forms = groups(kEnglishForms);
    return l;
}

SearchLanguage SearchLanguage::makeFrench()
{
    SearchLanguage l;
    l.m_code = QStringLiteral("fr");
    l.m_wordBreaker = "french unicode61 remove_diacritics 2";
    l.m_glossaryLabel = QStringLiteral("glossaire");
    l.m_functionWords = sorted(kFrenchFunctionWords, std::size(kFrenchFunctionWords));
    l.m_forms = groups(kFrenchForms);
    l.m_ownStemmer = true;
    return l;
}

const SearchLanguage& SearchLanguage::english()
{
    static const SearchLanguage l = makeEnglish();
    return l;
}

const SearchLanguage& SearchLanguage::french()
{
    static const SearchLanguage l = makeFrench();
    return l;
}

std::vector<const SearchLanguage*> SearchLanguage::all()
{
    return {&english(), &french()};
}

const SearchLanguage* SearchLanguage::find(QStringView code)
{
    for (const SearchLanguage* l : all())
        if (code == l->code())
            return l;
    return nullptr;
}

bool SearchLanguage::isFunctionWord(QStringView word) const
{
    return contains(m_functionWords, word);
}

bool SearchLanguage::isFunctionWordOfAnyLanguage(QStringView word)
{
    for (const SearchLanguage* l : all())
        if (l->isFunctionWord(word))
            return true;
    return false;
}

SearchLanguage::Apostrophe SearchLanguage::apostrophe(QStringView before, QStringView after) const
{
    if (m_code == u"fr") {
        // l'impôt, d'épargne, qu'un, jusqu'à, j'ai, n'est, c'est, s'il
        static const QStringList elided = {
            QStringLiteral("c"),     QStringLiteral("d"),      QStringLiteral("j"),
            QStringLiteral("jusqu"), QStringLiteral("l"),      QStringLiteral("lorsqu"),
            QStringLiteral("m"),     QStringLiteral("n"),      QStringLiteral("puisqu"),
            QStringLiteral("qu"),    QStringLiteral("quoiqu"), QStringLiteral("s"),
            QStringLiteral("t")};
        return elided.contains(before) ? Apostrophe::DropBefore : Apostrophe::Words;
    }
    // Québec's, it's, I'm, you're, I've, we'll, I'd; don't, can't, isn't.
    if (after == u"t")
        return Apostrophe::NegateBefore;
    static const QStringList clitics = {QStringLiteral("s"),  QStringLiteral("m"),
                                        QStringLiteral("re"), QStringLiteral("ve"),
                                        QStringLiteral("ll"), QStringLiteral("d")};
    return clitics.contains(after) ? Apostrophe::DropAfter : Apostrophe::Words;
}

QString SearchLanguage::stem(QStringView word) const
{
    return m_ownStemmer ? frenchStem(word) : word.toString();
}

QString frenchStem(QStringView word)
{
    QString w = word.toString();
    // Short words, numbers and words of other scripts stay as they are.
    if (w.size() <= 3 || !isAsciiLetters(w))
        return w;
    // Plurals: bureaux, journaux, impôts.
    if (w.endsWith(u"eaux"))
        w.chop(1);
    else if (w.endsWith(u"aux") && w.size() > 4)
        w = w.left(w.size() - 3) + QStringLiteral("al");
    else if (w.size() > 4 && w.endsWith(u's') && !w.endsWith(u"ss"))
        w.chop(1); // not in short words that end in s: mois, gros, pays

    // Feminine, infinitive and past participle: payée, payer, payé, retraite.
    if (w.size() > 4 && (w.endsWith(u"ee") || w.endsWith(u"er") || w.endsWith(u"ez")))
        w.chop(2);
    else if (w.size() > 3 && w.endsWith(u'e'))
        w.chop(1);
    // A doubled consonant left at the end: personnelle, personnel.
    if (w.size() > 3 && w.at(w.size() - 1) == w.at(w.size() - 2) && !isVowel(w.back()))
        w.chop(1);
    return w;
}

} // namespace hypertext
