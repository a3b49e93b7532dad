// The voucher word's account rules of a template (the engine shared with
// the GL voucher, VoucherWordRules.h) and the offsetting accounts: the list
// of the template's lines a line may name as its offsetting line, kept in
// step when a line is posted, and the lines' references repaired when a line
// is deleted.

#include "modules/voucherdesk/FinVTemplet_DM.h"

#include "controls/QXUtils.h"
#include "modules/voucherdesk/VoucherLineRules.h"
#include "modules/voucherdesk/VoucherWordRules.h"
#include "platform/data/Field.h"

#include <QScopedValueRollback>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace {

// The list's columns as the module made them; made here when it has none.
void EnsureOffsettingList(ClientDataSet& list)
{
    if (list.FieldCount() == 0)
        VoucherLineRules::DefineOffsettingList(list);
    else if (!list.Active())
        list.CreateDataSet();
}

// "2   - 6601     - 销售费用": the line number padded to 3, the code to 8
// (longer texts are not cut), the name.
QString OffsettingText(const Variant& docIt, const QString& code, const QString& name)
{
    return QXUtils::PadStr(docIt.IsEmpty() ? QString() : docIt.ToString(), 3, u' ', false) + QStringLiteral(" - ") +
           QXUtils::PadStr(code, 8, u' ', false) + QStringLiteral(" - ") + name;
}

struct OffsettingRow {
    Variant docIt;
    Variant acctID;
    QString itDesc;
    QString code;
    QString name;
};

void WriteOffsettingRow(ClientDataSet& list, const OffsettingRow& row)
{
    list.FieldByName(QStringLiteral("DocIt")).SetValue(row.docIt);
    list.FieldByName(QStringLiteral("AcctID")).SetValue(row.acctID);
    list.FieldByName(QStringLiteral("ItDesc")).SetAsString(row.itDesc);
    list.FieldByName(QStringLiteral("AcctCode")).SetAsString(row.code);
    list.FieldByName(QStringLiteral("AcctName")).SetAsString(row.name);
    list.FieldByName(QStringLiteral("AcctDesc")).SetAsString(OffsettingText(row.docIt, row.code, row.name));
    list.Post();
}

// The list with its filter off and its controls held while body runs; both
// come back also when it fails.
template <class Body>
void WithListOpen(ClientDataSet& list, Body body)
{
    EnsureOffsettingList(list);
    list.DisableControls();
    const bool filtered = list.Filtered();
    struct Restore {
        ClientDataSet& list;
        bool filtered;
        ~Restore()
        {
            if (list.State() != platform::dsBrowse)
                list.Cancel();
            list.SetFiltered(filtered);
            list.EnableControls();
        }
    } restore{list, filtered};
    list.SetFiltered(false);
    body();
}

Variant ValueOf(ClientDataSet& ds, int row, const char* field)
{
    const Field* f = ds.FindField(QLatin1String(field));
    return f ? ds.ValueAt(row, f->Index()) : Variant::Null();
}

int IntAt(ClientDataSet& ds, int row, const char* field)
{
    const Variant v = ValueOf(ds, row, field);
    return v.IsEmpty() ? 0 : v.ToInt();
}

} // namespace

// ------------------------------------------------------------------ words

bool TFinVTempletDM::CheckVoucherWordAccounts()
{
    PostChanges(cdsItem);
    const QString broken = voucherwords::BrokenRule({cdsPZZ, cdsCheckAcct, cdsItem, true},
                                                    cdsEntry.FieldByName(QStringLiteral("NumCa")).AsInteger());
    if (broken.isEmpty())
        return true;
    m_checkErrorText = broken;
    return false;
}

// ------------------------------------------------------------- offsetting

void TFinVTempletDM::RebuildOffsettingAccounts()
{
    WithListOpen(cdsOffsettingAcct, [this] {
        cdsOffsettingAcct.EmptyDataSet();
        const int lines = cdsItem.Active() ? std::min(LineCount(), cdsItem.RecordCount()) : 0;
        for (int row = 0; row < lines; ++row) {
            cdsOffsettingAcct.Append();
            WriteOffsettingRow(cdsOffsettingAcct,
                               {ValueOf(cdsItem, row, "DocIt"), ValueOf(cdsItem, row, "ItAcctID"),
                                ValueOf(cdsItem, row, "ItDesc").ToString(), ValueOf(cdsItem, row, "ItAcctCode").ToString(),
                                ValueOf(cdsItem, row, "ItAcctName").ToString()});
        }
    });
    // The lines were read in place; a cursor outside the lines goes to the
    // first one.
    const int current = cdsItem.Active() ? cdsItem.RecNo() : 0;
    if ((current < 1 || current > LineCount()) && cdsItem.Active() && !cdsItem.IsEmpty() &&
        cdsItem.State() == platform::dsBrowse)
        cdsItem.First();
}

