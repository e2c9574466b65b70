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

struct Collect
{
    const std::vector<int>* unitOfByte;
    std::vector<SearchTokenizer::Token>* out;
};

int onToken(void* ctx, int flags, const char* token, int size, int start, int end)
{
    // A colocated token is another spelling of the word before it; the
    // stemming breaker makes none, and one term per word is what is kept.
    if (flags & FTS5_TOKEN_COLOCATED)
        return SQLITE_OK;
    auto* c = static_cast<Collect*>(ctx);
    const auto& units = *c->unitOfByte;
    const int last = int(units.size()) - 1;
    c->out->push_back({QByteArray(token, size), units[std::size_t(std::clamp(start, 0, last))],
                       units[std::size_t(std::clamp(end, 0, last))]});
    return SQLITE_OK;
}

} // namespace

SearchTokenizer::SearchTokenizer(sqlite3* db)
{
    fts5_api* fts = fts5Of(db);
    if (!fts)
        return;
    auto api = std::make_unique<fts5_tokenizer>();
    void* context = nullptr;
    if (fts->xFindTokenizer(fts, "porter", &context, api.get()) != SQLITE_OK)
        return;
    // The stemmer wraps the word breaker named by its arguments.
    const char* args[] = {"unicode61", "remove_diacritics", "2"};
    Fts5Tokenizer* tok = nullptr;
    if (api->xCreate(context, args, int(std::size(args)), &tok) != SQLITE_OK || !tok)
        return;
    m_api = std::move(api);
    m_tokenizer = tok;
}

SearchTokenizer::~SearchTokenizer()
{
    if (m_tokenizer)
        m_api->xDelete(m_tokenizer);
}

std::vector<SearchTokenizer::Token> SearchTokenizer::tokens(const QString& text) const
{
    std::vector<Token> out;
    if (!m_tokenizer || text.isEmpty())
        return out;
    // The breaker reports byte offsets into UTF-8, which is built here so
    // that each byte maps back to the text's own position (a lone
    // surrogate becomes U+FFFD).
    QByteArray utf8;
    utf8.reserve(text.size() * 3);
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
        utf8.append(bytes, len);
        unitOfByte.insert(unitOfByte.end(), std::size_t(len), at);
    }
    unitOfByte.push_back(int(text.size()));
    Collect ctx{&unitOfByte, &out};
    m_api->xTokenize(m_tokenizer, &ctx, FTS5_TOKENIZE_DOCUMENT, utf8.constData(), int(utf8.size()),
                     onToken);
    return out;
}

std::vector<QByteArray> SearchTokenizer::queryTerms(const QString& text) const
{
    std::vector<QByteArray> terms;
    QSet<QByteArray> seen;
    for (Token& t : tokens(text)) {
        if (int(terms.size()) >= kMaxQueryTerms)
            break;
        if (!seen.contains(t.term)) {
            seen.insert(t.term);
            terms.push_back(std::move(t.term));
        }
    }
    return terms;
}

} // namespace hypertext
