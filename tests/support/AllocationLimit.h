#pragma once

#include <QImageReader>

namespace fw::test {

// Lowers the image reader's memory limit (megabytes) while it lives: a small
// file then stands in for one past the real 128 MB.
struct AllocationLimit {
    explicit AllocationLimit(int mb) : saved(QImageReader::allocationLimit()) { QImageReader::setAllocationLimit(mb); }
    ~AllocationLimit() { QImageReader::setAllocationLimit(saved); }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;
    int saved;
};

} // namespace fw::test
