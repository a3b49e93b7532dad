#pragma once
// Small helpers of the settlement document modules (TFinGatheringDM and
// the write-offs on it): fields of a row, the local and line decimals, the
// shell's list datasets, the foreign-currency test of a line and the hold
// on a loop over the lines.

#include "client/QXListDataDM.h"
#include "documents/dialogs/DocArithmetic.h"
#include "documents/entry/BillEntryDM.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QScopedValueRollback>

namespace SettleRows {

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

// Divisions keep this many decimals before a rule rounds them.
constexpr int kWorkDigits = 12;

inline Decimal Div(const Decimal& a, const Decimal& b)
{
    return b.IsZero() ? Decimal() : Decimal::Divide(a, b, kWorkDigits);
}

inline int IntOf(const ClientDataSet& ds, const char* name)
{
    const Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

inline Variant ValueOf(const ClientDataSet& ds, const char* name)
{
    const Field* f = ds.FindField(QLatin1String(name));
    return f ? f->Value() : Variant::Null();
}

inline void Copy(ClientDataSet& to, const char* toName, const ClientDataSet& from, const char* fromName)
{
    EntryData::CopyIf(to, toName, from, fromName);
}

inline int LocalDigits()
{
    return QXDllExport::SysValues.CurDigit;
}

inline int LineDigits(const ClientDataSet& line)
{
    const Field& f = line.FieldByName(QStringLiteral("DeciDigit"));
    return f.IsNull() ? LocalDigits() : f.AsInteger();
}

inline int BillDigits(const ClientDataSet& line)
{
    const Field& f = line.FieldByName(QStringLiteral("BDeciDigit"));
    return f.IsNull() ? LineDigits(line) : f.AsInteger();
}

// A list dataset of the shell with a row, else null.
inline ClientDataSet* ListRow(const char* name)
{
    if (!QXDllExport::ListData)
        return nullptr;
    try {
        ClientDataSet& ds = QXDllExport::ListData->DataSetByName(QLatin1String(name));
        return ds.Active() && !ds.IsEmpty() ? &ds : nullptr;
    } catch (const platform::Error&) {
        return nullptr;
    }
}

inline int ListInt(const char* list, const char* field)
{
    const ClientDataSet* ds = ListRow(list);
    return ds ? IntOf(*ds, field) : 0;
}

inline QString ListText(const char* list, const char* field)
{
    const ClientDataSet* ds = ListRow(list);
    return ds ? DocArithmetic::Text(*ds, field) : QString();
}

inline bool ForeignLine(const ClientDataSet& line)
{
    const QString base = DocArithmetic::Text(line, "BaseCur");
    return !base.isEmpty() && base != DocArithmetic::Text(line, "ItCur");
}

// The shell's wait state and the datasets' controls held for a loop over
// the lines, the line and field events off; undone on every exit.
struct LineLoop {
    explicit LineLoop(TBillEntryDM& dm) : m_dm(dm), m_line(dm.LineEventGuard, false), m_field(dm.FieldGuard, false)
    {
        dm.BeginEndUpdate(true);
    }
    ~LineLoop() { m_dm.BeginEndUpdate(false); }
    LineLoop(const LineLoop&) = delete;
    LineLoop& operator=(const LineLoop&) = delete;
    const QXDllExport::WaitScope wait;
    TBillEntryDM& m_dm;
    QScopedValueRollback<bool> m_line;
    QScopedValueRollback<bool> m_field;
};

} // namespace SettleRows
