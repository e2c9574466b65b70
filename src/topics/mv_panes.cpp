#include "topics/mv_panes.h"

#include "platform/trace.h"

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
    constexpr int kPaneError = 32767;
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

int32_t MVPanes::ShowSearchDialog()
{
    constexpr int kPaneError = 32767;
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
        ReportError(32767, QStringLiteral("Search object not instantiated!"),
                    QStringLiteral("LoadSearchHistory"));
        return false;
    }
    return mvsSearch->SearchHistory_Read(sINIFile, sSection, sEntry);
}

bool MVPanes::SaveSearchHistory(const QString& sINIFile, const QString& sSection,
                                const QString& sEntry)
{
    if (!mvsSearch) {
        ReportError(32767, QStringLiteral("Search object not instantiated!"),
                    QStringLiteral("SaveSearchHistory"));
        return false;
    }
    return mvsSearch->SearchHistory_Write(sINIFile, sSection, sEntry);
}
