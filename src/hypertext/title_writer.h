// Builds a title file. Each topic goes to a scratch database as it is
// added, so that a title of many thousands of topics is not held in memory;
// the title is written from it in one go, in number order, so that the same
// input gives the same bytes.
#pragma once

#include "hypertext/search_language.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <set>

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
    ~TitleWriter();
    TitleWriter(const TitleWriter&) = delete;
    TitleWriter& operator=(const TitleWriter&) = delete;

    void setName(const QString& name) { m_name = name; }
    // The language the topics are written in (English when not set); it
    // takes effect when the title is written.
    void setLanguage(const SearchLanguage& language) { m_language = &language; }

    // False (and nothing added) for a number <= 0, a number or context
    // string already present, a writer that has written its title, or a
    // topic the scratch database could not take (write() then says why).
    bool addTopic(const TopicData& topic);
    // The same with the heading and the body in UTF-8 (the topic's own are
    // not read).
    bool addTopic(const TopicData& topic, const QByteArray& headingUtf8,
                  const QByteArray& bodyUtf8);
    // The heading and body of an added topic in UTF-8, read back from the
    // scratch database; false for a number not added.
    bool texts(int32_t number, QByteArray* headingUtf8, QByteArray* bodyUtf8) const;
    void addPicture(const QString& name, const QByteArray& data);
    bool hasContext(const QString& context) const;
    std::size_t topicCount() const { return m_numbers.size(); }

    // Writes the title to path (through a temporary file renamed into
    // place). A writer writes once.
    bool write(const QString& path, QString* error = nullptr);

private:
    struct Scratch;
    bool openScratch();

    QString m_name;
    const SearchLanguage* m_language = &SearchLanguage::english();
    std::set<int32_t> m_numbers;
    std::map<QString, int32_t> m_contexts; // case-folded context -> number
    std::map<QString, QByteArray> m_pictures;
    // Where the topics wait for the title to be written: opened with the
    // first topic.
    std::unique_ptr<Scratch> m_scratch;
    QString m_scratchError; // why the scratch database failed, if it did
    bool m_written = false;
};

} // namespace hypertext
