/*
 * Shows a reconciliation statement whose rows are worked out on the client. LoadData positions the
 * two look-up datasets and runs the base load with a condition that matches no row; AfterLoadData
 * then fills the empty cdsData from both balances and their open lines. The positions set in
 * LoadData are therefore an input of AfterLoadData. m_imbalanced is worked out in that step and
 * read by the grid's style callback, while UpdateState keeps the buttons in line with the current
 * row.
 */
#include "modules/treasury/TreasuryAdjustBForm.h"
#include "modules/treasury/TreasuryColumns.h"

#include "client/IQXShell.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/cashbank/AdjustStatement.h"
#include "modules/cashbank/CashierListParts.h"
#include "modules/cashbank/LineFields.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

using cashbank::FieldAmount;
using cashbank::FieldInt;
using cashbank::FieldText;
using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace {

constexpr int AdjustType = 2146;

} // namespace

TTreasuryAdjustBForm::TTreasuryAdjustBForm()
{
    setObjectName(QStringLiteral("TreasuryAdjustBForm"));
    setWindowTitle(QStringLiteral("余额调节表"));
    LayoutNo = QStringLiteral("10");
    const auto [layout, toolbar, tools] = ListFormBars::AddModuleToolbar(
        this, [this] { First(); }, [this] { Prior(); }, [this] { Next(); }, [this] { Last(); });
    // Opens another module on the entry number held in the current row. An empty module code or a
    // list without rows ends the call before anything opens. The lambda is made before cdsData
    // exists, but it captures this and reads the member only when a button is pressed.
    const auto open = [this](const QString& module, const char* entryField) {
        if (module.isEmpty() || !cdsData->Active() || cdsData->IsEmpty())
            return;
        AutoRefresh = false;
        QXDllExport::OpenModule(module, Handle(), QStringLiteral("O"), QStringLiteral("DocEntry"),
                                Variant(FieldInt(*cdsData, entryField)));
    };
    ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("查阅凭证"), QStringLiteral("btnShow"),
                                   QStringLiteral("查阅记帐凭证"), [open] { open(QStringLiteral("FAVC"), "J_DocEntry"); });
    ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("原始凭证"), QStringLiteral("btnShowRef"),
                                   QStringLiteral("联查记帐凭证的原始凭证"), [this, open] {
                                       open(QXDllExport::ObjTypeToModuleCode(FieldInt(*cdsData, "J_BaseType")),
                                            "J_BaseEntry");
                                   });
    tools->addStretch(1);
    layout->addWidget(toolbar);

    cdsData = RemoteDataSet("cdsData", "QX_TreasuryBalanceAdjust");
    cdsWhere = CreateClientDataSet(QStringLiteral("cdsWhere"));
    edDate = AddAccountDateStrip(layout, QStringLiteral("银行科目 - "));

    auto* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("gdbData"));
    grdBands = grid->CreateBandedView();
    // Both members point to one view: grdBands offers the band calls, grdData the calls common to
    // the list forms.
    grdData = grdBands;
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->SetDataSet(cdsData);
    grdData->SetKeyFieldNames(QStringLiteral("BankAdjustID"));
    grdData->SetEditing(false);
    grdData->SetRowSelect(true);
    grdData->SetNoDataText(QStringLiteral(" "));
    platform::ui::GridBand* bands[] = {grdBands->CreateBand(QStringLiteral("企业未达账")),
                                       grdBands->CreateBand(QStringLiteral("银行未达账"))};
    const struct {
        const char* field;
        const char* caption;
        bool shown;
        int width;
    } columns[] = {{"R_ItemDesc", "项目", true, 200},     {"R_ItemDate", "日期", true, 80},
                   {"R_PayMethod", "结算方式", true, 60}, {"R_PayNum", "结算号", true, 70},
                   {"R_ItDC", "方向", false, 36},         {"R_ItTotalFC", "金额", true, 100},
                   {"R_ItTotal", "金额(本币)", true, 100}, {"R_CollateTag", "勾对", false, 50},
                   {"R_Maker", "制单人", true, 60},       {"R_MakeDate", "制单日期", false, 80},
                   {"R_SourceDesc", "数据来源", true, 90}, {"R_Remark", "备注", true, 90},
                   {"R_FormatStr", "货币格式", false, 0},  {"BankAdjustID", "", false, 0},
                   {"J_ItemDesc", "项目", true, 200},     {"J_ItemDate", "日期", true, 80},
                   {"J_NumDesc", "凭证字号", true, 80},   {"J_OffsettingExplanation", "对方科目", true, 120},
                   {"J_PayMethod", "结算方式", true, 60}, {"J_PayNum", "结算号", true, 70},
                   {"J_ItDC", "方向", false, 36},         {"J_ItTotalFC", "金额", true, 100},
                   {"J_ItTotal", "金额(本币)", true, 100}, {"J_CollateTag", "勾对", false, 50},
                   {"J_Maker", "制单人", true, 60},       {"J_MakeDate", "制单日期", false, 80},
                   {"J_SourceDesc", "数据来源", true, 90}, {"J_Remark", "备注", true, 90},
                   {"J_FormatStr", "货币格式", false, 0},  {"J_BaseType", "", false, 0},
                   {"J_BaseEntry", "", false, 0},         {"J_DocEntry", "", false, 0}};
    for (const auto& c : columns) {
        platform::ui::GridColumn* column =
            TreasuryColumns::Add(*grdData, QStringLiteral("grdData"), c.field, c.caption, c.shown, c.width);
        // The first letter of the field name picks the band: J_ItemDesc goes to bands[1] and
        // R_ItemDesc to bands[0]. BankAdjustID starts with B, so the hidden key falls into
        // bands[0] as well.
        column->SetBand(bands[c.field[0] == 'J' ? 1 : 0]);
        if (QLatin1String(c.field).contains(QLatin1String("ItTotal")))
            column->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    m_fixedStyle = new platform::ui::GridStyle(this);
    m_redStyle = new platform::ui::GridStyle(this);
    QFont bold = font();
    bold.setBold(true);
    m_fixedStyle->SetFont(bold);
    m_fixedStyle->SetTextColor(Qt::darkGreen);
    m_redStyle->SetFont(bold);
    m_redStyle->SetTextColor(Qt::red);
    // Rows with an id of zero or more keep the default look, and so does the current row: row
    // counts from 0 and RecNo from 1, so with RecNo 3 it is row 2 that is left alone. Id -4 is red
    // while m_imbalanced holds and green otherwise; another negative id, such as -1, is green
    // either way. The value is fetched by row number, so painting needs no change of the current
    // record.
    grdData->OnGetContentStyle = [this](int row, const platform::ui::GridColumn*) -> platform::ui::GridStyle* {
        if (!cdsData->Active() || row < 0 || row >= cdsData->RecordCount() || row == cdsData->RecNo() - 1)
            return nullptr;
        const int id = cdsData->ValueAt(row, cdsData->FieldByName(QStringLiteral("BankAdjustID")).Index()).ToInt();
        if (id >= 0)
            return nullptr;
        return id == -4 && m_imbalanced ? m_redStyle : m_fixedStyle;
    };
    AttachGrid(grid);
    SetGridView(grdData);
    SetMainDataSet(cdsData);
    Timer = cashbank::FollowRows(this, *cdsData, [this] { UpdateState(); });
    connect(edItAcct, &platform::ui::CustomEdit::EditValueChanged, this, [this] { AccountChanged(); });
    connect(edItCur, &platform::ui::CustomEdit::EditValueChanged, this, [this] { CurrencyChanged(); });
}

