// Builds a title file: topics and pictures are collected in memory (the
// topics' texts in UTF-8, half the room of Qt's strings) and written in one
// go, always in the same order, so that the same input gives the same bytes.
#pragma once

#include "hypertext/search_language.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>

namespace hypertext {

struct TopicData
{
    int32_t number = 0; // > 0
    QString context;    // unique without regard to case
    QString title;
    QString heading;       // rich text of the non-scrolling region (may be empty)
    QString body;          // rich text of the scrolling region
    bool glossary = false; // the glossary's entry for what its title names
};

class TitleWriter
{
public:
    explicit TitleWriter(QString name = {});

    // The language the topics are written in (English when not set).
    void setLanguage(const SearchLanguage& language) { m_language = &language; }

    // False (and nothing added) for a number <= 0 or a number or context
    // string already present.
    bool addTopic(TopicData topic);
    // The same with the heading and the body in UTF-8 (the topic's own are
    // not read): the texts are kept as they are, without a copy.
    bool addTopic(TopicData topic, QByteArray headingUtf8, QByteArray bodyUtf8);
    void addPicture(const QString& name, const QByteArray& data);
    bool hasContext(const QString& context) const;
    std::size_t topicCount() const { return m_topics.size(); }

    // Writes the title to path (through a temporary file renamed into place).
    bool write(const QString& path, QString* error = nullptr) const;

private:
    QString m_name;
    const SearchLanguage* m_language = &SearchLanguage::english();
    // A topic without its texts, and its texts.
    struct Stored
    {
        TopicData topic;
        QByteArray heading;
        QByteArray body;
    };
    std::map<int32_t, Stored> m_topics;
    std::map<QString, int32_t> m_contexts; // case-folded context -> number
    std::map<QString, QByteArray> m_pictures;
};

} // namespace hypertext
