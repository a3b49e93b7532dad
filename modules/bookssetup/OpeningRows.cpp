/*
 * Helpers that read and write row fields, open provider rows and run batches, all on the shell's
 * connection or session. InTransaction ties the batch part together by passing its caller a runner
 * inside an open transaction.
 */
#include "modules/bookssetup/OpeningRows.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

using platform::ClientDataSet;
using platform::Decimal;

namespace OpeningRows {

Decimal Value(const ClientDataSet& rows, const QString& field)
{
    const platform::Field& f = rows.FieldByName(field);
    return f.IsNull() ? Decimal() : Decimal::FromVariant(f.Value());
}

// Zero and NULL become the same thing: 12.5 is stored and read back by Value as 12.5, while 0
// clears the field and Value returns it as 0.
void SetValue(ClientDataSet& rows, const QString& field, const Decimal& v)
{
    platform::Field& f = rows.FieldByName(field);
    if (v.IsZero())
        f.Clear();
    else
        f.SetAsVariant(v.ToVariant());
}

QString Text(const ClientDataSet& rows, const QString& field)
{
    const platform::Field* f = rows.FindField(field);
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

std::unique_ptr<ClientDataSet> Open(const QString& provider, const QString& commandText)
{
    auto rows = std::make_unique<ClientDataSet>();
    rows->SetRemoteServer(QXDllExport::ShellConnection);
    rows->SetProviderName(provider);
    rows->SetCommandText(commandText);
    rows->Open();
    return rows;
}

BookBatch::BatchRunner Runner()
{
    return BookBatch::BatchRunner([](const QString& batch) { QXDllExport::ExecuteBatch(batch); },
                                  [] { return QXDllExport::GetServerErrorText(); });
}

void InTransaction(const std::function<void(BookBatch::BatchRunner&)>& work)
{
    BookBatch::BatchRunner runner = Runner();
    QXDllExport::ServerTransaction transaction;
    // Setting the column to itself changes no data but takes a write lock held until the
    // transaction ends, so a second caller waits here before its work reads anything.
    runner.Run(QStringLiteral("UPDATE T0100000 SET GLNowPeriodID = GLNowPeriodID WHERE DefID = 1\n"));
    work(runner);
    // Skipped when the lock or work throws.
    transaction.Commit();
}

} // namespace OpeningRows
