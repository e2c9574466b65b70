#include "topics/mv_panes.h"

#include "platform/trace.h"

namespace {

constexpr int kPaneError = 32767;

// The 1-based position of the next single quote at or after start, 0 when
// there is none.
qsizetype nextQuote(const QString& text, qsizetype start)
{
    if (start < 1 || start > text.size())
        return 0;
    return text.indexOf(u'\'', start - 1) + 1;
}

} // namespace

MVPanes::MVPanes() : mvsSearch(std::make_unique<MVSearch>())
{
    mvsSearch->Init(this);
}

MVPanes::~MVPanes()
{
    RemoveAll();
}

void MVPanes::ReportError(int number, const QString& description, const QString& operation)
{
    m_lastReport = {number, description, operation};
    if (platform::traceEnabled())
        platform::trace(QStringLiteral("pane-error"),
                        QStringLiteral("%1 %2: %3").arg(number).arg(operation, description));
}

bool MVPanes::Add(const QString& sPaneName, platform::HypertextControl* pmvNew)
{
    auto pane = std::make_shared<MVPane>();
    if (!pane->RegisterMV(pmvNew)) {
        ReportError(kPaneError, QStringLiteral("Call to MVPane.RegisterMV failed!"),
                    QStringLiteral("Add"));
        return false;
    }
    if (colPanes.empty())
        pmvSearch = pmvNew;
    for (const auto& [name, existing] : colPanes) {
        if (name.compare(sPaneName, Qt::CaseInsensitive) == 0) {
            // The new pane goes away here, undoing its own subclassing.
            ReportError(457,
                        QStringLiteral("This key is already associated with an element of "
                                       "this collection"),
                        QStringLiteral("Add"));
            return false;
        }
    }
    colPanes.emplace_back(sPaneName, std::move(pane));
    return true;
}

std::shared_ptr<MVPane> MVPanes::Item(const QString& key) const
{
    for (const auto& [name, pane] : colPanes)
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return pane;
    return nullptr;
}

std::shared_ptr<MVPane> MVPanes::Item(int position) const
{
    if (position < 1 || std::size_t(position) > colPanes.size())
        return nullptr;
    return colPanes[std::size_t(position) - 1].second;
}

int16_t MVPanes::Count() const
{
    return int16_t(colPanes.size());
}

void MVPanes::Remove(std::size_t index)
{
    colPanes.erase(colPanes.begin() + std::ptrdiff_t(index));
}

void MVPanes::RemoveAll()
{
    while (!colPanes.empty())
        Remove(0);
}

bool MVPanes::SetTopic(const Topic& vTopic, const QString& sPaneName, int16_t nAddrType)
{
    const auto fail = [&](const char* description) {
        ReportError(kPaneError, QString::fromLatin1(description), QStringLiteral("SetTopic"));
        return false;
    };
    if (nAddrType != kContextString && nAddrType != kNothing && nAddrType != kTopicNumber)
        return fail("Invalid address type passed to SetTopic");
    const std::shared_ptr<MVPane> pane = Item(sPaneName);
    if (!pane)
        return fail("Object variable or With block variable not set");
    switch (nAddrType) {
    case kTopicNumber: {
        int32_t number = 0;
        if (const auto* n = std::get_if<int32_t>(&vTopic)) {
            number = *n;
        } else {
            bool ok = false;
            number = std::get<QString>(vTopic).trimmed().toInt(&ok);
            if (!ok)
                return fail("Type mismatch");
        }
        return pane->GotoTopicIndex(number);
    }
    case kContextString: {
        const auto* n = std::get_if<int32_t>(&vTopic);
        return pane->GotoTopicContext(n ? QString::number(*n) : std::get<QString>(vTopic));
    }
    default:
        return false;
    }
}

bool MVPanes::ParseStringData(const QString& sHotspotData, QString& sTopic, QString& sPane)
{
    // Positions are 1-based, 0 meaning "no quote": a missing quote gives a
    // negative length, which is the failure.
    qsizetype q1 = nextQuote(sHotspotData, 1);
    qsizetype q2 = nextQuote(sHotspotData, q1 + 1);
    const auto piece = [&](QString& out) {
        const qsizetype length = q2 - q1 - 1;
        if (length < 0) {
            ReportError(5, QStringLiteral("Invalid procedure call or argument"),
                        QStringLiteral("ParseStringData"));
            return false;
        }
        out = sHotspotData.mid(q1, length);
        return true;
    };
    if (!piece(sTopic))
        return false;
    q1 = nextQuote(sHotspotData, q2 + 1);
    q2 = nextQuote(sHotspotData, q1 + 1);
    return piece(sPane);
}

int32_t MVPanes::ShowSearchDialog()
{
    if (!pmvSearch) {
        ReportError(kPaneError, QStringLiteral("NULL pmvSearch control!"),
                    QStringLiteral("ShowSearchDialog"));
        return -1;
    }
    if (!mvsSearch) {
        ReportError(kPaneError, QStringLiteral("Search object not instantiated!"),
                    QStringLiteral("ShowSearchDialog"));
        return -1;
    }
    return mvsSearch->ShowSearchForm();
}

bool MVPanes::LoadSearchHistory(const QString& sINIFile, const QString& sSection,
                                const QString& sEntry)
{
    if (!mvsSearch) {
        ReportError(kPaneError, QStringLiteral("Search object not instantiated!"),
                    QStringLiteral("LoadSearchHistory"));
        return false;
    }
    return mvsSearch->SearchHistory_Read(sINIFile, sSection, sEntry);
}

bool MVPanes::SaveSearchHistory(const QString& sINIFile, const QString& sSection,
                                const QString& sEntry)
{
    if (!mvsSearch) {
        ReportError(kPaneError, QStringLiteral("Search object not instantiated!"),
                    QStringLiteral("SaveSearchHistory"));
        return false;
    }
    return mvsSearch->SearchHistory_Write(sINIFile, sSection, sEntry);
}
