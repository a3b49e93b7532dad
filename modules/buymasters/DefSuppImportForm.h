#pragma once
// "导入供应商": suppliers from a workbook, on the partner import engine
// (TPartnerImportForm) with the supplier's side: purchase organisations
// and buyers, the payable account, no required currency.

#include "framework/common/masterdata/PartnerImportForm.h"

class TDefSuppImportForm : public TPartnerImportForm {
    Q_OBJECT
public:
    explicit TDefSuppImportForm(QWidget* parent = nullptr);
    static const TPartnerImportSide& SupplierSide();
};
