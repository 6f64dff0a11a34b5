#pragma once

#include <utility>
#include <vector>

namespace fw {

// Deepest nesting of arrays and objects accepted before a value is written
// again. The JSON writer recurses once per level, so a pasted or received
// document nested tens of thousands deep would overflow the stack.
inline constexpr int kMaxJsonNesting = 512;

// True when arrays and objects nest deeper than `limit` levels in `value`
// (a nlohmann json type). Walks without recursion.
template <typename Json>
bool isNestedDeeperThan(const Json& value, int limit)
{
    std::vector<std::pair<const Json*, int>> pending{{&value, 1}};
    while (!pending.empty()) {
        const auto [current, depth] = pending.back();
        pending.pop_back();
        if (!current->is_structured())
            continue;
        if (depth > limit)
            return true;
        for (const auto& child : *current)
            pending.emplace_back(&child, depth + 1);
    }
    return false;
}

} // namespace fw
