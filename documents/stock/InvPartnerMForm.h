#pragma once
// TInvPartnerMForm: the entry form of the stock bills of a partner, one
// engine for the issues to a customer and to a supplier and the receipts
// from a supplier and from a customer, told apart by their PartnerStockKind.
// It owns the module of its kind (TInvPartnerDM) and shows its bill: the
// partner (code with its picker, name), reference number and remark on the
// left; plant, warehouse, keeper, date, numbering and the line display
// mode on the right; the tabs "内容" and "汇总".
//
// "选择待出仓"/"选择待入仓" picks the partner's waiting source lines,
// "复制源" copies the lines of a non-draft source document; both need a
// partner, a plant and a warehouse first.

#include "documents/stock/PartnerStockKind.h"
#include "documents/stock/StockBillForm.h"

class TInvPartnerDM;
class QLineEdit;

class TInvPartnerMForm : public TStockBillForm {
    Q_OBJECT
public:
    TInvPartnerMForm(const PartnerStockKind& kind, QWidget* parent);

    TInvPartnerDM& DM() const;
    const PartnerStockKind& Kind() const { return m_kind; }

    // In this order: plant, partner, warehouse, number, date, lines; a
    // failure focuses the editor and shows its information.
    bool ValidateInput() override;
    void PrepareModule(bool& canShow) override;
    // The source buttons follow the form's edit mode (3 only).
    void UpdateState() override;

    // ---- reactions, public for the toolbar and the tests
    // "选择待出仓" (copy false) and "复制源" (copy true).
    void SelectSources(bool copyMode);
    // "客户出仓"/"供应商出仓": the bills of the shown partner.
    void ListForPartner();
    // The partner code's button: the partner picker.
    void PickPartner();

    // ---- controls
    TQXSpeedButton* sbListForWH = nullptr;
    TQXSpeedButton* sbListForDept = nullptr;
    TQXSpeedButton* btnSelDlvPart = nullptr;
    TQXSpeedButton* btnCopy = nullptr;
    TQXSpeedButton* btPartnerDoc = nullptr;
    platform::ui::TextEdit* edPartnerCode = nullptr;
    TQXSpeedButton* btnPartnerCode = nullptr;
    platform::ui::TextEdit* edSourceName = nullptr;
    platform::ui::TextEdit* edPONum = nullptr;
    platform::ui::TextEdit* edRemark = nullptr;

protected:
    bool ReadOnlyColumn(const QString& field) const override;
    bool HiddenColumn(const QString& field) const override;
    bool ButtonColumn(const QString& field) const override;
    void LineButtonClicked(const QString& field) override;
    bool FocusEmptyHeader() override;

private:
    void BuildHeader(class QVBoxLayout* layout);
    // The typed partner code goes through the module's code rule.
    void PartnerCodeTyped();
    // Shows ItStatus as its word.
    void HookStatusText();
    const PartnerStockKind& m_kind;
};
