#include "modules/till/TillCollateBForm.h"

#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/DateifFrame.h"
#include "modules/cashbank/CashierListParts.h"
#include "modules/cashbank/LedgerCollate.h"
#include "modules/cashbank/LineFields.h"
#include "modules/till/TillListParts.h"
#include "platform/core/DateTime.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QTimer>
#include <QToolButton>

using cashbank::FieldAmount;
using cashbank::FieldInt;
using cashbank::FieldText;
using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

TTillCollateBForm::TTillCollateBForm()
{
    setObjectName(QStringLiteral("TillCollateBForm"));
    setWindowTitle(QStringLiteral("现金对账"));
    LayoutNo = QStringLiteral("0");
    const auto [layout, toolbar, tools] = ListFormBars::AddModuleToolbar(
        this, [this] { First(); }, [this] { Prior(); }, [this] { Next(); }, [this] { Last(); });
    ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("日记账明细"), QStringLiteral("btnShow"),
                                   QStringLiteral("显示日记账明细"), [this] { ShowJournal(); });
    tools->addStretch(1);
    layout->addWidget(toolbar);

    cdsData = RemoteDataSet("cdsData", "QX_TillCollate");
    cdsWhere = CreateClientDataSet(QStringLiteral("cdsWhere"));
    QHBoxLayout* strip = AddAccountStrip(layout, QStringLiteral("现金科目 - "));
    DateFrame = new TDateifFrame(this);
    DateFrame->setObjectName(QStringLiteral("DateifFrame"));
    strip->addWidget(DateFrame);

    platform::ui::Grid* grid =
        till::AddReportGrid(this, layout, cdsData, QStringLiteral("CBalanceID"),
                            {{"ItemCode", "项目", 100, false},          {"CashierValueFC", "出纳金额", 110, true},
                             {"GLValueFC", "总账金额", 110, true},      {"DifferenceValueFC", "差额", 110, true},
                             {"CheckDate", "盘点日期", 90, false},      {"CheckValueFC", "盘点金额", 110, true},
                             {"CashierValue", "出纳本币", 110, true},   {"GLValue", "总账本币", 110, true},
                             {"DifferenceValue", "差额本币", 110, true}});
    grdData = grid->View();
    connect(grdData, &QAbstractItemView::doubleClicked, this, [this] { ListFormBars::Run(this, [this] { ShowJournal(); }); });
    AttachGrid(grid);
    SetGridView(grdData);
    SetMainDataSet(cdsData);
    Timer = cashbank::FollowRows(this, *cdsData, [this] { UpdateState(); });
    connect(edItAcct, &platform::ui::CustomEdit::EditValueChanged, this, [this] { AccountChanged(); });
    connect(edItCur, &platform::ui::CustomEdit::EditValueChanged, this, [this] { CurrencyChanged(); });
}

TTillCollateBForm::~TTillCollateBForm()
{
    cdsData->AfterScroll = nullptr;
}

void TTillCollateBForm::PrepareModule(bool& canShow)
{
    SetObjType(2155);
    m_guard = true;
    SetTitle(QStringLiteral("现金对账"));
    SetSubTitle(QStringLiteral("清单"));
    DateFrame->OnRefresh = [this](bool disable) { LoadData(disable); };
    DateFrame->Init(QStringLiteral("AC"));
    cashbank::OpenListAccounts(*cdsAccount, *cdsCur, QStringLiteral("WHERE IsCash = 1 AND IsStop = 0 ORDER BY AcctCode"));
    WhereDataSet = cdsWhere;
    if (!cdsAccount->IsEmpty()) {
        edItAcct->SetEditValue(cdsAccount->FieldByName(QStringLiteral("AcctID")).Value());
        AccountChanged();
    }
    TopCount = 0;
    SaveLayouts = false;
    TChildBrowseForm::PrepareModule(canShow);
    m_guard = false;
    if (!cdsData->Active())
        LoadData(true);
}

void TTillCollateBForm::PutCount(const QDate& day)
{
    ClientDataSet q;
    q.SetRemoteServer(QXDllExport::ShellConnection);
    q.SetProviderName(QStringLiteral("QX_FINDocCashCheck"));
    q.SetCommandText(QStringLiteral("TOP 1 WHERE CheckAcctID = %1 AND DocCur = %2 AND CheckDate = %3 ORDER BY CheckDate DESC")
                         .arg(FieldInt(*cdsCur, "AcctID"))
                         .arg(cashbank::QuotedText(edItCur->EditValue().ToString()), cashbank::IsoDateText(day)));
    q.Open();
    if (q.IsEmpty())
        return;
    const platform::Decimal value = FieldAmount(q, "DocValue");
    cdsData->Edit();
    for (const char* name : {"CheckDate", "CheckValue", "CheckValueFC"})
        if (Field* f = cdsData->FindField(QLatin1String(name)))
            f->SetReadOnly(false);
    cdsData->FieldByName(QStringLiteral("CheckDate")).SetValue(q.FieldByName(QStringLiteral("CheckDate")).Value());
    for (const char* name : {"CheckValue", "CheckValueFC"})
        cdsData->FieldByName(QLatin1String(name)).SetValue(value.IsZero() ? Variant::Null() : value.ToVariant());
    cdsData->Post();
}

void TTillCollateBForm::LoadData(bool reload)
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
    grdData->BeginUpdate();
    try {
        cashbank::glcollate::Compute(*cdsData, cashbank::glcollate::CashSide(), r);
        // The count sheets of the day before the range and of its last day.
        cdsData->DisableControls();
        if (cdsData->Locate(QStringLiteral("ItemCode"), Variant(QStringLiteral("01"))))
            PutCount(begin.addDays(-1));
        if (cdsData->Locate(QStringLiteral("ItemCode"), Variant(QStringLiteral("04"))))
            PutCount(end);
        cdsData->MergeChangeLog();
        cdsData->First();
        cdsData->EnableControls();
    } catch (...) {
        cdsData->EnableControls();
        grdData->EndUpdate();
        throw;
    }
    grdData->EndUpdate();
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

void TTillCollateBForm::ShowJournal()
{
    if (!cdsData->Active() || cdsData->IsEmpty() || FieldText(*cdsData, "AcctCode").isEmpty())
        return;
    till::OpenCashJournal(Handle(), cdsWhere->XMLData());
}

void TTillCollateBForm::UpdateState()
{
    Timer->stop();
    Button("btnShow")->setEnabled(cdsData->Active() && !cdsData->IsEmpty());
}

void TTillCollateBForm::UpdateShellActions()
{
    TChildBrowseForm::UpdateShellActions();
    till::DisableListActions();
}
