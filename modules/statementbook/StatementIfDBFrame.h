#pragma once
// The query frame of the four statements: the template, the accounting
// year and its period range, "包含未登帐凭证" (unposted vouchers count) and
// "项目名称显示为外文" (foreign names), turned into the one-row condition
// record cdsWhere the computation reads and printing receives. One body;
// the four classes below name what differs (StatementBatches::Info and
// FrameRules): the label, the template type, the balance sheet's begin
// period always 1 and kept before the GL start, the others' begin moved to
// the GL start and their default the quarter's first period, CurrName on
// the balance sheet's record only.
//
// - InitFrame: the template list ("WHERE TempType = n", the first template
//   chosen), the defaults from the ledger's current period
//   (GLNowPostingFrom of CDS_SysInitInfo), the condition record. Nothing
//   asks for a computation while it runs (Initializing).
// - Inputs: one year (the end year follows it, hidden); a blank or 0 year
//   is the session date's year, a blank or 0 begin period 1, a blank or 0
//   end period the begin period; a begin above the end raises the end, an
//   end below the begin lowers the begin (glqueryframes::PeriodInputs).
// - ResolvePeriods: the begin period (none: "输入开始会计期间无效。", the
//   year takes the focus), the end period (none: "输入结束会计期间无效。"),
//   the record's period fields (BeginDate the begin period's first day,
//   EndDate the end period's last day), the year's first period and, with
//   a "P" column, the periods of the year before; the template list on the
//   chosen template, cdsDefValuesCol loaded from its value-column packet.
// - OnRefresh: the refresh button always; the template choice, ckDueTag
//   and ckEn unless initialising. Year and periods wait for the button.
// - LayoutText: the layout batch of the chosen template (StatementBatches).

#include "ledger/StatementBatches.h"
#include "modules/glqueryframes/GLFramePeriods.h"

#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class TQXSpeedButton;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class CheckBox;
class EditStyle;
class LookupComboBox;
} // namespace platform::ui

class TStatementIfDBFrame : public QWidget {
    Q_OBJECT
public:
    TStatementIfDBFrame(StatementBatches::Kind kind, QWidget* parent = nullptr);
    ~TStatementIfDBFrame() override;

    StatementBatches::Kind Kind() const { return m_kind; }
    bool BalanceSheet() const { return m_kind == StatementBatches::Kind::BalanceSheet; }

    void InitFrame();
    void ResolvePeriods();
    // The layout batch of the template cdsTemp stands on.
    QString LayoutText() const;
    // Reopens the template list with its command text, keeping the choice
    // when it is still there (else the first template).
    void ReloadTemplates();

    // The chosen template's id (0: none).
    int TemplateID() const;
    QString TemplateText() const;
    bool ForeignNames() const;

    // ---- datasets
    platform::ClientDataSet* cdsTemp = nullptr;         // QX_StatementBookTemplet of the kind
    platform::ClientDataSet* cdsPeriods = nullptr;      // QX_FINPostingPeriods look-ups
    platform::ClientDataSet* cdsDefValuesCol = nullptr; // the template's value columns
    platform::ClientDataSet* cdsWhere = nullptr;        // the condition record

    // ---- controls
    QLabel* lbType = nullptr;
    platform::ui::LookupComboBox* edTempDesc = nullptr;
    TQXSpeedButton* btnTaxFile = nullptr;               // "导出网上报税文件" (the form handles it)
    platform::ui::CheckBox* ckEn = nullptr;             // "项目名称显示为外文"
    platform::ui::CheckBox* ckDueTag = nullptr;         // "包含未登帐凭证" (DueTag)
    std::unique_ptr<glqueryframes::PeriodInputs> periods;
    TQXSpeedButton* btnRefresh = nullptr;
    platform::ui::EditStyle* escWrite = nullptr;
    platform::ui::EditStyle* escRead = nullptr;

    // ---- resolved values (0 when not found)
    int YearFirstPeriodID = 0;
    int PriorFirstPeriodID = 0;
    int PriorBeginPeriodID = 0;
    int PriorEndPeriodID = 0;
    int GLStartYear = 0;   // the year of the GL start period

    bool Initializing = false;
    std::function<void(bool)> OnRefresh;

private:
    void BuildControls();
    void SetDefaults();
    void CreateRecord();
    void YearChanged();
    void RequestRefresh();
    void LoadValueColumns();

    StatementBatches::Kind m_kind;
};

// The four frames: one body, their kind.
class TFinGLBalanceSheetIfDBFrame : public TStatementIfDBFrame {
public:
    explicit TFinGLBalanceSheetIfDBFrame(QWidget* parent = nullptr)
        : TStatementIfDBFrame(StatementBatches::Kind::BalanceSheet, parent)
    {
    }
};
class TFinGLProfitLossIfDBFrame : public TStatementIfDBFrame {
public:
    explicit TFinGLProfitLossIfDBFrame(QWidget* parent = nullptr)
        : TStatementIfDBFrame(StatementBatches::Kind::ProfitLoss, parent)
    {
    }
};
class TFinGLProfitdDistributeIfDBFrame : public TStatementIfDBFrame {
public:
    explicit TFinGLProfitdDistributeIfDBFrame(QWidget* parent = nullptr)
        : TStatementIfDBFrame(StatementBatches::Kind::ProfitDistribute, parent)
    {
    }
};
class TStatementBookOtherIfDBFrame : public TStatementIfDBFrame {
public:
    explicit TStatementBookOtherIfDBFrame(QWidget* parent = nullptr)
        : TStatementIfDBFrame(StatementBatches::Kind::Other, parent)
    {
    }
};
