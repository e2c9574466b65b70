// The program's hypertext panes by name ("Master", "Details"; names match
// without regard to case), and the display control that searches run
// against: the control of the first pane added.
#pragma once

#include "topics/mv_pane.h"

#include <QPointer>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class MVPanes
{
public:
    MVPanes() = default;
    // Removes every pane, which un-subclasses their controls.
    ~MVPanes();
    MVPanes(const MVPanes&) = delete;
    MVPanes& operator=(const MVPanes&) = delete;

    // The display control that searches run against.
    QPointer<platform::HypertextControl> pmvSearch;

    // Creates a pane for the control and adds it under the name; false
    // (collection unchanged) when the control cannot be registered or the
    // name is taken.
    bool Add(const QString& sPaneName, platform::HypertextControl* pmvNew);
    // The pane of a name, or of a 1-based position; none when absent.
    std::shared_ptr<MVPane> Item(const QString& key) const;
    std::shared_ptr<MVPane> Item(int position) const;
    int16_t Count() const;
    void RemoveAll();

    const MVPane::Report& lastReport() const { return m_lastReport; }

private:
    void Remove(std::size_t index);
    void ReportError(int number, const QString& description, const QString& operation);

    std::vector<std::pair<QString, std::shared_ptr<MVPane>>> colPanes;
    MVPane::Report m_lastReport;
};