// For a period from 1 to 31 March, 10 February gives the last day of February, 20 March gives
// itself and 12 April gives 31 March. An invalid bound only drops its own test, so without period
// data, when PrepareModule passes two invalid dates, the result is today.
QDate TTreasuryAdjustBForm::DefaultCutOff(const QDate& from, const QDate& to, const QDate& today)
{
    if (from.isValid() && today < from)
        return from.addDays(-1);
    if (to.isValid() && today > to)
        return to;
    return today;
}

void TTreasuryAdjustBForm::PrepareModule(bool& canShow)
{
    SetObjType(AdjustType);
    // The guard stays set until the end of the method, while the edits are filled from code.
    // AccountChanged is called by hand once the account is in place.
    m_guard = true;
    SetTitle(QStringLiteral("银行存款余额调节表"));
    SetSubTitle(QStringLiteral("查阅"));
    cashbank::ShowPayMethodNames(*grdData, {"R_PayMethod", "J_PayMethod"});
    cashbank::OpenListAccounts(*cdsAccount, *cdsCur, QStringLiteral("WHERE IsBank = 1 AND IsStop = 0 ORDER BY AcctCode"));
    QDate from, to;
    if (ClientDataSet* info = QXDllExport::SysInitInfoData; info && info->Active() && !info->IsEmpty()) {
        from = cashbank::FieldDate(*info, "GLNowPostingFrom");
        to = cashbank::FieldDate(*info, "GLNowPostingTo");
    }
    edDate->SetEditValue(Variant(platform::DateTime::FromDate(DefaultCutOff(from, to, QXDllExport::GetSysDate().Date()))));
    TopCount = 0;
    // This condition can never be true, so the base load brings the field structure without rows;
    // the rows come from AfterLoadData.
    FixedWhereText = QStringLiteral("1=-1");
    if (!cdsAccount->IsEmpty()) {
        edItAcct->SetEditValue(cdsAccount->FieldByName(QStringLiteral("AcctID")).Value());
        AccountChanged();
    }
    WhereDataSet = cdsWhere;
    SaveLayouts = false;
    TChildBrowseForm::PrepareModule(canShow);
    m_guard = false;
}

