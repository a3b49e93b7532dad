#pragma once
// TFinGLCashFlowListBForm ("现金流量查询", sub-title "清单", object type
// 2084): the cash-flow split lines of vouchers for a range of periods with
// their voucher line, grouped by voucher (QX_FinGLCashFlowList). The
// condition (BuildWhere): the periods; a currency other than "ALLCUR"
// matches the split line's own currency, or the voucher line's when the
// split line has none; posted vouchers only without "包含未登帐凭证"; the
// account range on the split line's own voucher line ("按分录查询") or on
// any line of the voucher. After the read the rows of one voucher show the
// voucher's fields once and each voucher line's texts and amounts once (so
// the footer sums count each line once); vouchers alternate in two shades
// (AcctDC "1"/"2"). "查阅记帐" and a double-click open the voucher, "原始凭证"
// its source document, "修改" the voucher for editing (neither posted nor
// checked, and a full or draft right on vouchers, 2101).

#include "modules/bookbase/GLBookForm.h"

class TFinGLCashFlowListIfDBFrame;
class TQXSpeedButton;

namespace platform::ui {
class GridColumn;
class GridStyle;
} // namespace platform::ui

class TFinGLCashFlowListBForm : public TGLBookForm {
    Q_OBJECT
public:
    explicit TFinGLCashFlowListBForm(QWidget* parent = nullptr);
    ~TFinGLCashFlowListBForm() override;

    void UpdateState() override;
    void PrepareModule(bool& canShow) override;
    void UpdateShellActions() override;
    void AfterLoadData() override;
    void LoadData(bool reload) override;

    QString BuildWhere() const;
    platform::ui::GridColumn* Column(const QString& field) const;

    void btnShowDocClick();
    void btnRefDocClick();
    void btnEditClick();

    TFinGLCashFlowListIfDBFrame* QueryFrame = nullptr;
    TQXSpeedButton* btnShowDoc = nullptr;
    TQXSpeedButton* btnRefDoc = nullptr;
    TQXSpeedButton* btnEdit = nullptr;

protected:
    void GridDoubleClick() override;

private:
    void BuildColumns();
    void Group();
    void OpenRow(const char* typeField, const char* entryField, const QString& mode);
    bool m_editAllowed = false;
    QHash<QString, platform::ui::GridColumn*> m_columns;
    platform::ui::GridStyle* m_bandOne = nullptr;
    platform::ui::GridStyle* m_bandTwo = nullptr;
};
