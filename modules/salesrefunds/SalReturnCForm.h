#pragma once
// TSalReturnCForm: the entry form of the sales return (caption "销售退货",
// module SPTC, object type 8104), on the sales entry form. It owns a
// TSalReturnDM and binds every editor to it; the return toolbar takes lines
// over from the customer's source documents ("选择待退货", "复制源"), lists
// the customer's or the sales office's returns and enters lines in batches.

#include "documents/SalEntryForm.h"

class TSalReturnDM;

class TSalReturnCForm : public TSalEntryForm {
    Q_OBJECT
public:
    explicit TSalReturnCForm(QWidget* parent = nullptr);

    TSalReturnDM& DM() const;

    // The form-level header check the module's save runs first.
    bool CanSave() override;
};
