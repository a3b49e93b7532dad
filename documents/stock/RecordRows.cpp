// Small steps of the batch and serial dialogs' rules
// (documents/stock/RecordRows.h).

#include "documents/stock/RecordRows.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

namespace RecordRows {

platform::Field& F(const platform::ClientDataSet& ds, const char* name)
{
    return ds.FieldByName(QLatin1String(name));
}

platform::Decimal Exact(const platform::ClientDataSet& ds, const char* name)
{
    return PartLineRules::Exact(&F(ds, name));
}

void EditRow(platform::ClientDataSet& ds)
{
    if (ds.State() == platform::dsBrowse)
        ds.Edit();
}

void PostRow(platform::ClientDataSet& ds)
{
    if (ds.State() == platform::dsEdit || ds.State() == platform::dsInsert)
        ds.Post();
}

void SetOpen(platform::ClientDataSet& record, const platform::Decimal& open)
{
    EditRow(record);
    PartLineRules::Store(F(record, "OpenQty"), open);
    PostRow(record);
}

void SendTogether(std::initializer_list<platform::ClientDataSet*> sets, const std::function<void()>& inside)
{
    QXDllExport::ServerTransaction transaction;
    if (inside)
        inside();
    for (platform::ClientDataSet* ds : sets)
        QXDllExport::ApplyUpdatesChecked(*ds, false);
    transaction.Commit();
    for (platform::ClientDataSet* ds : sets)
        ds->MergeChangeLog();
}

QString FailureText(const QString& serverText, const QString& fallback)
{
    return QXDllExport::SysValues.DesignModule ? serverText : fallback;
}

} // namespace RecordRows
