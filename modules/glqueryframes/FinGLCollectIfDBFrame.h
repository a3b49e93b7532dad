#pragma once
// The condition strip of the account summary. The form creates it in its
// filter panel, copies its font into it, sets OnRefresh to its data load
// and calls InitFrame once. Everything a query needs is in the one-row
// condition record cdsWhere: the level range shown, the currency ("ALLCUR"
// for all currencies in the home currency), the period range
// (ResolvePeriods turns the inputs into period ids; EndDate is the end
// period's PostingTo), the posted state, the voucher words, the voucher
// number range and "不显示总分类" (NotShowRoot).
//
// The form takes one value (Conditions, GLFrameConditions.h). Its query.acctWhere
// is the summary's @AcctWhere on the voucher lines TB,
// headers TV and accounts TA, " AND " first (empty when nothing
// restricts): the posted state ("已登帐凭证" TV.DueTag = 1, "未登帐凭证"
// TV.DueTag = 0), the currency of the lines (a quoted literal, quotes
// doubled), the voucher words that are checked in edCa — exactly those:
// the choice is read item by item, never matched as text, so a word whose
// description lies inside another's is not taken with it — as their
// integer ids, and the voucher numbers: BeginNum and EndNum each count
// when above 0, one alone is both ends, and the range keeps only numbers
// that are whole numbers (framework/common/VoucherNumberRule.h: any
// other number never matches and never fails the batch); taking it posts
// the record and writes the voucher numbers into it. Its levelWhere is the
// display filter on the result's Levels; beside them the currency, the
// posted state and the words as shown, and the period inputs.
//
// Inputs: the level spins go from 1 to 10 (empty or "0" gives 2, the
// other end follows a crossing one); the period inputs are the common ones
// (GLFramePeriods.h) with spins up to 60; the voucher numbers take digits
// only. A change of currency runs the query (OnRefresh) unless the frame
// is initialising; the other inputs take effect at the next query.

#include "modules/glqueryframes/GLFrameConditions.h"
#include "modules/glqueryframes/GLFramePeriods.h"

#include <QWidget>
#include <functional>
#include <memory>

class QLineEdit;
class QSpinBox;
class TQXSpeedButton;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class CheckBox;
class CheckListEdit;
class EditStyle;
class LookupComboBox;
} // namespace platform::ui

class TFinGLCollectIfDBFrame : public QWidget {
    Q_OBJECT
public:
    explicit TFinGLCollectIfDBFrame(QWidget* parent = nullptr);
    ~TFinGLCollectIfDBFrame() override;

    // ---- datasets
    platform::ClientDataSet* cdsWhere = nullptr;     // the condition record (one row)
    platform::ClientDataSet* cdsNumCa = nullptr;     // QX_BMListNumCa: the GL voucher's words
    platform::ClientDataSet* cdsPeriods = nullptr;   // QX_FINPostingPeriods look-ups
    platform::ClientDataSet* cdsCur = nullptr;       // QX_BMListCurrency with "ALLCUR" first
    platform::ClientDataSet* cdsDocType = nullptr;   // the three posted states (fixed list)

    // ---- controls
    QLineEdit* edBeginLevels = nullptr;   // "科目级次"
    QSpinBox* sbBeginLevels = nullptr;
    QLineEdit* edEndLevels = nullptr;
    QSpinBox* sbEndLevels = nullptr;
    platform::ui::LookupComboBox* edCur = nullptr;       // CurrCode, shows CurrName ("货币")
    platform::ui::LookupComboBox* edDocType = nullptr;   // "凭证范围": 所有凭证 / 已登帐凭证 / 未登帐凭证
    platform::ui::CheckListEdit* edCa = nullptr;         // "凭证字": the words, in cdsNumCa's order
    QLineEdit* edBeginNum = nullptr;                     // "凭证号" (BeginNum), digits
    QLineEdit* edEndNum = nullptr;                       // EndNum
    platform::ui::CheckBox* ckNotShowRoot = nullptr;     // "不显示总分类" (NotShowRoot)
    // "会计期间": edBeginYear, sbBeginYear, ... (the form reads them here).
    std::unique_ptr<glqueryframes::PeriodInputs> periods;
    TQXSpeedButton* btnRefresh = nullptr;
    platform::ui::EditStyle* escWrite = nullptr;
    platform::ui::EditStyle* escRead = nullptr;

    // The form's data load, raised with true (update the grid in one go).
    std::function<void(bool)> OnRefresh;
    // Set while InitFrame runs: the change handlers do nothing.
    bool Initializing = false;

    void InitFrame();
    // Throws platform::Error with the message to show.
    void ResolvePeriods();
    // The conditions of the record and the inputs as they stand.
    glqueryframes::FrameConditions Conditions() const;

    // The NumCa ids of the checked words, in list order.
    QList<int> CheckedWords() const;

    // ---- operations of the controls (public for the form and the tests)
    // A typed level; empty or "0" gives 2, the other end follows.
    void ValidateBeginLevels();
    void ValidateEndLevels();
    // The voucher-number edits into BeginNum and EndNum.
    void TakeNumbers() const;
    void btnRefreshClick();

private:
    QString AcctWhere() const;
    void BuildControls();
    void ShowLevels();
    void TakeLevels(bool begin);
    void CurrencyChanged();

    bool m_showing = false;
};
