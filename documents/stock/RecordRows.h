#pragma once
// Small steps of the batch and serial dialogs' rules on their datasets: a
// field by name, an exact quantity, edit and post of the current row only
// when needed, a record's open quantity, and the save of several datasets
// in one server transaction.

#include "platform/core/Decimal.h"

#include <functional>
#include <initializer_list>

namespace platform {
class ClientDataSet;
class Field;
} // namespace platform

namespace RecordRows {

platform::Field& F(const platform::ClientDataSet& ds, const char* name);
platform::Decimal Exact(const platform::ClientDataSet& ds, const char* name);
// Edit when the row is only browsed; Post when it is being edited.
void EditRow(platform::ClientDataSet& ds);
void PostRow(platform::ClientDataSet& ds);
// The record's OpenQty := open, posted.
void SetOpen(platform::ClientDataSet& record, const platform::Decimal& open);
// In one server transaction: inside (may be empty) runs first, then every
// dataset's changes are applied; commit, then the change logs are merged.
// On failure the transaction is rolled back, the change logs stay and the
// failure goes on.
void SendTogether(std::initializer_list<platform::ClientDataSet*> sets, const std::function<void()>& inside = {});
// The text a failed dialog save shows: the server's own in design mode,
// else fallback.
QString FailureText(const QString& serverText, const QString& fallback);

} // namespace RecordRows
