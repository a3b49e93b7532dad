#pragma once
// The account-set parameter wizard: company data, base currency, chart
// template, accounting periods, the start periods of the general ledger,
// the cashier and the business modules, the finance and cashier switches,
// the sales, purchase and item defaults and the display and calculation
// precision. The pages edit their rows in place; nothing reaches the server
// before OK ("确认"), which validates everything, asks its confirmations
// and writes every row in one server transaction:
//
//   - before anything is written the system row is read again, and a set
//     that another session configured since the wizard opened is refused
//     whole ("账套参数已被其他用户配置…");
//   - the system row is applied first: its update compares the stored
//     GLStartPeriodID (UpdateMode 1), so a second wizard waiting on the
//     first fails there and writes nothing;
//   - then the chart (rebuilt from the chosen template, or the user's
//     account types for "A05000") and the other rows: currencies, periods,
//     address, display, item, item accounts, purchase, sales, numbering,
//     object types. Any failure rolls everything back; the wizard stays
//     open with its edits for another OK.
//
// On the first configuration the periods are renumbered 1, 2, 3 … in year
// and number order (the start periods follow their rows) and stored in
// place of the set's old table. A user without a writing right on object
// type 1006 (full or draft) sees everything read-only and OK saves nothing.
//
// Use (the console and the control-centre pages):
//   std::unique_ptr<TStartGLForm> f(TQXCustomForm::Create<TStartGLForm>(owner));
//   if (f->exec() == QDialog::Accepted && f->ReloginNeeded) ... log in again
// The dialogs it opens run through SetupCommands::RunDialog when set.
//
// Widget names: "pcMain" (pages "概览", "会计期间", "财务", "出纳", "销售",
// "采购", "存货", "计算与显示"), "edUseOrg", "edSysCur", "edCurrName",
// "cbAcctTemp", "btnShowTemp" ("科目查阅"), "btnDefType" ("指定科目类别"),
// "btnSetPeriods", "btnGLStart", "btnInvStart", "btnCashierStart",
// "ckFin<n>" (finance switch n), "edPZNumCaLen", "btnOK", "btnCancel".

#include "framework/QXDialogForms.h"
#include "platform/data/DataPacket.h"

#include <QHash>
#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class TSelPeriodsForm;
class TSelAccountingForm;

namespace platform::ui {
class CheckBox;
class CustomEdit;
class GridView;
class LookupComboBox;
class TextEdit;
} // namespace platform::ui

class TStartGLForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TStartGLForm(QWidget* parent = nullptr);
    ~TStartGLForm() override;

    // True after OK: the client must log in again.
    bool ReloginNeeded = false;

    // ---- the rows (client datasets on the shell's connection)
    platform::ClientDataSet* cdsSys = nullptr;        // QX_SysInitInfo
    platform::ClientDataSet* cdsShow = nullptr;       // QX_InitShowValue
    platform::ClientDataSet* cdsAddress = nullptr;    // QX_DMAddress
    platform::ClientDataSet* cdsPeriod = nullptr;     // QX_FINPostingPeriods
    platform::ClientDataSet* cdsCurrency = nullptr;   // QX_DMCurrency
    platform::ClientDataSet* cdsSal = nullptr;        // QX_InitSalValue
    platform::ClientDataSet* cdsPur = nullptr;        // QX_InitPurValue
    platform::ClientDataSet* cdsPart = nullptr;       // QX_InitPartValue
    platform::ClientDataSet* cdsPartAcct = nullptr;   // QX_BMListPartAcctConfig
    platform::ClientDataSet* cdsDocNum = nullptr;     // QX_DMDocNum
    platform::ClientDataSet* cdsObjType = nullptr;    // QX_DMObjType
    platform::ClientDataSet* cdsTemplates = nullptr;  // SYS_SMAcctTemp
    platform::ClientDataSet* cdsCheckClass = nullptr; // QX_FINBaseACheckClass + "自定义"
    platform::ClientDataSet* cdsCustom = nullptr;     // the item custom-field packet
    // The six option packets: ComOption, FinOption, PurOption, SalOption,
    // InvOption, MftOption.
    std::array<platform::ClientDataSet*, 6> cdsOptions{};
    static const std::array<const char*, 6>& OptionFields();

    // ---- state read at opening
    bool BrowseMode() const { return m_browse; }
    // The base currency, the template and the general-ledger start are
    // still open (the stored GLStartPeriodID is 0).
    bool TemplateEditable() const { return m_templateEditable; }
    bool ShowTemplateVisible() const;   // "科目查阅"
    bool DefineTypesVisible() const;    // "指定科目类别"
    QTabWidget* Pages() const { return m_pages; }

    // Opens every row (the wizard's opening steps); run at the first
    // showing, callable again.
    void Load();

    // ---- the pages' commands
    // The template selector changed (only while it is editable).
    void TemplateChanged();
    void ShowTemplate();          // "科目查阅"
    void DefineAccountTypes();    // "指定科目类别"
    std::optional<platform::DataPacket> AccountTypes;
    void SetPeriods();            // "设置会计期间"
    void ShowYear(int year);      // the year tree
    void PickGLStart();
    void PickBusinessStart();
    void PickCashierStart();
    // A finance or cashier switch's check box (nullptr for a hidden one).
    QCheckBox* FinanceBox(int position) const { return m_financeBoxes.value(position); }
    // The sales/purchase default accounts, by field stem ("DealAcct" of the
    // sales row, "RevenueAcct", "DealAcct" of the purchase row, "PayAcct"):
    // a typed code (empty clears; an unknown code raises "输入科目代码无效。").
    void SetDefaultAccount(bool sales, const QString& stem, const QString& code);
    void PickDefaultAccount(bool sales, const QString& stem);
    // The three item counts: 0 item properties, 1 input properties,
    // 2 quantity factors. A value below the stored one raises its message.
    void SetItemCount(int which, int count);
    void OpenPropValues(int propType);   // "存货属性值维护" (1) / "输入属性值维护" (0)

    // OK: validates, asks, saves; true when saved (the form then closes
    // with OK). A refusal shows its message and keeps the wizard open.
    bool Finish();

