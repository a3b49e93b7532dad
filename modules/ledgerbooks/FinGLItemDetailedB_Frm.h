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
// A load (LoadData, also the frames' reload) resolves the periods, sets the
// order of the view, copies the picker's value and the captions into the
// condition record, runs the two batches (glitemdetailed::RunBatch: the
// result #TGLItemDetailed, read back through QX_FINGLItemDetailed, or
// QX_FINGLItemSDetailed for the twin) and lays out the columns
// (AdjustColumns). The framework's order is OrderBy followed by the second
// sort "PeriodID, DocDate, DocSNum, DocIndex, DocEntry, DocIt", the order of
// the running balance, so every line shows the balance after itself.
//
// The twins differ (Twin) in: captions of three controls, the query frame
// (TFinGLItemSBalanceIfDBFrame), the provider, no dimension columns in the
// extended band, the detail object fixed by the caller (edDetailType
// hidden, the label shows its text next to the picker, a level panel in
// place of the level chooser), the access level read from the record's
// RefDataType when the conditions arrive, "总账" back to the caller's own
// module (RefMCode) and a print of its own.
//
// Linked openings: "记帐凭证" (a double click, the shell's voucher action)
// opens the voucher of the row, "原始凭证" its source document, "总账" the
// check-item balance table F076 (a detail object other than "A") or the
// check-item general ledger F066 with the conditions of the last load.

#include "modules/bookbase/GLBookForm.h"

#include <QHash>
#include <QList>
#include <QString>

class QLabel;
class QSpinBox;
class TFinGLItemBalanceIfDBFrame;
class TFinGLItemBalanceLevelForm;
class TFinGLItemEnterIfDBFrame;
class TFinGLItemSBalanceIfDBFrame;
class TQXSpeedButton;

namespace glframes {
class ItemConditionFrame;
}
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

class TFinGLItemDetailedBForm : public TGLBookForm {
    Q_OBJECT
public:
    enum class Twin { Own, Linked };
    // The three views of the detail object.
    enum class View { Account, Same, Statistic };

    explicit TFinGLItemDetailedBForm(QWidget* parent = nullptr);
    ~TFinGLItemDetailedBForm() override;

    // ---- overrides, in slot order
    // btnShowDoc on a row with a voucher, btnShowRef on one with a source
    // document; the shell's "sbKJDoc" follows btnShowDoc.
    void UpdateState() override;
    // A condition packet (mode, caption (unused), the record's XML): see the
    // condition packet rule in the source.
    void SetModuleParams(const QString& kind, const QString& name, const platform::Variant& value) override;
    void PrepareModule(bool& canShow) override;
    void UpdateShellActions() override;
    void ShowVoucher() override;
    void Print() override;
    void PrintPreview() override;
    // The query (argument: show progress). Also the OnReload of both frames.
    void LoadData(bool reload) override;
    void Setup() override;
    void Find() override;

    // ---- own routines (public for the tests)
    // The column layout after a load or a reset; changed: the columns have
    // already changed (the band placement then runs in any case).
    void AdjustColumns(bool changed);
    // The quantity columns after ckShowQty.
    void ApplyQtyBands();
    View CurrentView() const;

    // ---- handlers
    void btnShowDocClick();
    void btnShowRefClick();
    void btnShowClick();
    void edDetailTypePropertiesChange();
    void btnDetailLevelsClick();
    void ckDueTagClick();
    void ckShowQtyClick();
    // The linked twin's level panel.
    void sbDetailLevelsPropertiesEditValueChanged();
    void edDetailLevelsPropertiesValidate(platform::Variant& value, QString& errorText, bool& error);
    void sbDetailLevelsMouseMove();

    // ---- state
    Twin Kind() const { return m_twin; }
    // Set from creation to the end of the first load and during every load.
    bool Busy() const { return m_busy; }
    // The access levels read at creation (own twin) for 2066 and 2076, or
    // the caller's level read from RefDataType (linked twin, in drillRight).
    int rightGL = 0;
    int rightBalance = 0;
    int drillRight = 0;
    // The text edDetailType shows for the record's DetailType.
    QString DetailTypeText() const;

    // ---- components
    glframes::ItemConditionFrame* QueryFrame = nullptr;   // own or linked twin's frame
    TFinGLItemBalanceIfDBFrame* ownFrame = nullptr;
    TFinGLItemSBalanceIfDBFrame* linkedFrame = nullptr;
    TFinGLItemEnterIfDBFrame* picker = nullptr;
    TFinGLItemBalanceLevelForm* levelForm = nullptr;      // made on first use
    platform::ClientDataSet* cdsDetailType = nullptr;     // the frame's detail types
    platform::ClientDataSet* cdsPublic = nullptr;         // period look-ups
    QLabel* Label12 = nullptr;                            // "明细对象"
    QLabel* Label1 = nullptr;                             // the white line under it
    platform::ui::LookupComboBox* edDetailType = nullptr;
    TQXSpeedButton* btnDetailLevels = nullptr;
    QWidget* plDetailLevels = nullptr;                    // linked twin
    platform::ui::MaskEdit* edDetailLevels = nullptr;
    QSpinBox* sbDetailLevels = nullptr;
    platform::ui::CheckBox* ckGroupByRow = nullptr;
    platform::ui::CheckBox* ckHideDetail = nullptr;
    platform::ui::CheckBox* ckShowQty = nullptr;
    platform::ui::CheckBox* ckDueTag = nullptr;
    TQXSpeedButton* btnShowDoc = nullptr;
    TQXSpeedButton* btnShowRef = nullptr;
    TQXSpeedButton* btnShow = nullptr;

    platform::ui::GridColumn* Column(const QString& fieldName) const;
    platform::ui::GridBand* Band(int number) const;   // by its number 0..11, whatever its place

    // The order of the view ("ORDER BY IndexNo, …") and the second sort.
    static QString SecondSort();

protected:
    TFinGLItemDetailedBForm(QWidget* parent, Twin twin);
    void GridDoubleClick() override;

private:
    void BuildGrid();
    void BuildPanel();
    void BindOptions();
    void InstallDisplayTexts();
    platform::ui::GridStyle* CellStyle(int row, const platform::ui::GridColumn* column);
    void SetColumnsVisible(const QStringList& fields, bool visible);
    void PlaceAmountColumns(bool split, const QString& caption);
    void RelayoutGrid();
    // The picker, the level button or panel and the labels after a change
    // of the detail object or new conditions.
    void ArrangeDetailControls();
    void FillPicker();
    void SetShowEnabled();
    void ResetResult();
    void OpenDocument(const QString& module, int entry);
    QString ItemTypeText() const;
    QString BeginYearText() const;

    Twin m_twin = Twin::Own;
    bool m_busy = true;
    QHash<QString, platform::ui::GridColumn*> m_columns;
    QList<platform::ui::GridBand*> m_bands;
    QHash<quint32, platform::ui::GridStyle*> m_styles;
    bool m_gridFocused = false;
};

class TFinGLItemSDetailedBForm : public TFinGLItemDetailedBForm {
    Q_OBJECT
public:
    explicit TFinGLItemSDetailedBForm(QWidget* parent = nullptr);
};
