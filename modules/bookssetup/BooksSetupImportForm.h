#pragma once
// TBooksSetupImportForm ("期初导入", " 科目期初余额导入"): opening balances
// read from the first worksheet of an .xls or .xlsx workbook
// (platform/workbook) into rows of the item-opening layout
// (QX_FINGLItemBalanceInit, opened empty), checked against the master data
// and handed to the caller: the opening balance entry takes one opening
// per account, the by-item entry every row with its check items. It
// writes nothing. Headers are matched to the grid's captions trimmed and
// in upper case. "期初方向" 借/D/d → "D", 贷/C/c → "C", anything else "E".
// An account given only as "code - name" or "name(code)" in 科目名称 is
// split; amounts cross-fill home and foreign (quantities do not). The row
// check runs in the order: currency, account (code with its name or full
// name), place, warehouse, supplier, customer, employee, department,
// direction, DR1..DR8 (code within class n, its name), sales
// organisation, sales department, purchase department, item — each given
// one by code (and name where the sheet has one); the first failure is
// the row's message.
//
// In namespace bookssetup: the cash and bank plug-in has a class of this
// name too (its bank statement import), a different dialog; the namespace
// keeps the two apart in the program and in the grid layout keys.

#include "framework/common/doctools/SheetImportForm.h"

namespace bookssetup {

class TBooksSetupImportForm : public TSheetImportForm {
    Q_OBJECT
public:
    explicit TBooksSetupImportForm(QWidget* parent = nullptr);

    QString RowFault() override;
    // "导入期初": nothing without rows; every row checked, then OK.
    void Choose() override;

protected:
    void NewRowDefaults(int rowsBefore) override;
    bool StoreField(const QString& field, const platform::Variant& cell) override;
    void RowRules(int rowsBefore) override;
    void Import() override {}
    void AfterRows() override;
};

} // namespace bookssetup
