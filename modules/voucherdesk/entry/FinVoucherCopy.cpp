// New vouchers filled from existing data through one line copy: a voucher
// from a template, a reversing voucher that negates the one held, and the
// copy of a voucher. Each is a new unsaved draft with the new-voucher
// defaults (date, period, maker, state) and a previewed number of the
// copied word; nothing is saved until the user saves it.
//
// Copied lines take their own DocEntry, dates and status, and no PayID:
// the settlement record of a line belongs to the voucher it was keyed in.

#include "modules/voucherdesk/entry/FinVoucherDM.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

// A copy of a dataset's rows, read without touching the source's cursor
// or the module's work dataset.
void KeepRows(const ClientDataSet& source, ClientDataSet& copy)
{
    copy.Close();
    copy.SetData(source.Data());
}

void NegateIfSet(ClientDataSet& line, const char* field)
{
    Field& f = line.FieldByName(QLatin1String(field));
    const Decimal value = PartLineRules::Exact(&f);
    if (!value.IsZero())
        PartLineRules::Store(f, -value);
}

} // namespace

bool TFinVoucherDM::CopyableLineField(const QString& fieldName)
{
    for (const char* name : {"DocEntry", "DueDate", "PostDate", "TaxDate", "ItStatus", "PayID"}) {
        if (fieldName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

void TFinVoucherDM::AppendLinesFrom(ClientDataSet& source, const QString& mode, bool clearReferences)
{
    QXDllExport::BeginWait();
    const bool startsUpdate = !Updating();
    const bool lineGuard = LineEventGuard;
    const bool fieldGuard = FieldGuard;
    if (startsUpdate) {
        LineEventGuard = false;
        FieldGuard = false;
        BeginEndUpdate(true);
    }
    const auto restore = [&] {
        if (startsUpdate) {
            LineEventGuard = lineGuard;
            FieldGuard = fieldGuard;
            BeginEndUpdate(false);
        }
        QXDllExport::EndWait(true);
    };
    // The offsetting list follows the new lines, also after a failure.
    const auto finish = [&](bool failing) {
        try {
            RebuildOffsettingList();
        } catch (...) {
            restore();
            if (failing)
                return;   // the copy's own failure is the one to report
            throw;
        }
        restore();
    };
    try {
        ClearAllLines(false);
        ClientDataSet& line = cdsItem;
        const bool proportional = cdsEntry.FieldByName(QStringLiteral("VDocType")).AsString() == QLatin1String("01");
        const bool reverse = mode == QLatin1String("R");
        const Variant docDate = cdsEntry.FieldByName(QStringLiteral("DocDate")).Value();
        for (int i = 0; i < line.FieldCount(); ++i)
            line.Fields(i).SetReadOnly(false);
        for (int row = 1; row <= source.RecordCount(); ++row) {
            source.SetRecNo(row);
            line.Last();
            line.Append();
            for (int i = 0; i < line.FieldCount(); ++i) {
                Field& f = line.Fields(i);
                if (f.IsCalculated() || !CopyableLineField(f.FieldName()))
                    continue;
                if (const Field* from = source.FindField(f.FieldName()))
                    f.SetValue(from->Value());
            }
            if (proportional) {
                const auto take = [&](const char* to, const char* from) {
                    if (const Field* f = source.FindField(QLatin1String(from)))
                        line.FieldByName(QLatin1String(to)).SetValue(f->Value());
                };
                take("ItDebitPrcnt", "ItDebit");
                take("ItCreditPrcnt", "ItCredit");
                take("ItGroupIndex", "ItGroupIndex");
            }
            if (reverse) {
                if (!PartLineRules::Value(line, "ItDebit").IsZero()) {
                    NegateIfSet(line, "ItDebit");
                    NegateIfSet(line, "ItDebitFC");
                }
                if (!PartLineRules::Value(line, "ItCredit").IsZero()) {
                    NegateIfSet(line, "ItCredit");
                    NegateIfSet(line, "ItCreditFC");
                }
                NegateIfSet(line, "ItTotalFC");
                NegateIfSet(line, "Qty");
            } else if (clearReferences) {
                for (const char* name : {"RefEntry", "RefObjType", "Ref1", "Ref2", "Ref3", "PayNum"})
                    line.FieldByName(QLatin1String(name)).Clear();
            }
            if (line.FieldByName(QStringLiteral("AcctIsBank")).AsBoolean() && line.FieldByName(QStringLiteral("PayDate")).IsNull())
                line.FieldByName(QStringLiteral("PayDate")).SetValue(docDate);
            ItemChanged();
            RecalcLineAmounts();
            ++m_lineCount;
            if (line.State() != platform::dsBrowse)
                line.Post();
        }
        if (!line.IsEmpty())
            line.First();
        if (cdsEntry.State() == platform::dsBrowse)
            cdsEntry.Edit();
        cdsEntry.FieldByName(QStringLiteral("JrnlMemo"))
            .SetValue(line.IsEmpty() ? Variant() : line.FieldByName(QStringLiteral("ItExplanation")).Value());
    } catch (...) {
        finish(true);
        throw;
    }
    finish(false);
}

void TFinVoucherDM::NewFromTemplate(const ClientDataSet* templet)
{
    QXDllExport::BeginWait();
    RunOperation(
        [&] {
            ClientDataSet& e = cdsEntry;
            if (!templet) {
                // The voucher keeps its lines and loses its template link.
                if (!HasRow(e))
                    return;
                if (e.State() == platform::dsBrowse)
                    e.Edit();
                for (const char* name : {"VTempletID", "VTempletNum", "VTempletDesc", "VDocType"})
                    e.FieldByName(QLatin1String(name)).Clear();
                e.Post();
                return;
            }
            const Variant templetID = templet->FieldByName(QStringLiteral("DocEntry")).Value();
            NewBill();
            if (e.State() == platform::dsBrowse)
                e.Edit();
            e.FieldByName(QStringLiteral("VTempletID")).SetValue(templetID);
            e.FieldByName(QStringLiteral("VTempletDesc")).SetValue(templet->FieldByName(QStringLiteral("TempletDesc")).Value());
            e.FieldByName(QStringLiteral("VDocType")).SetValue(templet->FieldByName(QStringLiteral("DocType")).Value());
            for (const char* name : {"RefInfo1", "RefInfo2", "AccesCount", "NumCa"})
                e.FieldByName(QLatin1String(name)).SetValue(templet->FieldByName(QLatin1String(name)).Value());
            e.FieldByName(QStringLiteral("HandWrtten")).SetAsBoolean(false);
            PreviewDocNum();
            e.Post();
            ClientDataSet lines(QStringLiteral("cdsTempletLines"));
            lines.SetRemoteServer(QXDllExport::AppServer);
            lines.SetProviderName(QStringLiteral("QX_FINDocVTempletIt"));
            lines.SetCommandText(QStringLiteral("WHERE DocEntry = %1 ORDER BY DocIt").arg(templetID.ToInt()));
            lines.Open();
            AppendLinesFrom(lines, QStringLiteral("C"), true);
            m_lineCount = lines.RecordCount();
        },
        true);
}

void TFinVoucherDM::PreviewDocNum()
{
    ClientDataSet& e = cdsEntry;
    e.FieldByName(QStringLiteral("DocNum"))
        .SetAsString(QXDllExport::GetNextDocNum(m_objType, e.FieldByName(QStringLiteral("NumCa")).AsInteger(), false,
                                                e.FieldByName(QStringLiteral("DocDate")).AsDateTime()));
}

int TFinVoucherDM::StartFromKept(ClientDataSet& header, ClientDataSet& lines)
{
    KeepRows(cdsEntry, header);
    KeepRows(cdsItem, lines);
    const int lineCount = m_lineCount;
    NewBill();
    if (cdsEntry.State() == platform::dsBrowse)
        cdsEntry.Edit();
    return lineCount;
}

void TFinVoucherDM::RunOnVoucher(bool load, int docEntry, void (TFinVoucherDM::*build)())
{
    QXDllExport::BeginWait();
    RunOperation(
        [&] {
            if (load)
                LoadBill(docEntry);
            if (!load || HasRow(cdsEntry))
                (this->*build)();
            else
                NewBill();
        },
        true);
}

void TFinVoucherDM::BuildReversal()
{
    const QXDllExport::WaitScope wait;
    ClientDataSet header(QStringLiteral("cdsReversedHeader"));
    ClientDataSet lines(QStringLiteral("cdsReversedLines"));
    const int lineCount = StartFromKept(header, lines);
    ClientDataSet& e = cdsEntry;
    const auto from = [&](const char* name) { return header.FieldByName(QLatin1String(name)).Value(); };
    e.FieldByName(QStringLiteral("BaseType")).SetValue(from("ObjType"));
    e.FieldByName(QStringLiteral("BaseEntry")).SetValue(from("DocEntry"));
    e.FieldByName(QStringLiteral("BaseRef")).SetValue(from("DocSNum"));
    for (const char* name : {"JrnlMemo", "NumCa", "Handler"})
        e.FieldByName(QLatin1String(name)).SetValue(from(name));
    e.FieldByName(QStringLiteral("ObjName")).SetAsString(QStringLiteral("记帐凭证"));
    PreviewDocNum();
    PartLineRules::Store(e.FieldByName(QStringLiteral("DocDebit")), -PartLineRules::Value(header, "DocDebit"));
    PartLineRules::Store(e.FieldByName(QStringLiteral("DocCredit")), -PartLineRules::Value(header, "DocCredit"));
    e.Post();
    AppendLinesFrom(lines, QStringLiteral("R"), false);
    m_lineCount = lineCount;
}

void TFinVoucherDM::ReverseCurrent()
{
    RunOnVoucher(false, 0, &TFinVoucherDM::BuildReversal);
}

void TFinVoucherDM::ReverseVoucher(int docEntry)
{
    RunOnVoucher(true, docEntry, &TFinVoucherDM::BuildReversal);
}

void TFinVoucherDM::CopyVoucher()
{
    ClientDataSet header(QStringLiteral("cdsCopiedHeader"));
    ClientDataSet lines(QStringLiteral("cdsCopiedLines"));
    const int lineCount = StartFromKept(header, lines);
    ClientDataSet& e = cdsEntry;
    for (const char* name : {"NumCa", "Handler"})
        e.FieldByName(QLatin1String(name)).SetValue(header.FieldByName(QLatin1String(name)).Value());
    e.FieldByName(QStringLiteral("HandWrtten")).SetAsBoolean(false);
    // A numbering failure leaves the word and the handler, and no number.
    e.FieldByName(QStringLiteral("DocNum")).Clear();
    PreviewDocNum();
    e.FieldByName(QStringLiteral("JrnlMemo")).SetValue(header.FieldByName(QStringLiteral("JrnlMemo")).Value());
    e.Post();
    AppendLinesFrom(lines, QStringLiteral("C"), header.FieldByName(QStringLiteral("BaseType")).AsInteger() > 0);
    m_lineCount = lineCount;
}

void TFinVoucherDM::CopyCurrentVoucher()
{
    RunOnVoucher(false, 0, &TFinVoucherDM::CopyVoucher);
}

void TFinVoucherDM::CopyFromVoucher(int docEntry)
{
    RunOnVoucher(true, docEntry, &TFinVoucherDM::CopyVoucher);
}
