#pragma once
// TInitPayableImportForm ("导入", " 以往未清应付导入"): the supplier side of
// the opening balances' workbook import (documents/finance/
// InitBalanceImportForm.h). Worksheet headers: "开票日期", "供应商代码",
// "供应商名称", "应付帐户代码", "应付帐户名称", "货币" (a code or a name),
// "金额", "金额(本位币)" (the local total, optional), "采购部门", "采购员",
// "备注", "付款条款", "联系人", "联系电话", "项目", "供应商参考单号".

#include "documents/finance/InitBalanceImportForm.h"

class TInitPayableImportForm : public TInitBalanceImportForm {
    Q_OBJECT
public:
    explicit TInitPayableImportForm(QWidget* parent = nullptr);

    static const InitBalanceImportSide& SupplierSide();
};
