#pragma once
// TSalPreBillingCForm: the entry form of the pre-billing document ("预留账单",
// module SPPC, object type 8108), a reduced member of the sales entry frame
// (documents/sales/SalEntryForm.h) on its data module TSalPreBillingDM. Its
// own: the toolbar ("选择待开票", the customer's, the organisation's and the
// office's pre-billing documents; no row buttons), the sales organisation
// always shown, no summary page, the rounding editable only while the
// document's RoundBit is set, the read-only follow-up quantities of the
// lines, typed item numbers and property values taken as they are, and the
// pre-billing document's required fields (the value and tax dates and the
// payment method; no payment term).

#include "documents/sales/SalEntryForm.h"

class TSalPreBillingDM;

class TSalPreBillingCForm : public TSalEntryForm {
    Q_OBJECT
public:
    explicit TSalPreBillingCForm(QWidget* parent = nullptr);
    ~TSalPreBillingCForm() override;

    TSalPreBillingDM& DM() const;

    // btnImport only in full edit mode with full or draft access; the
    // rounding writable only while RoundBit is set in full edit mode.
    void UpdateState() override;
    // The module's object type 8108, then the frame's set-up.
    void PrepareModule(bool& canShow) override;

    // "选择待开票": a customer first ("请选择客户！"), then the copy from
    // orders.
    void ImportOrders();
    // "事业部账单": a sales organisation first ("需要选择销售事业部！"), then
    // the finder on the organisation's documents.
    void ListForOrganisation();

    TQXSpeedButton* btnImport = nullptr;
    TQXSpeedButton* sbListForDoc = nullptr;

protected:
    void AddToolButtons() override;
    std::vector<LineColumn> LineColumns() const override;
    std::vector<RequiredField> RequiredFields() override;
    void SideRows(SidePlace place, QWidget* panel, QHBoxLayout* strip) override;
    void BuildMemberControls() override;
    // The customer's item number and the property values are taken as
    // typed (no look-up, no check); the line state shows its code.
    void BindMemberLines(platform::ClientDataSet& lines) override;
};