// An account code that is not found leaves the present choice as it is. A currency does not
// compute by itself, so S:S or S has to follow before the statement shows it.
void TTreasuryAdjustBForm::SetModuleParams(const QString& kind, const QString& name, const Variant& data)
{
    Q_UNUSED(name);
    if (kind == u"S:A") {
        if (!cdsAccount->IsEmpty() && cdsAccount->Locate(QStringLiteral("AcctCode"), data)) {
            edItAcct->SetEditValue(cdsAccount->FieldByName(QStringLiteral("AcctID")).Value());
            AccountChanged();
        }
    } else if (kind == u"S:C") {
        // The former guard value is put back instead of false, so a guard set by an outer caller
        // survives this call.
        const bool saved = m_guard;
        m_guard = true;
        edItCur->SetEditValue(data);
        m_guard = saved;
    } else if (kind == u"D") {
        if (!data.IsEmpty())
            edDate->SetEditValue(Variant(platform::DateTime::FromDate(data.ToDateTime().Date())));
    } else if (kind == u"S:S" || kind == u"S") {
        LoadData(true);
    }
}

// Needs an account, a currency and a date; if one is empty the call ends and the rows on screen
// stay. The two Locate calls matter beyond this method, because AfterLoadData reads the account
// code, directions, format and rate from the current rows of cdsAccount and cdsCur without
// locating them again.
void TTreasuryAdjustBForm::LoadData(bool reload)
{
    if (edItAcct->EditValue().IsEmpty() || edItCur->EditValue().IsEmpty() || edDate->EditValue().IsEmpty())
        return;
    cdsAccount->Locate(QStringLiteral("AcctID"), edItAcct->EditValue());
    cdsCur->Locate(QStringLiteral("CurrCode"), edItCur->EditValue());
    WhereText.clear();
    const QDate cutOff = edDate->EditValue().ToDateTime().Date();
    // cdsWhere is what PrepareModule gives the base class as WhereDataSet. The statement has a
    // single date, so the cut-off fills both date arguments.
    cashbank::FillCondition(*cdsWhere, FieldText(*cdsAccount, "AcctCode"), FieldText(*cdsAccount, "FullName"),
                            edItCur->EditValue().ToString(), FieldText(*cdsCur, "CurrName"), cutOff, cutOff);
    FixedWhereText = QStringLiteral("1=-1");
    TChildBrowseForm::LoadData(reload);
}

