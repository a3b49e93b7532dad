#pragma once
// "导入客户": customers from a workbook, on the partner import engine
// (TPartnerImportForm) with the customer's side.

#include "framework/common/masterdata/PartnerImportForm.h"

class TDefCustImportForm : public TPartnerImportForm {
    Q_OBJECT
public:
    explicit TDefCustImportForm(QWidget* parent = nullptr);
    static const TPartnerImportSide& CustomerSide();
};
