// Feeds arbitrary bytes to the topic source parser, which must neither crash
// nor accept a topic whose rich text it found faulty.
#include "hypertext/topic_source.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const hypertext::TopicSource src = hypertext::parseTopicSource(QStringLiteral("f.txt"), text);
    std::size_t issues = 0;
    for (const auto& t : src.topics) {
        issues += t.heading.issues.size() + t.body.issues.size();
        // Every hotspot and picture comes from a region's text.
        for (const auto& l : t.body.links)
            if (!t.data.body.contains(l.data))
                std::abort();
        for (const auto& i : t.body.images)
            if (!t.data.body.contains(i.source))
                std::abort();
    }
    if (src.diagnostics.size() < issues)
        std::abort();
    return 0;
}