void TFinVTempletDM::cdsItemAfterPost()
{
    if (Loading || OffsettingBusy || !cdsItem.Active())
        return;
    const Field* acct = cdsItem.FindField(QStringLiteral("ItAcctID"));
    if (!acct || acct->IsNull() || acct->AsInteger() <= 0)
        return;   // a line without an account offers nothing to offset
    WithListOpen(cdsOffsettingAcct, [this] {
        const Variant docIt = cdsItem.FieldByName(QStringLiteral("DocIt")).Value();
        if (cdsOffsettingAcct.Locate(QStringLiteral("DocIt"), docIt))
            cdsOffsettingAcct.Edit();
        else
            cdsOffsettingAcct.Append();
        WriteOffsettingRow(cdsOffsettingAcct, {cdsItem.FieldByName(QStringLiteral("ItNum")).Value(),
                                               cdsItem.FieldByName(QStringLiteral("ItAcctID")).Value(),
                                               cdsItem.FieldByName(QStringLiteral("ItDesc")).AsString(),
                                               cdsItem.FieldByName(QStringLiteral("ItAcctCode")).AsString(),
                                               cdsItem.FieldByName(QStringLiteral("ItAcctName")).AsString()});
    });
}

void TFinVTempletDM::RenumberOffsettingRefs(int deletedDocIt)
{
    if (!cdsItem.Active())
        return;
    const QScopedValueRollback<bool> busy(OffsettingBusy, true);
    const int current = cdsItem.IsEmpty() ? 0 : cdsItem.RecNo();
    PostChanges(cdsItem);
    for (int row = 0; row < cdsItem.RecordCount(); ++row) {
        const int ref = IntAt(cdsItem, row, "OffsettingDocIt");
        if (ref == 0 || ref < deletedDocIt)
            continue;
        cdsItem.SetRecNo(row + 1);
        cdsItem.Edit();
        if (ref == deletedDocIt) {
            // The offsetting line is gone.
            for (const char* field : {"OffsettingDocIt", "OffsettingAcctID", "OffsettingItDesc"})
                cdsItem.FieldByName(QLatin1String(field)).Clear();
        } else {
            // It moved up with the lines after the deleted one.
            cdsItem.FieldByName(QStringLiteral("OffsettingDocIt")).SetAsInteger(ref - 1);
        }
        cdsItem.Post();
    }
    if (current >= 1 && current <= LineCount() && current <= cdsItem.RecordCount())
        cdsItem.SetRecNo(current);
}

void TFinVTempletDM::BeforeDeleteLine()
{
    const Field* docIt = cdsItem.FindField(LineKeyField);
    DeletedDocIt = docIt && !docIt->IsNull() ? docIt->AsInteger() : 0;
    DeletedExplanation = DeletedDocIt == 1 ? cdsItem.FieldByName(QStringLiteral("ItExplanation")).AsString() : QString();
}

void TFinVTempletDM::AfterDeleteLine()
{
    {
        const QScopedValueRollback<bool> busy(OffsettingBusy, true);
        // Line 1 carries the template's explanation: the new first line
        // takes the deleted one's when it has none; no other line changes.
        if (DeletedDocIt == 1 && !DeletedExplanation.isEmpty() && LineCount() > 0) {
            const int current = cdsItem.RecNo();
            PostChanges(cdsItem);
            cdsItem.First();
            Field& explanation = cdsItem.FieldByName(QStringLiteral("ItExplanation"));
            if (explanation.AsString().isEmpty()) {
                const QScopedValueRollback<bool> handlers(FieldGuard, false);
                cdsItem.Edit();
                explanation.SetAsString(DeletedExplanation);
                cdsItem.Post();
            }
            if (current >= 1 && current <= cdsItem.RecordCount())
                cdsItem.SetRecNo(current);
        }
    }
    RenumberOffsettingRefs(DeletedDocIt);
    RebuildOffsettingAccounts();
}
