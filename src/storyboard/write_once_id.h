// The id of a storyboard or element: a text that takes its first assignment
// and silently keeps it against every later one.
#pragma once

#include <QString>

class WriteOnceId
{
public:
    const QString& get() const { return m_id; }
    // Ignored once an id has been assigned (an empty id counts as assigned).
    void let(const QString& id)
    {
        if (m_assigned)
            return;
        m_id = id;
        m_assigned = true;
    }
    bool assigned() const { return m_assigned; }

private:
    QString m_id;
    bool m_assigned = false;
};
