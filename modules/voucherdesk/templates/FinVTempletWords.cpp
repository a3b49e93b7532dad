// The voucher word's account rules of a template (the engine shared with
// the GL voucher, VoucherWordRules.h) and the offsetting accounts: the list
// of the template's lines a line may name as its offsetting line, kept in
// step when a line is posted, and the lines' references repaired when a line
// is deleted (the engine shared with the GL voucher, OffsettingLines.h).

#include "modules/voucherdesk/templates/FinVTempletDM.h"

#include "modules/voucherdesk/lines/OffsettingLines.h"
#include "modules/voucherdesk/lines/VoucherWordRules.h"
#include "platform/data/Field.h"

using platform::Field;

// ------------------------------------------------------------------ words

bool TFinVTempletDM::CheckVoucherWordAccounts()
{
    PostChanges(cdsItem);
    const QString broken = VoucherWordRules::BrokenRule({cdsPZZ, cdsCheckAcct, cdsItem, true},
                                                    cdsEntry.FieldByName(QStringLiteral("NumCa")).AsInteger());
    if (broken.isEmpty())
        return true;
    m_checkErrorText = broken;
    return false;
}

// ------------------------------------------------------------- offsetting

OffsettingLines::Lines TFinVTempletDM::OffsettingLines()
{
    // The template lists its counted lines; a moved reference keeps its
    // account and explanation.
    return {cdsItem, cdsOffsettingAcct, OffsettingBusy, LineCount(), {}};
}

void TFinVTempletDM::RebuildOffsettingAccounts()
{
    OffsettingLines::RebuildList(OffsettingLines());
}

void TFinVTempletDM::cdsItemAfterPost()
{
    if (Loading || OffsettingBusy || !cdsItem.Active())
        return;
    const Field* acct = cdsItem.FindField(QStringLiteral("ItAcctID"));
    if (!acct || acct->IsNull() || acct->AsInteger() <= 0)
        return;   // a line without an account offers nothing to offset
    OffsettingLines::PostLineRow(OffsettingLines());
}

void TFinVTempletDM::RenumberOffsettingRefs(int deletedDocIt)
{
    OffsettingLines::RepairReferences(OffsettingLines(), deletedDocIt);
}

void TFinVTempletDM::BeforeDeleteLine()
{
    const Field* docIt = cdsItem.FindField(LineKeyField);
    DeletedDocIt = docIt && !docIt->IsNull() ? docIt->AsInteger() : 0;
    DeletedExplanation = DeletedDocIt == 1 ? cdsItem.FieldByName(QStringLiteral("ItExplanation")).AsString() : QString();
}

void TFinVTempletDM::AfterDeleteLine()
{
    // Line 1 carries the template's explanation; no other line changes.
    OffsettingLines::CarryFirstExplanation(OffsettingLines(), DeletedDocIt, DeletedExplanation, &FieldGuard);
    RenumberOffsettingRefs(DeletedDocIt);
    RebuildOffsettingAccounts();
}
