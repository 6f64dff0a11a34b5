#include "ui/gallery/BatchGroup.h"

#include "core/model/Slideshow.h"

#include <QHash>
#include <algorithm>

namespace fw {

QString BatchGroup::uncategorized()
{
    return QStringLiteral("Uncategorized");
}

std::vector<BatchGroup> BatchGroup::group(const std::vector<std::shared_ptr<Slideshow>>& newestFirst)
{
    std::vector<BatchGroup> groups;
    QHash<QString, std::size_t> index;
    for (const auto& slideshow : newestFirst) {
        const QString key = slideshow->batchName().value_or(uncategorized());
        auto found = index.constFind(key);
        if (found == index.cend()) {
            found = index.insert(key, groups.size());
            groups.push_back({key, {}});
        }
        groups[*found].value.push_back(slideshow);
    }
    // Groups were made in the order of their first (newest) slideshow; a
    // stable sort by that date keeps this when the input is sorted and puts
    // it right when it is not.
    std::stable_sort(groups.begin(), groups.end(), [](const BatchGroup& a, const BatchGroup& b) {
        return b.value.front()->createdAt() < a.value.front()->createdAt();
    });
    return groups;
}

} // namespace fw
