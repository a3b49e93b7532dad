#pragma once
// TSalQuotationCForm: the entry form of the sales quotation ("销售报价",
// module SPQC, object type 8105), a member of the sales entry frame
// (documents/sales/SalEntryForm.h). It creates its data module
// TSalQuotationDM and adds the quotation's own: the toolbar (the
// customer's and the office's quotations, batch entry by customer items,
// batch price, line commands), the expiry date in the header and the
// effective date on "后勤", its line columns (requested and shipping date,
// open quantity, serial number, target document, minimum price, hidden
// dimensions) and its required fields (the two dates after the frame's,
// expiry first). A quotation has no voucher and no payment information:
// their buttons are hidden; the line state shows as stored. A requested
// date typed in the grid raises DlvExValue.

#include "documents/sales/SalEntryForm.h"

class TSalQuotationDM;

class TSalQuotationCForm : public TSalEntryForm {
    Q_OBJECT
public:
    explicit TSalQuotationCForm(QWidget* parent = nullptr);

    TSalQuotationDM& DM() const;

    // "批入行" by the access level (full or draft), then the frame's set-up.
    void PrepareModule(bool& canShow) override;

    platform::ui::DateEdit* edValidTo = nullptr;
    platform::ui::DateEdit* edValidFrom = nullptr;

protected:
    void AddToolButtons() override;
    std::vector<LineColumn> LineColumns() const override;
    std::vector<RequiredField> RequiredFields() override;
    void BuildMemberControls() override;
    QString DateCaption() const override { return QStringLiteral("报价日期"); }

private:
    // The quotation's line fields: ItStatus as stored, ItReqDate raising
    // DlvExValue.
    void BindQuotationLines(platform::ClientDataSet& lines);
};
