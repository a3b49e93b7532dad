#pragma once
// What a data-aware view observes of a client dataset. Views register with
// ClientDataSet::AddListener and are told, after the fact, what changed.
// While controls are disabled (DisableControls) no event is sent; the last
// EnableControls sends one DataSetChanged if anything happened meanwhile.

#include <cstdint>

namespace platform {

class ClientDataSet;

enum class DataEvent : std::uint8_t {
    ActiveChanged,    // opened or closed
    LayoutChanged,    // the field list changed
    DataSetChanged,   // rows changed as a whole: load, filter, index, range, batch end; re-read everything
    Scrolled,         // the current row moved; info is the new RecNo
    StateChanged,     // browse, edit, insert ...
    FieldChanged,     // a field of the record being edited changed; info is the field index
    RecordChanged,    // the values of a row changed (post, cancel, revert); info is its RecNo
    RowInserted,      // a row was added; info is its RecNo
    RowDeleted,       // a row was removed; info is the RecNo it had
    UpdateRecord,     // about to post: editors write their pending text into the fields
    Destroyed,        // the dataset is going away; drop every reference to it
};

class DataSetListener {
public:
    virtual ~DataSetListener() = default;
    virtual void DataSetEvent(ClientDataSet& dataSet, DataEvent event, int info) = 0;
};

} // namespace platform
