/*
 * Builds one voucher at a time in two datasets owned by the caller and hands them to VoucherApply.
 * Prepare must run before the first Save, because it keeps the empty packets from which Save
 * restarts both datasets for each voucher. Save fills and posts the header, then makes a line from
 * each source row, and sends both together at the end. The DocEntry taken at its start ties the
 * lines to the header. LedgerRunRules decides which line fields are copied and which amounts
 * change sign.
 */
#include "modules/ledgerruns/LedgerRunVoucher.h"

#include "documents/entry/EntryData.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/ledgerruns/LedgerRunRules.h"
#include "ledger/VoucherApply.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "ledger/rules/VoucherNumberText.h"

using platform::ClientDataSet;
using platform::DateTime;
using platform::Field;
using platform::Variant;

namespace ledgerruns {

namespace {

constexpr int VoucherType = 2101;

// The voucher save's server calls and CTRQTY: the plug-in's shell.
VoucherApply::VoucherServer ShellServer()
{
    // Read anew for each voucher; a session without the variable counts as 0.
    const Variant ctr = EntryData::SessionVar(QStringLiteral("CTRQTY"));
    return {QXDllExport::RunDocumentHook, [](ClientDataSet& ds) { QXDllExport::ApplyUpdatesChecked(ds); },
            ctr.IsEmpty() ? 0 : ctr.ToInt()};
}

void Set(ClientDataSet& ds, const char* field, const Variant& value)
{
    ds.FieldByName(QLatin1String(field)).SetValue(value);
}

// Changes the sign through a Decimal, so no binary rounding enters the amount. A zero is not
// written back, and the field stays as the copy left it.
void NegateIfSet(Field& f)
{
    const platform::Decimal value = PartLineRules::Exact(&f);
    if (!value.IsZero())
        PartLineRules::Store(f, -value);
}

// Fields of a line that are read-only totals of the provider, never sent.
bool ComputedLineField(const QString& name)
{
    // The whole name is compared, so ItTotalFC is not caught here and is still copied.
    return name.compare(QLatin1String("ItTotal"), Qt::CaseInsensitive) == 0;
}

} // namespace

VoucherWriter::VoucherWriter(ClientDataSet& header, ClientDataSet& lines) : m_header(header), m_lines(lines) {}

void VoucherWriter::Prepare()
{
    for (ClientDataSet* ds : {&m_header, &m_lines}) {
        ds->Close();
        // The condition is never true: the datasets open with their fields but without rows.
        ds->SetCommandText(QStringLiteral("WHERE -1=1"));
        ds->Open();
    }
    m_emptyHeader = m_header.Data();
    m_emptyLines = m_lines.Data();
}

int VoucherWriter::Save(const ClientDataSet& source, const QStringList& copyHeader, ClientDataSet& sourceLines,
                        const VoucherPlan& plan)
{
    const Variant runDate(DateTime::FromDate(plan.runDate));
    const Variant now(QXDllExport::GetSysDateTime());
    const Variant userName(QXDllExport::GetUserName());
    const Variant userID(QXDllExport::GetUserID());

    ClientDataSet& e = m_header;
    // Drops the row of the voucher saved before, so that each Save sends a single header.
    e.SetData(m_emptyHeader);
    for (int i = 0; i < e.FieldCount(); ++i)
        e.Fields(i).SetReadOnly(false);
    // Taken before anything is filled in, since the header, every line and the return value need
    // the same id.
    const int docEntry = QXDllExport::GetNewEntityID(QStringLiteral("2101"), true);
    e.Append();
    Set(e, "DocEntry", Variant(docEntry));
    // The copy comes first so that the fixed values below win over copied ones. A name the source
    // lacks is skipped.
    for (const QString& name : copyHeader)
        if (const Field* from = source.FindField(name))
            e.FieldByName(name).SetValue(from->Value());
    for (const char* flag : {"HandWrtten", "Printed", "CheckTag", "DueTag", "Reverse", "ReverseTag", "AdjustmentTran",
                             "FixedExRate"})
        Set(e, flag, Variant(false));
    Set(e, "AutoTag", Variant(QStringLiteral("N")));
    Set(e, "AccesCount", Variant(0));
    Set(e, "ApproveTag", Variant(plan.approved));
    Set(e, "ObjType", Variant(VoucherType));
    Set(e, "DocDate", runDate);
    Set(e, "TaxDate", runDate);
    Set(e, "DueDate", runDate);
    Set(e, "DocType", Variant(QStringLiteral("01")));
    Set(e, "PeriodID", Variant(plan.periodID));
    e.FieldByName(QStringLiteral("UserDocID")).Clear();
    // The server's hook gives the index under the voucher lock.
    Set(e, "DocIndex", Variant(0));
    // Runs before the sign change, so sums written here are negated too. The status, maker, date
    // and number fields set further down overwrite whatever it puts in them.
    if (plan.fillHeader)
        plan.fillHeader(e);
    if (plan.reverse)
        for (const QString& name : ReversedHeaderFields())
            NegateIfSet(e.FieldByName(name));
    Set(e, "DocStatus", Variant(plan.approved ? QStringLiteral("AC") : QStringLiteral("CG")));
    Set(e, "StatusDesc", Variant(plan.statusDesc));
    if (plan.approved) {
        Set(e, "Ratifier", userName);
        Set(e, "RatifierID", userID);
        Set(e, "ApproveDate", now);
    }
    Set(e, "Maker", userName);
    Set(e, "MakerID", userID);
    Set(e, "MakeDate", now);
    // The number of the run's own date, taken now.
    const int numCa = e.FieldByName(QStringLiteral("NumCa")).AsInteger();
    // NumCa is read this late because the header copy or fillHeader may have supplied it.
    const QString docNum = QXDllExport::GetNextDocNum(VoucherType, numCa, true, DateTime::FromDate(plan.runDate));
    Set(e, "DocNum", Variant(docNum));
    // The display number; the after-hook writes the word's own text.
    const QString word = e.FieldByName(QStringLiteral("NumDesc")).AsString().trimmed();
    // Without a word, DocSNum keeps what the copy or fillHeader gave it.
    if (!word.isEmpty())
        Set(e, "DocSNum", Variant(VoucherNumberText::Of(word, docNum)));
    e.Post();

    ClientDataSet& line = m_lines;
    line.SetData(m_emptyLines);
    for (int i = 0; i < line.FieldCount(); ++i)
        line.Fields(i).SetReadOnly(false);
    // First rewinds the source rows, so it does not matter where the caller left the cursor.
    for (sourceLines.First(); !sourceLines.Eof(); sourceLines.Next()) {
        line.Append();
        // The loop goes over the new line's fields: a field only the source has is dropped, and
        // one only the new line has keeps its value from Append.
        for (int i = 0; i < line.FieldCount(); ++i) {
            Field& f = line.Fields(i);
            if (f.IsCalculated() || ComputedLineField(f.FieldName()) || !IsCopiedLineField(f.FieldName()))
                continue;
            if (const Field* from = sourceLines.FindField(f.FieldName()))
                f.SetValue(from->Value());
        }
        // Each amount stays on its side and turns negative: a debit of 100 with quantity 2 becomes
        // a debit of -100 with quantity -2, not a credit.
        if (plan.reverse)
            for (const QString& name : ReversedLineFields())
                NegateIfSet(line.FieldByName(name));
        Set(line, "DocEntry", Variant(docEntry));
        Set(line, "DueDate", runDate);
        Set(line, "PostDate", runDate);
        Set(line, "TaxDate", runDate);
        Set(line, "ItStatus", Variant(plan.itStatus));
        line.Post();
    }

    // Called once all lines are posted, so the server gets the header and its lines as one
    // voucher.
    VoucherApply::ApplyVoucher(ShellServer(), docEntry, e, line);
    return docEntry;
}

} // namespace ledgerruns
