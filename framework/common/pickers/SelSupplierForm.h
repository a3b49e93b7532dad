#pragma once
// The supplier picker: one supplier of QX_DMSupplier; on OK KeyValue holds
// its SupplierID. "选择" in an empty list warns "必须选择供应商。" and stays
// open. Modes, options and the district tree: TSelPartnerForm; unlike the
// customer picker, the modes with balances show the contact columns, and
// option clicks do nothing from the moment the picker is deactivated (a
// warning or the filter dialog over it, or closing) until its next showing
// has loaded, so that a caller may set options between showings.

#include "framework/common/pickers/SelPartnerForm.h"

class TSelSupplierForm : public TSelPartnerForm {
    Q_OBJECT
public:
    explicit TSelSupplierForm(QWidget* parent = nullptr);
};
