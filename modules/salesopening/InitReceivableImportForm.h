#pragma once
// TInitReceivableImportForm ("导入", " 以往未清应收导入"): the customer side
// of the opening balances' workbook import (documents/finance/
// InitBalanceImportForm.h). Worksheet headers: "开票日期", "客户代码",
// "客户名称", "应收帐户代码", "应收帐户名称", "货币" (a code or a name),
// "金额", "金额(本位币)" (the local total, optional), "销售部门", "销售员",
// "备注", "项目", "客户参考单号", "付款条款", "联系人", "联系电话".

#include "documents/finance/InitBalanceImportForm.h"

class TInitReceivableImportForm : public TInitBalanceImportForm {
    Q_OBJECT
public:
    explicit TInitReceivableImportForm(QWidget* parent = nullptr);

    static const InitBalanceImportSide& CustomerSide();
};
