#include "modules/treasury/TreasuryGLCollateBForm.h"

#include "client/IQXShell.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/DateifFrame.h"
#include "modules/cashbank/CashierListParts.h"
#include "modules/cashbank/LedgerCollate.h"
#include "modules/cashbank/LineFields.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

using cashbank::FieldInt;
using cashbank::FieldText;
using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace {

constexpr int GLCollateType = 2148;

} // namespace

TTreasuryGLCollateBForm::TTreasuryGLCollateBForm()
{
    setObjectName(QStringLiteral("TreasuryGLCollateBForm"));
    setWindowTitle(QStringLiteral("银行存款与总账对账"));
    LayoutNo = QStringLiteral("10");
    const auto [layout, toolbar, tools] = ListFormBars::AddModuleToolbar(
        this, [this] { First(); }, [this] { Prior(); }, [this] { Next(); }, [this] { Last(); });
    ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("明细帐"), QStringLiteral("btnShow"),
                                   QStringLiteral("显示明细帐"), [this] { ShowJournal(); });
    tools->addStretch(1);
    layout->addWidget(toolbar);

    cdsData = RemoteDataSet("cdsData", "QX_TillCollate");
    cdsWhere = CreateClientDataSet(QStringLiteral("cdsWhere"));
    QHBoxLayout* strip = AddAccountStrip(layout, QStringLiteral("银行科目 - "));
    DateFrame = new TDateifFrame(this);
    DateFrame->setObjectName(QStringLiteral("DateifFrame"));
    strip->addWidget(DateFrame);

    platform::ui::Grid* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("gdbData"));
    grdData = grid->CreateView();
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->SetDataSet(cdsData);
    grdData->SetKeyFieldNames(QStringLiteral("CBalanceID"));
    grdData->SetEditing(false);
    grdData->SetRowSelect(true);
    const struct {
        const char* field;
        const char* caption;
        int width;
    } columns[] = {{"ItemCode", "项目", 100},          {"CashierValueFC", "出纳金额", 120}, {"GLValueFC", "总账金额", 120},
                   {"DifferenceValueFC", "差额", 120}, {"CashierValue", "出纳本币", 120},   {"GLValue", "总账本币", 120},
                   {"DifferenceValue", "差额本币", 120}, {"NullStr", " ", 40}};
    for (const auto& c : columns) {
        platform::ui::GridColumn* column = grdData->CreateColumn(QLatin1String(c.field));
        column->setObjectName(QStringLiteral("grdData") + QLatin1String(c.field));
        column->SetCaption(QString::fromUtf8(c.caption));
        column->SetWidth(c.width);
        if (QLatin1String(c.field).contains(QLatin1String("Value")))
            column->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    connect(grdData, &QAbstractItemView::doubleClicked, this, [this] { ListFormBars::Run(this, [this] { ShowJournal(); }); });
    AttachGrid(grid);
    SetGridView(grdData);
    SetMainDataSet(cdsData);
    Timer = cashbank::FollowRows(this, *cdsData, [this] { UpdateState(); });
    connect(edItAcct, &platform::ui::CustomEdit::EditValueChanged, this, [this] { AccountChanged(); });
    connect(edItCur, &platform::ui::CustomEdit::EditValueChanged, this, [this] { CurrencyChanged(); });
}

TTreasuryGLCollateBForm::~TTreasuryGLCollateBForm() = default;

void TTreasuryGLCollateBForm::PrepareModule(bool& canShow)
{
    SetObjType(GLCollateType);
    m_guard = true;
    SetTitle(QStringLiteral("银行存款与总账对账"));
    SetSubTitle(QStringLiteral("查阅"));
    DateFrame->OnRefresh = [this](bool disable) { LoadData(disable); };
    DateFrame->Init(QStringLiteral("AC"));
    cashbank::OpenListAccounts(*cdsAccount, *cdsCur, QStringLiteral("WHERE IsBank = 1 AND IsStop = 0 ORDER BY AcctCode"));
    WhereDataSet = cdsWhere;
    if (!cdsAccount->IsEmpty()) {
        edItAcct->SetEditValue(cdsAccount->FieldByName(QStringLiteral("AcctID")).Value());
        AccountChanged();
    }
    TopCount = 0;
    SaveLayouts = false;
    TChildBrowseForm::PrepareModule(canShow);
    m_guard = false;
}

