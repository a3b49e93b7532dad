#pragma once
// TDefSupplierMForm ("供应商主文件"): the supplier record dialog, the
// partner record engine (framework/common TPartnerRecordForm) on the
// supplier's side: the supplier row (QX_DMSupplier), its contacts
// (QX_DMSuppLinkMan), addresses (QX_DMSuppAddress) and attachments of
// object type 1310. The supplier's own: the payables account is required,
// the id, code and detail ids are taken inside the save's transaction
// and AccesCount follows the attachment rows. The supplier list keeps one
// and shows it for -1 (new) or the focused supplier.

#include "framework/common/masterdata/PartnerRecordForm.h"

class TDefSupplierMForm : public TPartnerRecordForm {
    Q_OBJECT
public:
    explicit TDefSupplierMForm(QWidget* parent = nullptr);
    int& EditSupplierID = PartnerToShow;
};
