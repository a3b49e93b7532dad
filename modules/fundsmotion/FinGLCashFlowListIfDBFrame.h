#pragma once
// TFinGLCashFlowListIfDBFrame: the condition frame of the cash-flow query
// (2084) on the account-range base of the GL frames: begin and end year and
// period (1 to 60), the account range with its popup, the currency ("ALLCUR"
// first; "必须选择货币！" when none), "包含未登帐凭证" and "按分录查询", and
// "刷新数据". The condition record holds the query's fields with their
// defaults (DataType 1001, levels 2 to 10, DueTag and Frozen on, the local
// currency). ResolvePeriods writes the period ids, codes and dates
// (BeginDate the begin period's first day, EndDate the end period's last
// day); GetAcctWhere gives the account range over a level-code column.

#include "modules/glqueryframes/GLAccountRangeFrame.h"
#include "modules/glqueryframes/GLFramePeriods.h"

#include <functional>
#include <memory>

class QCheckBox;
class TQXSpeedButton;

class TFinGLCashFlowListIfDBFrame : public TGLAccountRangeFrame {
    Q_OBJECT
public:
    explicit TFinGLCashFlowListIfDBFrame(QWidget* parent = nullptr);
    ~TFinGLCashFlowListIfDBFrame() override;

    void InitFrame();
    // False, after focusing the box and "必须选择货币！", when no currency is chosen.
    bool CheckCurrency();
    // The periods of the inputs into the record; throws "输入开始会计期间无效。"
    // or "输入结束会计期间无效。".
    void ResolvePeriods();
    // column: "AcctLevelCode" (per line) or "TA.LevelCode" (any line of the
    // voucher). Begin and end the same: that account and its sub-accounts;
    // both: from the begin code to the end code and every sub-account of
    // the end account, "code ≥ begin AND (code ≤ end OR code LIKE end%)"
    // (the same rows under any collation); one: it and its sub-accounts;
    // none: empty. Codes as quoted literals.
    QString GetAcctWhere(const QString& column) const;

    std::unique_ptr<glqueryframes::PeriodInputs> periods;
    QCheckBox* ckDueTag = nullptr;
    QCheckBox* ckForItemFind = nullptr;
    TQXSpeedButton* btnRefresh = nullptr;
    // The list's load.
    std::function<void()> OnRefresh;

protected:
    void RangeCompleted() override;

private:
    void Refresh();
};
