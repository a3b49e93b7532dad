/*
 * Fills the cash side of the ledger collation and adds counted cash to it. CashCollate supplies
 * the fixed description that the base form is built with; the base then calls AfterCompute with
 * the date range. AfterCompute moves cdsData to a row and PutCount writes to whichever row is
 * current, so the Locate has to come first.
 */
#include "modules/till/TillCollateBForm.h"

#include "framework/QXDllExport.h"
#include "modules/cashbank/CashierListParts.h"
#include "modules/cashbank/LineFields.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"

using cashbank::FieldAmount;
using cashbank::FieldInt;
using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace {

const cashbank::CollateKind& CashCollate()
{
    static const cashbank::CollateKind kind{
        "TillCollateBForm", "现金对账", "清单", 2155, "0", "现金科目 - ",
        "WHERE IsCash = 1 AND IsStop = 0 ORDER BY AcctCode", "日记账明细", "显示日记账明细",
        {{"ItemCode", "项目", 100}, {"CashierValueFC", "出纳金额", 110}, {"GLValueFC", "总账金额", 110},
         {"DifferenceValueFC", "差额", 110}, {"CheckDate", "盘点日期", 90}, {"CheckValueFC", "盘点金额", 110},
         {"CashierValue", "出纳本币", 110}, {"GLValue", "总账本币", 110}, {"DifferenceValue", "差额本币", 110}},
        &cashbank::glcollate::CashSide,
        true};
    return kind;
}

} // namespace

TTillCollateBForm::TTillCollateBForm() : TLedgerCollateBForm(CashCollate()) {}

void TTillCollateBForm::PutCount(const QDate& day)
{
    ClientDataSet q;
    q.SetRemoteServer(QXDllExport::ShellConnection);
    q.SetProviderName(QStringLiteral("QX_FINDocCashCheck"));
    // The currency and date go in through one two-argument arg call, so a percent sign inside the
    // currency text cannot be taken for the date's placeholder.
    q.SetCommandText(QStringLiteral("TOP 1 WHERE CheckAcctID = %1 AND DocCur = %2 AND CheckDate = %3 ORDER BY CheckDate DESC")
                         .arg(FieldInt(*cdsCur, "AcctID"))
                         .arg(cashbank::QuotedText(edItCur->EditValue().ToString()), cashbank::IsoDateText(day)));
    q.Open();
    // Without a sheet for that day the row is left before Edit, so its count columns stay as they
    // were.
    if (q.IsEmpty())
        return;
    const platform::Decimal value = FieldAmount(q, "DocValue");
    cdsData->Edit();
    for (const char* name : {"CheckDate", "CheckValue", "CheckValueFC"})
        if (Field* f = cdsData->FindField(QLatin1String(name)))
            f->SetReadOnly(false);
    cdsData->FieldByName(QStringLiteral("CheckDate")).SetValue(q.FieldByName(QStringLiteral("CheckDate")).Value());
    // A zero count becomes NULL while CheckDate is still filled, which distinguishes it from a day
    // without a sheet.
    for (const char* name : {"CheckValue", "CheckValueFC"})
        cdsData->FieldByName(QLatin1String(name)).SetValue(value.IsZero() ? Variant::Null() : value.ToVariant());
    cdsData->Post();
}

// For 1 to 31 May, row 01 gets the sheet of 30 April and row 04 that of 31 May.
void TTillCollateBForm::AfterCompute(const QDate& begin, const QDate& end)
{
    // The count sheets of the day before the range and of its last day.
    if (cdsData->Locate(QStringLiteral("ItemCode"), Variant(QStringLiteral("01"))))
        PutCount(begin.addDays(-1));
    if (cdsData->Locate(QStringLiteral("ItemCode"), Variant(QStringLiteral("04"))))
        PutCount(end);
    // Folds the edits into the base data, so the added counts do not remain as pending changes.
    cdsData->MergeChangeLog();
}

void TTillCollateBForm::OpenJournal()
{
    cashbank::OpenConditionList(QStringLiteral("FCJL"), Handle(), cdsWhere->XMLData());
}
