#pragma once
// The detail packets a new row starts with, shared by the client dataset,
// the resolver's row requests and the error packets of an apply.

#include "platform/data/DataPacket.h"

#include <vector>

namespace platform {

// The detail packets of a new row of these fields: one empty packet per
// DataSet field, in field order, carrying that field's detail fields.
std::vector<DataPacket> EmptyDetails(const QList<FieldDesc>& fields);

} // namespace platform
