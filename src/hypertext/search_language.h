// What the search knows of the language a title is written in: its function
// words (the, my, what; le, mon, quoi), which neither count in the ranking
// nor are marked; the forms that a stemmer cannot join (die / died / death,
// child / children); how an apostrophe joins words (Québec's, don't; l'impôt,
// qu'un); how a word is cut to its stem; and the label of a glossary line.
// A title records the code of its language; English and French are known.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace hypertext {

class SearchLanguage
{
public:
    // The language of a code ("en", "fr"), or null for a code not known.
    static const SearchLanguage* find(QStringView code);
    static const SearchLanguage& english();
    static const SearchLanguage& french();
    // Every language known, English first.
    static std::vector<const SearchLanguage*> all();

    const QString& code() const { return m_code; }
    // The name of the word breaker, as the title records it: an index is
    // read only with the breaker it was built with.
    const char* wordBreaker() const { return m_wordBreaker; }
    // The word "glossary" in this language, for the result line of a
    // glossary entry.
    const QString& glossaryLabel() const { return m_glossaryLabel; }

    // Words are compared as the word breaker gives them: in lower case and
    // without accents ("où" is "ou").
    bool isFunctionWord(QStringView word) const;
    // A function word of any language known: such a word is never taken
    // for a misspelling of a word of the title.
    static bool isFunctionWordOfAnyLanguage(QStringView word);

    // The words that stand for one another, beyond what stemming joins:
    // each group is a list of words as the breaker gives them.
    const std::vector<QStringList>& formGroups() const { return m_forms; }

    // How the word breaker's words around an apostrophe read. For two words
    // written one apostrophe apart, "before'after":
    enum class Apostrophe {
        Words,        // two words (O'Brien)
        DropAfter,    // "after" is a clitic and no word (Québec's, I'm)
        NegateBefore, // "before" is a negated auxiliary and "after" no word (don't)
        DropBefore,   // "before" is an elided article or pronoun (l'impôt, qu'un)
    };
    Apostrophe apostrophe(QStringView before, QStringView after) const;

    // The stem of a word for the languages whose stemmer is ours (French);
    // English words are stemmed by the database's own stemmer.
    QString stem(QStringView word) const;
    bool hasOwnStemmer() const { return m_ownStemmer; }

private:
    SearchLanguage() = default;
    static SearchLanguage makeEnglish();
    static SearchLanguage makeFrench();

    QString m_code;
    const char* m_wordBreaker = "";
    QString m_glossaryLabel;
    QStringList m_functionWords; // sorted
    std::vector<QStringList> m_forms;
    bool m_ownStemmer = false;
};

// The stem of a French word without accents, in lower case: plural and
// feminine endings and the endings of the infinitive and past participle
// of -er verbs go (impôts, impôt: impot; payer, payé, payée: pay).
QString frenchStem(QStringView word);

} // namespace hypertext
