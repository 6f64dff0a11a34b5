#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace fw {

// One line of a text block, drawn with its six shadows into a premultiplied
// layer, and the device pixel its top-left corner goes to.
struct TextLineLayer {
    QPoint at;
    QImage image;
};
using TextLayers = std::vector<TextLineLayer>;

// The text layers of one export run: each distinct block (its text, style,
// placement, box colour, frame and device transform) is drawn once and then
// composited as often as slides show it. Layers are put down exactly as a
// fresh drawing would put them, so files do not change with the cache.
// Bounded by a byte budget: past it the oldest entries go. Thread-safe: a
// block asked for by several threads at once is drawn by the first, the
// others wait for it.
class TextLayerCache {
public:
    explicit TextLayerCache(qint64 budgetBytes = 256LL * 1024 * 1024);

    // The layers for `key`, made by `make` on a miss.
    std::shared_ptr<const TextLayers> layers(const QByteArray& key, const std::function<TextLayers()>& make);

    int hits() const;
    int misses() const;

private:
    struct Entry {
        std::shared_ptr<const TextLayers> layers; // null while being made
        qint64 cost = 0;
    };

    mutable std::mutex m_mutex;
    std::condition_variable m_made;
    QHash<QByteArray, Entry> m_entries;
    std::deque<QByteArray> m_order; // made entries, oldest first
    qint64 m_budget;
    qint64 m_cost = 0;
    int m_hits = 0;
    int m_misses = 0;
};

} // namespace fw
