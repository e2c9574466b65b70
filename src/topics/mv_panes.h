// The program's hypertext panes by name ("Master", "Details"; names match
// without regard to case), the display control that searches run against
// (the control of the first pane added), topic addressing in a pane, the
// reading of a hotspot's text, and the search object.
#pragma once

#include "topics/mv_pane.h"
#include "topics/mv_search.h"

#include <QPointer>
#include <QString>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

class MVPanes
{
public:
    // Creates the search object and hands it the collection.
    MVPanes();
    // Removes every pane, which un-subclasses their controls.
    ~MVPanes();
    MVPanes(const MVPanes&) = delete;
    MVPanes& operator=(const MVPanes&) = delete;

    // The display control that searches run against.
    QPointer<platform::HypertextControl> pmvSearch;
    // The search object; none only when a caller has released it.
    std::unique_ptr<MVSearch> mvsSearch;

    // Creates a pane for the control and adds it under the name; false
    // (collection unchanged) when the control cannot be registered or the
    // name is taken.
    bool Add(const QString& sPaneName, platform::HypertextControl* pmvNew);
    // The pane of a name, or of a 1-based position; none when absent.
    std::shared_ptr<MVPane> Item(const QString& key) const;
    std::shared_ptr<MVPane> Item(int position) const;
    int16_t Count() const;
    void RemoveAll();

    // A topic as SetTopic takes it: a context string or a topic number.
    using Topic = std::variant<QString, int32_t>;
    // Address types of SetTopic.
    static constexpr int16_t kContextString = 0;
    static constexpr int16_t kNothing = 1;
    static constexpr int16_t kTopicNumber = 2;
    // Shows a topic in the pane of that name: by context string (type 0)
    // or topic number (type 2); type 1 shows nothing. False for type 1, for
    // an unknown type or pane, and when the pane cannot show topics.
    bool SetTopic(const Topic& vTopic, const QString& sPaneName, int16_t nAddrType);
    // Splits a hotspot's text: the first pair of single quotes encloses the
    // target, the second pair the pane word. False when the quotes do not
    // pair up (sTopic may be set already).
    bool ParseStringData(const QString& sHotspotData, QString& sTopic, QString& sPane);
    // The search dialog: the topic number chosen, -1 when cancelled or when
    // there is no search control or search object.
    int32_t ShowSearchDialog();
    // The search history from and to a settings file; false without a
    // search object.
    bool LoadSearchHistory(const QString& sINIFile, const QString& sSection, const QString& sEntry);
    bool SaveSearchHistory(const QString& sINIFile, const QString& sSection, const QString& sEntry);

    const MVPane::Report& lastReport() const { return m_lastReport; }

private:
    void Remove(std::size_t index);
    void ReportError(int number, const QString& description, const QString& operation);

    std::vector<std::pair<QString, std::shared_ptr<MVPane>>> colPanes;
    MVPane::Report m_lastReport;
};