void TTreasuryGLCollateBForm::LoadData(bool reload)
{
    Q_UNUSED(reload);
    const QDate begin = DateFrame->BeginDate(), end = DateFrame->EndDate();
    if (edItAcct->EditValue().IsEmpty() || edItCur->EditValue().IsEmpty() || !begin.isValid() || !end.isValid())
        return;
    cdsAccount->Locate(QStringLiteral("AcctID"), edItAcct->EditValue());
    cdsCur->Locate(QStringLiteral("CurrCode"), edItCur->EditValue());
    QXDllExport::WaitScope wait;
    cashbank::glcollate::Request r;
    r.acctCode = FieldText(*cdsCur, "AcctCode");
    r.acctID = edItAcct->EditValue().ToInt();
    r.acctName = FieldText(*cdsCur, "AcctName");
    r.acctDC = FieldText(*cdsCur, "AcctDC");
    r.currCode = edItCur->EditValue().ToString();
    r.deciDigit = FieldInt(*cdsCur, "DeciDigit");
    r.format = FieldText(*cdsCur, "FormatStr");
    r.begin = begin;
    r.end = end;
    if (ClientDataSet* info = QXDllExport::SysInitInfoData; info && info->Active() && !info->IsEmpty()) {
        r.glNowPeriodID = FieldInt(*info, "GLNowPeriodID");
        r.glStartPeriodID = FieldInt(*info, "GLStartPeriodID");
    }
    cashbank::FillCondition(*cdsWhere, r.acctCode, edItAcct->DisplayText(), r.currCode, FieldText(*cdsCur, "CurrName"),
                            begin, end);
    if (platform::ui::GridView* view = grdData)
        view->BeginUpdate();
    try {
        cashbank::glcollate::Compute(*cdsData, cashbank::glcollate::BankSide(), r);
    } catch (...) {
        grdData->EndUpdate();
        throw;
    }
    grdData->EndUpdate();
    if (Field* f = cdsData->FindField(QStringLiteral("NullStr")))
        f->SetVisible(true);
    if (Field* f = cdsData->FindField(QStringLiteral("ItemCode")))
        f->OnGetText = [](Field& field, QString& text, bool) {
            const QString v = field.AsString();
            text = v == u"01"   ? QStringLiteral("期初余额")
                   : v == u"02" ? QStringLiteral("本期借方")
                   : v == u"03" ? QStringLiteral("本期贷方")
                   : v == u"04" ? QStringLiteral("期末余额")
                                : v;
        };
    for (const char* name : {"CashierValueFC", "GLValueFC", "DifferenceValueFC", "WasteBookValueFC", "CheckValueFC"})
        if (Field* f = cdsData->FindField(QLatin1String(name)))
            f->OnGetText = [this](Field& field, QString& text, bool) {
                text = field.IsNull() ? QString() : field.AsString();
                const QString shown = FieldText(*cdsData, "FormatStr");
                FormatNumberText(text, shown.isEmpty() ? QStringLiteral(",0.00####;-,0.00####") : shown);
            };
    // The local figures in the system currency's format.
    const QString local = QXDllExport::SysValues.CurFormat.isEmpty() ? QStringLiteral(",0.00;-,0.00")
                                                                      : QXDllExport::SysValues.CurFormat;
    for (const char* name : {"CashierValue", "GLValue", "DifferenceValue", "WasteBookValue", "CheckValue"})
        if (Field* f = cdsData->FindField(QLatin1String(name)))
            f->OnGetText = [this, local](Field& field, QString& text, bool) {
                text = field.IsNull() ? QString() : field.AsString();
                FormatNumberText(text, local);
            };
    UpdateState();
}

void TTreasuryGLCollateBForm::ShowJournal()
{
    if (!cdsData->Active() || cdsData->IsEmpty() || FieldText(*cdsData, "AcctCode").isEmpty())
        return;
    QXDllExport::WaitScope wait;
    QXDllExport::OpenModule(QStringLiteral("FBJL"), Handle(), QStringLiteral("S:W"), QString(), Variant(cdsWhere->XMLData()));
}

void TTreasuryGLCollateBForm::UpdateState()
{
    Timer->stop();
    Button("btnShow")->setEnabled(cdsData->Active() && !cdsData->IsEmpty());
}

void TTreasuryGLCollateBForm::UpdateShellActions()
{
    TChildBrowseForm::UpdateShellActions();
    if (IQXShell* shell = QXDllExport::ShellIntf)
        for (const char* action : {"sbDemandList", "sbPartQuery", "sbLastPrice", "sbSortBy", "DataFind"})
            shell->SetActionState(QLatin1String(action), false, true);
}
