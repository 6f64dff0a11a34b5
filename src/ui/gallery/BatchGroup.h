#pragma once

#include <QString>
#include <memory>
#include <vector>

namespace fw {

class Slideshow;

// One gallery section: the batch name it shows ("Uncategorized" for
// slideshows without one) and its slideshows, newest first.
struct BatchGroup {
    QString key;
    std::vector<std::shared_ptr<Slideshow>> value;

    static QString uncategorized();

    // Groups slideshows given newest first by batch name alone (two batches
    // of the same name share a group); each group keeps the given order, and
    // the group whose first slideshow is newest comes first.
    static std::vector<BatchGroup> group(const std::vector<std::shared_ptr<Slideshow>>& newestFirst);
};

} // namespace fw
