#pragma once
// The row helpers of the opening balance forms (entry, by item, import):
// exact amounts of a row's fields (NULL as 0, 0 stored as NULL), texts, a
// provider's rows on the shell's server, the batch runner on the shell's
// session, and the one-transaction frame of their writes.

#include "ledger/BookBatch.h"
#include "platform/core/Decimal.h"

#include <QString>

#include <functional>
#include <memory>

namespace platform {
class ClientDataSet;
}

namespace OpeningRows {

platform::Decimal Value(const platform::ClientDataSet& rows, const QString& field);
// v into the field; zero as NULL.
void SetValue(platform::ClientDataSet& rows, const QString& field, const platform::Decimal& v);
// The field's text, trimmed; empty when NULL or missing.
QString Text(const platform::ClientDataSet& rows, const QString& field);
inline QString Text(const platform::ClientDataSet& rows, const char* field) { return Text(rows, QLatin1String(field)); }
// The provider's rows under a command text, opened.
std::unique_ptr<platform::ClientDataSet> Open(const QString& provider, const QString& commandText);
BookBatch::BatchRunner Runner();
// work inside one server transaction, the options row locked first (two
// writers of one account set run one after the other, the second seeing
// the first's rows); a failure rolls back and is thrown again.
void InTransaction(const std::function<void(BookBatch::BatchRunner&)>& work);

} // namespace OpeningRows
