#pragma once

#include "core/model/Record.h"

#include <memory>

namespace fw {

// One change to the store: an insert, a delete, or a write of one property.
struct ChangeEvent {
    enum class Kind { Inserted, Deleted, Updated };
    Kind kind;
    RecordType type;
    std::shared_ptr<Record> record;
    Property property = Property::none; // set for Updated only
};

} // namespace fw