void TTreasuryAdjustBForm::AfterLoadData()
{
    TChildBrowseForm::AfterLoadData();
    // Cleared before the early return, so a load without a full choice cannot keep the red style
    // of an earlier account.
    m_imbalanced = false;
    if (!cdsData->Active() || edItAcct->EditValue().IsEmpty() || edItCur->EditValue().IsEmpty() ||
        edDate->EditValue().IsEmpty())
        return;
    cashbank::adjust::Account a;
    a.acctCode = FieldText(*cdsAccount, "AcctCode");
    a.currCode = edItCur->EditValue().ToString();
    a.acctDC = FieldText(*cdsCur, "AcctDC");
    a.balanceDC = FieldText(*cdsCur, "BalanceDC");
    a.format = FieldText(*cdsCur, "FormatStr");
    a.exchRate = FieldAmount(*cdsCur, "ExchRate");
    a.localDigits = QXDllExport::SysValues.CurDigit;
    a.localCurrency = a.currCode == QXDllExport::SysValues.SysCur;
    const QDate cutOff = edDate->EditValue().ToDateTime().Date();
    // One routine gives both balances: false asks for the journal side, true for the statement
    // side. These calls and ReadOpenLines must use the same cut-off, or the open lines would no
    // longer explain the difference between the balances.
    const auto book = cashbank::adjust::SideBalance(a, cutOff, false);
    const auto bank = cashbank::adjust::SideBalance(a, cutOff, true);
    ClientDataSet statement, journal;
    cashbank::adjust::ReadOpenLines(a, cutOff, statement, journal);
    cashbank::adjust::BuildStatement(*cdsData, a, book, bank, statement, journal);
    // Must follow BuildStatement, since the comparison reads the finished rows in cdsData.
    m_imbalanced = cashbank::adjust::AdjustedDiffer(*cdsData);
    const QString format = a.format.isEmpty() ? QStringLiteral("#,0.00####;-#,0.00####") : a.format;
    const QString local = QXDllExport::SysValues.CurFormat.isEmpty() ? QStringLiteral(",0.00;-,0.00")
                                                                      : QXDllExport::SysValues.CurFormat;
    // These handlers change the displayed text, not the stored amount. R_ItTotalFC ends in FC and
    // takes the account currency's format, R_ItTotal takes the local one, and a null amount shows
    // as empty text. Both formats are captured by value, so they outlive this method; the next
    // load installs handlers with the formats of its own choice.
    for (const char* name : {"R_ItTotalFC", "J_ItTotalFC", "R_ItTotal", "J_ItTotal"}) {
        const bool fc = QLatin1String(name).endsWith(QLatin1String("FC"));
        if (Field* f = cdsData->FindField(QLatin1String(name)))
            f->OnGetText = [this, fc, format, local](Field& field, QString& text, bool) {
                text = field.IsNull() ? QString() : field.AsString();
                FormatNumberText(text, fc ? format : local);
            };
    }
    // D shows as 借 and C as 贷; another value, including empty text, passes through unchanged.
    for (const char* name : {"R_ItDC", "J_ItDC"})
        if (Field* f = cdsData->FindField(QLatin1String(name)))
            f->OnGetText = [](Field& field, QString& text, bool) {
                const QString v = field.AsString();
                text = v == u"D" ? QStringLiteral("借") : v == u"C" ? QStringLiteral("贷") : v;
            };
    for (const char* name : {"R_CollateTag", "J_CollateTag"})
        if (Field* f = cdsData->FindField(QLatin1String(name)))
            f->OnGetText = [](Field& field, QString& text, bool) {
                const QString v = field.AsString();
                text = v == u"Y" ? QStringLiteral("已勾对") : v == u"N" ? QStringLiteral("未勾对") : v;
            };
    UpdateState();
}

// Stopping the timer cancels a delayed call that is still waiting, because AfterLoadData also
// calls this method directly. An entry number below 1 counts as no voucher, so a J_DocEntry of 0
// turns btnShow off. The shell action copies the button's state and so has to be set after it.
void TTreasuryAdjustBForm::UpdateState()
{
    Timer->stop();
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    Button("btnShow")->setEnabled(rows && FieldInt(*cdsData, "J_DocEntry") >= 1);
    Button("btnShowRef")->setEnabled(rows && FieldInt(*cdsData, "J_BaseEntry") >= 1);
    if (IQXShell* shell = QXDllExport::ShellIntf)
        shell->SetActionState(QStringLiteral("sbKJDoc"), Button("btnShow")->isEnabled(), true);
}

// The base class runs first, so the states written here are the last ones and the listed actions
// end up off.
void TTreasuryAdjustBForm::UpdateShellActions()
{
    TChildBrowseForm::UpdateShellActions();
    cashbank::DisableListActions({"sbDemandList", "sbPartQuery", "sbLastPrice", "sbSortBy", "DataFind", "sbAccessories"});
    if (IQXShell* shell = QXDllExport::ShellIntf)
        shell->SetActionState(QStringLiteral("sbKJDoc"), Button("btnShow")->isEnabled(), true);
}
