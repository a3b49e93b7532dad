#pragma once
// TFinGLItemDetailedBForm ("辅助核算项目明细账", object type 2067, module
// F067) and its linked twin TFinGLItemSDetailedBForm ("辅助核算项目明细账 -
// 联查", F067S): the voucher lines of a period range for the values of one
// check-item type, grouped per value and account, each group headed by its
// opening ("期初余额"), closed by its subtotal ("小计"), every line with the
// group's running balance, a grand total ("合计") last.
//
// The detail object ("明细对象", edDetailType in plCK, the condition
// record's DetailType) decides the groups: "A" groups per item and account
// (item first), the book's own item type per account and item (account
// first), any other type is the statistic view: the item type becomes the
// statistic item, the detail object the item, and the picker
// (TFinGLItemEnterIfDBFrame, beside edDetailType) chooses one detail value
// or "全部". "隐藏明细列" shows one row group per collecting key instead of
// the detail rows.
//
// A load (LoadData, also the frames' and the picker's reload) runs in the
// item books' query guard (TGLItemBookForm::RunItemQuery): the order of the
// view, the picker's value and the captions into the condition record, the
// two batches (GLItemDetailedBatches::RunBatch: the result #TGLItemDetailed, read
// back through QX_FINGLItemDetailed, QX_FINGLItemSDetailed for the twin),
// then the column layout (AdjustColumns). The list's order is the view's
// order followed by the second sort (SecondSort), the order of the running
// balance, so every line shows the balance after itself.
//
// The twins differ in: captions of three controls, the query frame, the
// provider, no dimension columns in the extended band, the detail object
// fixed by the caller (edDetailType hidden, the label shows its text next
// to the picker, a level panel in place of the level chooser, no reload by
// a level edit), the access level of btnShow read from the record's
// RefDataType when the conditions arrive, "总账" back to the caller's own
// module (RefMCode), the module title from TableCaption even when empty.
//
// Linked openings: "记帐凭证" (also a double click and the shell's voucher
// action) opens the voucher of the row, "原始凭证" its source document,
// "总账" the check-item balance table F076 (a detail object other than "A")
// or the check-item general ledger F066 with the conditions of the last
// load (the twin: the caller's module).

#include "modules/bookbase/GLItemBookForm.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QSpinBox;
class TFinGLItemBalanceLevelForm;
class TFinGLItemEnterIfDBFrame;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class CheckBox;
class GridBand;
class GridColumn;
class GridStyle;
class LookupComboBox;
class MaskEdit;
} // namespace platform::ui

class TFinGLItemDetailedBForm : public TGLItemBookForm {
    Q_OBJECT
public:
    explicit TFinGLItemDetailedBForm(QWidget* parent = nullptr);
    ~TFinGLItemDetailedBForm() override;

    // ---- overrides, in slot order
    // btnShowDoc on a row with a voucher, btnShowRef on one with a source
    // document; the shell's "sbKJDoc" follows btnShowDoc.
    void UpdateState() override;
    void PrepareModule(bool& canShow) override;
    // Also "DataFind", "sbSortBy" and "sbAccessories" off.
    void UpdateShellActions() override;
    void ShowVoucher() override;
    // The query (argument: show progress); the frames' and the picker's reload.
    void LoadData(bool reload) override;
    // The display texts of the result's fields, at every open.
    void AfterLoadData() override;
    void Find() override;

    // ---- own routines (public for the tests)
    // The column layout after a load or a reset; changed: the columns have
    // already changed (the amount bands are then placed in any case).
    void AdjustColumns(bool changed);
    // The quantity columns as ckShowQty asks.
    void ApplyQtyBands();
    // The list's order after the view's: the running balance's
    // (GLItemDetailedBatches::SecondSort), so each line shows the balance after it.
    static QString SecondSort();

    // ---- handlers
    void btnShowDocClick();
    void btnShowRefClick();
    void btnShowClick();
    void edDetailTypePropertiesChange();
    void btnDetailLevelsClick();
    void ckShowQtyClick();
    // The linked twin's level panel (no reload).
    void sbDetailLevelsPropertiesEditValueChanged();
    void edDetailLevelsPropertiesValidate(platform::Variant& value, QString& errorText, bool& error);
    void sbDetailLevelsMouseMove();

    // The text edDetailType shows for the record's DetailType.
    QString DetailTypeText() const;
    // The access levels read at creation (own twin) for 2066 and 2076; the
    // linked twin's btnShow follows DrillRight (from RefDataType).
    int RightGL = 0;
    int RightBalance = 0;

    // ---- components
    TFinGLItemEnterIfDBFrame* picker = nullptr;
    TFinGLItemBalanceLevelForm* levelForm = nullptr;      // made on first use
    QLabel* Label12 = nullptr;                            // "明细对象"
    QLabel* Label1 = nullptr;                             // the white line under it
    platform::ui::LookupComboBox* edDetailType = nullptr;
    TQXSpeedButton* btnDetailLevels = nullptr;            // own twin
    QWidget* plDetailLevels = nullptr;                    // linked twin
    platform::ui::MaskEdit* edDetailLevels = nullptr;
    QSpinBox* sbDetailLevels = nullptr;
    platform::ui::CheckBox* ckGroupByRow = nullptr;       // never shown
    platform::ui::CheckBox* ckHideDetail = nullptr;
    platform::ui::CheckBox* ckShowQty = nullptr;
    platform::ui::CheckBox* ckDueTag = nullptr;
    TQXSpeedButton* btnShowDoc = nullptr;
    TQXSpeedButton* btnShowRef = nullptr;

protected:
    TFinGLItemDetailedBForm(QWidget* parent, Twin twin);
    void GridDoubleClick() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // "总账" (btnShow): see btnShowClick.
    void DrillDown() override;
    void StampConditions(platform::ClientDataSet& where) override;
    void UpdateDrillButton() override;
    void BeginModuleParams() override;
    void ConditionsLoaded() override;
    void ResetColumns() override;
    void EndModuleParams() override;

private:
    void BuildGrid();
    void BuildPanel();
    void InstallDisplayTexts();
    platform::ui::GridStyle* CellStyle(int row, const platform::ui::GridColumn* column);
    // The picker, the level button or panel and the labels for the record.
    void ArrangeDetailControls();
    // The picker switched to DetailType with the record's Detail* value.
    void FillPicker();
    void OpenDocument(const QString& module, int entry);
    QString ItemTypeText() const;
    QString BeginYearText() const;
    int RecordLevels() const;

    QHash<quint32, platform::ui::GridStyle*> m_styles;
    bool m_takingLevels = false;
};

class TFinGLItemSDetailedBForm : public TFinGLItemDetailedBForm {
    Q_OBJECT
public:
    explicit TFinGLItemSDetailedBForm(QWidget* parent = nullptr);
};
