#pragma once
// Reading a provider's rows straight from a connection in server tests.

#include "platform/data/DataPacket.h"
#include "platform/remote/ServerConnection.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace tallytest {

// All rows of the provider with their fields, for the command text.
inline platform::DataPacket Records(platform::remote::ServerConnection& connection, const QString& provider,
                                    const QString& commandText = {})
{
    int recsOut = 0;
    platform::Variant params;
    platform::Variant owner;
    return connection.AS_GetRecords(provider, -1, recsOut, platform::grMetaData, commandText, params, owner);
}

// The values of one column, as texts ("" for null); a missing column fails
// the test and gives no values.
inline QStringList Column(const platform::DataPacket& packet, const QString& name)
{
    const int index = packet.FieldIndex(name);
    EXPECT_GE(index, 0) << name.toStdString();
    QStringList values;
    for (const platform::PacketRow& row : packet.rows)
        values.append(index < 0 || row.Value(index).IsEmpty() ? QString() : row.Value(index).ToString());
    return values;
}

inline QStringList FieldNames(const platform::DataPacket& packet)
{
    QStringList names;
    for (const platform::FieldDesc& field : packet.fields)
        names.append(field.name);
    return names;
}

} // namespace tallytest
