#pragma once
// Packets shared by the packet tests.

#include "platform/data/DataPacket.h"

#include <gtest/gtest.h>

namespace packettest {

using namespace platform;

inline FieldDesc Field(const QString& name, FieldType type, int size = 0, int precision = 0)
{
    FieldDesc f;
    f.name = name;
    f.type = type;
    f.size = size;
    f.precision = precision;
    f.provFlags = pfInUpdate | pfInWhere;
    return f;
}

inline DateTime Date(int y, int m, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return DateTime::FromParts(QDate(y, m, d), QTime(h, mi, s, ms));
}

// Every field type, each row state, null and unassigned values, a nested
// detail level with its own params and attributes, packet params and typed
// attributes. Values are of the variant type each field type keeps.
DataPacket FullPacket();

// A short description of the first difference, for failure messages.
std::string Difference(const DataPacket& a, const DataPacket& b);

} // namespace packettest