protected:
    void showEvent(QShowEvent* event) override;
    // Inside the finish's transaction, after the stored row was read again
    // and before anything is written.
    virtual void StoredRowChecked() {}

private:
    void BuildLists();
    void BuildPages();
    QWidget* OverviewPage();
    QWidget* PeriodPage();
    QWidget* FinancePage();
    QWidget* CashierPage();
    QWidget* TradePage(bool sales);
    QWidget* ItemPage();
    QWidget* DisplayPage();
    void ApplyLocks();
    void Lock(platform::ui::CustomEdit* edit, bool readOnly);
    void ApplyBrowseMode();
    void LayoutItemPanels();
    void BuildYearTree();
    bool PickPeriod(const QString& filter, int& id, QString& name);
    int RunSubDialog(QDialog& dialog);
    void Refuse(const QString& text, int page = -1, QWidget* focus = nullptr);
    void Renumber();
    void RebuildFormats();
    void PrepareCurrencies();
    void SaveInTransaction();
    void ReplacePeriods();
    void RefreshShell();
    QString CurrentTemplate() const;
    bool PeriodExists(int id) const;
    // The names of the start and current periods read from the period
    // table where the row holds an id without its name (the year-end close
    // and the demo tool move the ids on); written with the wizard's save.
    void FillPeriodNames();

    QTabWidget* m_pages = nullptr;
    QLabel* m_notice = nullptr;
    QLabel* m_periodTip = nullptr;
    platform::ui::TextEdit* m_useOrg = nullptr;
    platform::ui::TextEdit* m_sysCur = nullptr;
    platform::ui::TextEdit* m_currName = nullptr;
    platform::ui::LookupComboBox* m_template = nullptr;
    platform::ui::LookupComboBox* m_costCase = nullptr;
    platform::ui::CheckBox* m_stopAutoPost = nullptr;
    platform::ui::TextEdit* m_pzLen = nullptr;
    QPushButton* m_showTemp = nullptr;
    QPushButton* m_defType = nullptr;
    QPushButton* m_setPeriods = nullptr;
    QPushButton* m_glStart = nullptr;
    QPushButton* m_invStart = nullptr;
    QPushButton* m_cashierStart = nullptr;
    QPushButton* m_ok = nullptr;
    QTreeWidget* m_years = nullptr;
    platform::ui::GridView* m_periodView = nullptr;
    platform::ui::CheckBox* m_showCode = nullptr;
    platform::ui::CheckBox* m_showSymbol = nullptr;
    QHash<int, QCheckBox*> m_financeBoxes;
    QList<QWidget*> m_itemPanels[3];
    QList<platform::ui::CustomEdit*> m_countEdits;
    QList<platform::ui::CustomEdit*> m_fixedReadOnly;
    QPushButton* m_partPropValues = nullptr;
    QPushButton* m_inputPropValues = nullptr;
    QList<platform::ClientDataSet*> m_lists;
    TSelPeriodsForm* m_periodPicker = nullptr;
    TSelAccountingForm* m_accountPicker = nullptr;

    bool m_loading = false;
    bool m_loaded = false;
    bool m_browse = false;
    bool m_startedAtOpening = false;
    bool m_templateEditable = false;
    bool m_optionsAtOpening = false;
    bool m_sysRowAtOpening = false;
    bool m_showTypes = false;
    bool m_startNow = false;
    int m_glStartAtOpening = 0;
    int m_cashierStartAtOpening = 0;
    int m_invStartAtOpening = 0;
    int m_startYear = 0;
    int m_yearPeriods = 0;
    int m_storedCounts[3] = {0, 0, 0};
    QString m_sysCurAtOpening;
    QString m_tagInfo;
    QList<int> m_hiddenOn;   // the hidden finance switches that are on
};
