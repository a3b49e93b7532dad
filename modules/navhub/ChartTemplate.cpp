#include "modules/navhub/ChartTemplate.h"

#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <algorithm>

namespace navhub::chart {

QString TemplateListCommand()
{
    return QStringLiteral("WHERE 1=1 ORDER BY AcctTempCode");
}

QString TemplateDataCommand(const QString& code)
{
    QString quoted = code;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("WHERE AcctTempCode = '") + quoted + u'\'';
}

int WriteUserAccountTypes(platform::AppServer* server, const platform::DataPacket& types)
{
    platform::ClientDataSet target;
    target.SetRemoteServer(server);
    target.SetProviderName(QStringLiteral("QX_DMAccttype"));
    target.SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY AcctType"));
    target.Open();
    // After the largest stored number, not the row count: stored numbers
    // with gaps would otherwise collide with a new type's key.
    int next = 1;
    for (target.First(); !target.Eof(); target.Next())
        next = std::max(next, target.FieldByName(QStringLiteral("AcctType")).AsInteger() + 1);

    platform::ClientDataSet source;
    source.SetData(types);
    int written = 0;
    for (source.First(); !source.Eof(); source.Next()) {
        target.Append();
        for (int i = 0; i < source.FieldCount(); ++i) {
            platform::Field& from = source.Fields(i);
            if (from.FieldName().compare(QStringLiteral("AcctType"), Qt::CaseInsensitive) == 0)
                continue;
            if (platform::Field* to = target.FindField(from.FieldName()); to && !to->ReadOnly())
                to->SetValue(from.Value());
        }
        target.FieldByName(QStringLiteral("AcctType")).SetValue(platform::Variant(next++));
        target.Post();
        ++written;
    }
    QXDllExport::ApplyUpdatesChecked(target, true);
    return written;
}

} // namespace navhub::chart
