/*
 * Supplies the bank side of the ledger collation form: a static description of titles, account
 * filter, columns and data source goes to the base constructor, and one override opens the bank
 * journal list.
 */
#include "modules/treasury/TreasuryGLCollateBForm.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"

namespace {

const cashbank::CollateKind& BankCollate()
{
    static const cashbank::CollateKind kind{
        "TreasuryGLCollateBForm", "银行存款与总账对账", "查阅", 2148, "10", "银行科目 - ",
        "WHERE IsBank = 1 AND IsStop = 0 ORDER BY AcctCode", "明细帐", "显示明细帐",
        {{"ItemCode", "项目", 100}, {"CashierValueFC", "出纳金额", 120}, {"GLValueFC", "总账金额", 120},
         {"DifferenceValueFC", "差额", 120}, {"CashierValue", "出纳本币", 120}, {"GLValue", "总账本币", 120},
         {"DifferenceValue", "差额本币", 120}, {"NullStr", " ", 40}},
        &cashbank::glcollate::BankSide};
    return kind;
}

} // namespace

TTreasuryGLCollateBForm::TTreasuryGLCollateBForm() : TLedgerCollateBForm(BankCollate()) {}

void TTreasuryGLCollateBForm::OpenJournal()
{
    QXDllExport::WaitScope wait;
    // cdsWhere travels as XML text; the journal list's SetModuleParams reads account, currency and
    // dates back from it under the same "S:W" kind.
    QXDllExport::OpenModule(QStringLiteral("FBJL"), Handle(), QStringLiteral("S:W"), QString(),
                            platform::Variant(cdsWhere->XMLData()));
}
