#pragma once
// The account set's finance options for tests of the plug-ins: the packet
// the option row keeps (T0100000.FinOption, one "0"/"1" per option in
// BooleanStr) and the session's list CDS_FinOption set from it after a
// log-in. Header only.

#include "client/QXListDataDM.h"
#include "framework/QXDllExport.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QString>
#include <initializer_list>

namespace frameworktest {

// The packet of 64 options with the given positions (1-based) on.
inline QString FinanceOptionsXml(std::initializer_list<int> on)
{
    QString flags(64, u'0');
    for (int position : on)
        flags[position - 1] = u'1';
    platform::ClientDataSet packet;
    packet.AddField(QStringLiteral("BooleanStr"), platform::FieldType::WideString, 512);
    packet.CreateDataSet();
    packet.Append();
    packet.FieldByName(QStringLiteral("BooleanStr")).SetAsString(flags);
    packet.Post();
    packet.MergeChangeLog();
    return packet.XMLData();
}

// The session loads its option lists once: a list the set had no text for
// at the first log-in is added now, one it had is renewed.
inline void UseFinanceOptions(const QString& xml)
{
    TQXListData& list = *QXDllExport::ListData;
    try {
        list.DataSetByName(QStringLiteral("CDS_FinOption")).SetXMLData(xml);
    } catch (const platform::Error&) {
        list.AddOptionDataSet(QStringLiteral("FinOption"));
    }
}

} // namespace frameworktest
