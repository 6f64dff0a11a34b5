/*
 * Hands out drawn layers by key and calls the maker outside the lock, so other keys can be served
 * meanwhile. An entry with null layers marks a key being made; threads asking for it wait on the
 * condition variable. Storing, dropping or failing ends with a notify, and each waiter then looks
 * the key up again.
 */
#include "core/rendering/TextLayerCache.h"

namespace fw {

TextLayerCache::TextLayerCache(qint64 budgetBytes) : m_budget(budgetBytes) {}

std::shared_ptr<const TextLayers> TextLayerCache::layers(const QByteArray& key,
                                                         const std::function<TextLayers()>& make)
{
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            const auto it = m_entries.constFind(key);
            if (it == m_entries.constEnd())
                break;
            // A thread that waited ends up here too, so its request counts as a hit.
            if (it->layers) {
                ++m_hits;
                return it->layers;
            }
            m_made.wait(lock); // another thread draws it
        }
        ++m_misses;
        m_entries.insert(key, Entry{});
    }
    std::shared_ptr<const TextLayers> made;
    try {
        made = std::make_shared<const TextLayers>(make());
    } catch (...) {
        // Removing the placeholder lets one waiter become the next maker; left in place, it would
        // block them for good.
        std::lock_guard lock(m_mutex);
        m_entries.remove(key);
        m_made.notify_all();
        throw;
    }
    qint64 cost = 0;
    for (const TextLineLayer& layer : *made)
        cost += layer.image.sizeInBytes();
    std::lock_guard lock(m_mutex);
    if (cost > m_budget) {
        m_entries.remove(key); // too large to keep: the next asker draws it again
    } else {
        // With a budget of 100, entries of 60 and 30 and a new one of 40, dropping the 60 is
        // enough: 30 + 40 fits. Keys still being made are not in the order list, so they cannot be
        // evicted.
        while (m_cost + cost > m_budget && !m_order.empty()) {
            const auto old = m_entries.find(m_order.front());
            m_order.pop_front();
            if (old != m_entries.end()) {
                m_cost -= old->cost;
                m_entries.erase(old);
            }
        }
        m_entries[key] = Entry{made, cost};
        m_order.push_back(key);
        m_cost += cost;
    }
    m_made.notify_all();
    return made;
}

int TextLayerCache::hits() const
{
    std::lock_guard lock(m_mutex);
    return m_hits;
}

int TextLayerCache::misses() const
{
    std::lock_guard lock(m_mutex);
    return m_misses;
}

} // namespace fw
