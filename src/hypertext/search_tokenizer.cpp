#include "hypertext/search_tokenizer.h"

#include <QSet>
#include <algorithm>
#include <sqlite3.h>

namespace hypertext {

namespace {

fts5_api* fts5Of(sqlite3* db)
{
    fts5_api* api = nullptr;
    sqlite3_stmt* stmt = nullptr;
    if (db && sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_pointer(stmt, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
        sqlite3_step(stmt);
    }
    sqlite3_finalize(stmt);
    return api;
}

// Creates the database's tokenizer `name` with its arguments.
Fts5Tokenizer* create(fts5_api* fts, const char* name, const std::vector<const char*>& args,
                      std::unique_ptr<fts5_tokenizer>& api)
{
    if (!fts)
        return nullptr;
    auto a = std::make_unique<fts5_tokenizer>();
    void* context = nullptr;
    if (fts->xFindTokenizer(fts, name, &context, a.get()) != SQLITE_OK)
        return nullptr;
    Fts5Tokenizer* tok = nullptr;
    if (a->xCreate(context, const_cast<const char**>(args.data()), int(args.size()), &tok) !=
            SQLITE_OK ||
        !tok)
        return nullptr;
    api = std::move(a);
    return tok;
}

struct Raw
{
    QByteArray word;
    int start;
    int end;
};

struct Collect
{
    const std::vector<int>* unitOfByte;
    std::vector<Raw>* out;
};

int onToken(void* ctx, int flags, const char* token, int size, int start, int end)
{
    if (flags & FTS5_TOKEN_COLOCATED)
        return SQLITE_OK;
    auto* c = static_cast<Collect*>(ctx);
    const auto& units = *c->unitOfByte;
    const int last = int(units.size()) - 1;
    c->out->push_back({QByteArray(token, size), units[std::size_t(std::clamp(start, 0, last))],
                       units[std::size_t(std::clamp(end, 0, last))]});
    return SQLITE_OK;
}

int onStem(void* ctx, int flags, const char* token, int size, int, int)
{
    auto* out = static_cast<QByteArray*>(ctx);
    if (!(flags & FTS5_TOKEN_COLOCATED) && out->isEmpty())
        *out = QByteArray(token, size);
    return SQLITE_OK;
}

bool isApostrophe(QChar c)
{
    return c == u'\'' || c == QChar(0x2019);
}

} // namespace

SearchTokenizer::SearchTokenizer(sqlite3* db, const SearchLanguage& language) : m_language(language)
{
    fts5_api* fts = fts5Of(db);
    m_words = create(fts, "unicode61", {"remove_diacritics", "2"}, m_wordsApi);
    // English words go through the database's stemmer, which wraps the same
    // word breaker; other languages are stemmed here.
    if (!language.hasOwnStemmer())
        m_stemmer = create(fts, "porter", {"unicode61", "remove_diacritics", "2"}, m_stemmerApi);
    if (!m_words || (!m_stemmer && !language.hasOwnStemmer())) {
        if (m_words)
            m_wordsApi->xDelete(m_words);
        if (m_stemmer)
            m_stemmerApi->xDelete(m_stemmer);
        m_words = m_stemmer = nullptr;
        return;
    }
    for (const QStringList& group : language.formGroups()) {
        std::vector<QByteArray> terms;
        for (const QString& w : group) {
            const QByteArray t = termOf(w.toUtf8());
            if (std::find(terms.begin(), terms.end(), t) == terms.end())
                terms.push_back(t);
        }
        for (const QByteArray& t : terms) {
            // The term itself first, then the others in the group's order.
            std::vector<QByteArray> mine{t};
            for (const QByteArray& other : terms)
                if (other != t)
                    mine.push_back(other);
            m_forms.insert(t, std::move(mine));
        }
    }
}

SearchTokenizer::~SearchTokenizer()
{
    if (m_words)
        m_wordsApi->xDelete(m_words);
    if (m_stemmer)
        m_stemmerApi->xDelete(m_stemmer);
}

const SearchTokenizer::Known& SearchTokenizer::lookUp(const QByteArray& word) const
{
    auto it = m_known.constFind(word);
    if (it != m_known.constEnd())
        return *it;
    Known k;
    if (m_language.hasOwnStemmer()) {
        k.term = m_language.stem(QString::fromUtf8(word)).toUtf8();
    } else if (m_stemmer) {
        m_stemmerApi->xTokenize(m_stemmer, &k.term, FTS5_TOKENIZE_DOCUMENT, word.constData(),
                                int(word.size()), onStem);
        if (k.term.isEmpty())
            k.term = word;
    }
    k.function = m_language.isFunctionWord(QString::fromUtf8(word));
    return *m_known.insert(word, k);
}

QByteArray SearchTokenizer::termOf(const QByteArray& word) const
{
    return ok() ? lookUp(word).term : QByteArray();
}

std::vector<SearchTokenizer::Token> SearchTokenizer::tokens(const QString& text) const
{
    std::vector<Token> out;
    if (!ok() || text.isEmpty())
        return out;
    // The breaker reports byte offsets into UTF-8, which is built here so
    // that each byte maps back to the text's own position (a lone
    // surrogate becomes U+FFFD).
    QByteArray utf8(text.size() * 3, Qt::Uninitialized);
    char* put = utf8.data();
    std::vector<int> unitOfByte;
    unitOfByte.reserve(std::size_t(text.size()) * 3 + 1);
    for (int i = 0; i < text.size(); ++i) {
        const int at = i;
        char32_t cp = text.at(i).unicode();
        if (QChar::isHighSurrogate(cp) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            cp = QChar::surrogateToUcs4(char16_t(cp), text.at(i + 1).unicode());
            ++i;
        } else if (QChar::isSurrogate(cp)) {
            cp = 0xFFFD;
        }
        char bytes[4];
        int len = 0;
        if (cp < 0x80) {
            bytes[len++] = char(cp);
        } else if (cp < 0x800) {
            bytes[len++] = char(0xC0 | (cp >> 6));
            bytes[len++] = char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            bytes[len++] = char(0xE0 | (cp >> 12));
            bytes[len++] = char(0x80 | ((cp >> 6) & 0x3F));
            bytes[len++] = char(0x80 | (cp & 0x3F));
        } else {
            bytes[len++] = char(0xF0 | (cp >> 18));
            bytes[len++] = char(0x80 | ((cp >> 12) & 0x3F));
            bytes[len++] = char(0x80 | ((cp >> 6) & 0x3F));
            bytes[len++] = char(0x80 | (cp & 0x3F));
        }
        for (int b = 0; b < len; ++b) {
            *put++ = bytes[b];
            unitOfByte.push_back(at);
        }
    }
    utf8.truncate(put - utf8.constData());
    unitOfByte.push_back(int(text.size()));
    std::vector<Raw> raw;
    Collect ctx{&unitOfByte, &raw};
    m_wordsApi->xTokenize(m_words, &ctx, FTS5_TOKENIZE_DOCUMENT, utf8.constData(), int(utf8.size()),
                          onToken);

    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        bool negated = false;
        // Two words one apostrophe apart: Québec's, don't, l'impôt.
        if (i + 1 < raw.size() && raw[i + 1].start == raw[i].end + 1 &&
            isApostrophe(text.at(raw[i].end))) {
            const QString before = QString::fromUtf8(raw[i].word);
            const QString after = QString::fromUtf8(raw[i + 1].word);
            switch (m_language.apostrophe(before, after)) {
            case SearchLanguage::Apostrophe::Words:
                break;
            case SearchLanguage::Apostrophe::DropAfter:
                raw[i + 1].word.clear();
                break;
            case SearchLanguage::Apostrophe::NegateBefore:
                negated = true;
                raw[i + 1].word.clear();
                break;
            case SearchLanguage::Apostrophe::DropBefore:
                raw[i].word.clear();
                break;
            }
        }
        if (raw[i].word.isEmpty())
            continue;
        const Known& k = lookUp(raw[i].word);
        out.push_back({k.term, raw[i].word, raw[i].start, raw[i].end, k.function || negated});
    }
    return out;
}

std::vector<SearchTokenizer::QueryWord> SearchTokenizer::queryWords(const QString& text) const
{
    std::vector<QueryWord> words;
    QSet<QByteArray> seen;
    for (Token& t : tokens(text)) {
        if (int(words.size()) >= kMaxQueryTerms)
            break;
        if (!seen.contains(t.term)) {
            seen.insert(t.term);
            words.push_back({text.mid(t.start, t.end - t.start), std::move(t.word),
                             std::move(t.term), t.function});
        }
    }
    return words;
}

std::vector<QByteArray> SearchTokenizer::queryTerms(const QString& text) const
{
    std::vector<QByteArray> terms;
    for (QueryWord& w : queryWords(text))
        terms.push_back(std::move(w.term));
    return terms;
}

std::vector<QByteArray> SearchTokenizer::forms(const QByteArray& term) const
{
    const auto it = m_forms.constFind(term);
    return it == m_forms.constEnd() ? std::vector<QByteArray>{term} : *it;
}

} // namespace hypertext
