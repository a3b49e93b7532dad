#include "modules/till/TillDayrepBForm.h"

#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/cashbank/AcctDayReport.h"
#include "modules/cashbank/DayReportLooks.h"
#include "modules/cashbank/CashierListParts.h"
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
#include <QLabel>
#include <QTimer>
#include <QToolButton>

using cashbank::FieldInt;
using cashbank::FieldText;
using platform::Field;
using platform::Variant;

const cashbank::ReportSpec& till::CashDayReport()
{
    static const cashbank::ReportSide side{QStringLiteral("QX_TillAccountPost"), QStringLiteral("Balance"),
                                           QStringLiteral("QX_TillJournalPeriodSum"), false, QStringLiteral("AcctDC")};
    static const cashbank::ReportSpec spec{side, side, true};
    return spec;
}

TTillDayrepBForm::TTillDayrepBForm()
{
    setObjectName(QStringLiteral("TillDayrepBForm"));
    setWindowTitle(QStringLiteral("现金日报表"));
    SetObjType(2153);
    LayoutNo = QStringLiteral("0");
    const auto [layout, toolbar, tools] = ListFormBars::AddModuleToolbar(
        this, [this] { First(); }, [this] { Prior(); }, [this] { Next(); }, [this] { Last(); });
    ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("明细账"), QStringLiteral("btnShow"),
                                   QStringLiteral("显示明细账"), [this] { ShowDetail(); });
    tools->addStretch(1);
    layout->addWidget(toolbar);

    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_FINAcctTodayReport"));
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    cdsWhere = CreateClientDataSet(QStringLiteral("cdsWhere"));
    cdsTemp = CreateClientDataSet(QStringLiteral("cdsTemp"));

    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("plNote"));
    auto* line = new QHBoxLayout(strip);
    line->setContentsMargins(4, 2, 4, 2);
    line->addWidget(new QLabel(QStringLiteral("统计日期 - "), strip));
    edToday = new platform::ui::DateEdit(strip);
    edToday->setObjectName(QStringLiteral("edToday"));
    edToday->SetShowTime(false);
    edToday->setMinimumWidth(110);
    edToday->SetEditValue(Variant(QXDllExport::GetSysDate()));
    line->addWidget(edToday);
    line->addStretch(1);
    layout->addWidget(strip);

    platform::ui::Grid* grid = till::AddReportGrid(
        this, layout, cdsData, QStringLiteral("CAccountID"),
        {{"AcctCode", "科目代码", 80, false},          {"FullName", "科目名称", 160, false},
         {"CurrName", "币种", 60, false},             {"YesterdayBalanceFC", "上日余额", 100, true},
         {"TodayDebitFC", "本日借方", 100, true},      {"DebitRecord", "借方笔数", 60, true},
         {"TodayCreditFC", "本日贷方", 100, true},     {"CreditRecord", "贷方笔数", 60, true},
         {"TodayBalanceFC", "本日余额", 100, true},    {"YesterdayBalance", "上日本币余额", 100, true},
         {"TodayDebit", "本日借方本币", 100, true},     {"TodayCredit", "本日贷方本币", 100, true},
         {"TodayBalance", "本日本币余额", 100, true}});
    grdData = grid->View();
    cashbank::ColourCurrencyTotals(this, *grdData, *cdsData);
    connect(grdData, &QAbstractItemView::doubleClicked, this, [this] { ListFormBars::Run(this, [this] { ShowDetail(); }); });
    AttachGrid(grid);
    SetGridView(grdData);
    SetMainDataSet(cdsData);
    Timer = cashbank::FollowRows(this, *cdsData, [this] { UpdateState(); });
    // A new date reads the report again.
    connect(edToday, &platform::ui::CustomEdit::EditValueChanged, this, [this] {
        if (m_prepared && cdsData->Active() && !edToday->EditValue().IsEmpty())
            ListFormBars::Run(this, [this] { LoadData(true); });
    });
}

TTillDayrepBForm::~TTillDayrepBForm()
{
    cdsData->AfterScroll = nullptr;
    grdData->OnGetContentStyle = nullptr;
}

QToolButton* TTillDayrepBForm::Button(const char* name) const
{
    return findChild<QToolButton*>(QLatin1String(name));
}

QDate TTillDayrepBForm::ReportDate() const
{
    const Variant v = edToday->EditValue();
    return v.IsEmpty() || v.IsNull() ? QDate() : v.ToDateTime().Date();
}

void TTillDayrepBForm::PrepareModule(bool& canShow)
{
    SetTitle(QStringLiteral("现金日报表"));
    SetSubTitle(QStringLiteral("查阅"));
    TopCount = 0;
    FixedWhereText = QStringLiteral("IsCash = 1");
    FixedOrderText = QStringLiteral("CurrCode, AcctCode");
    OrderText.clear();
    WhereText.clear();
    edToday->SetEditValue(Variant(QXDllExport::GetSysDate()));
    WhereDataSet = cdsWhere;
    TChildBrowseForm::PrepareModule(canShow);
    m_prepared = true;
}

void TTillDayrepBForm::AfterLoadData()
{
    TChildBrowseForm::AfterLoadData();
    const QDate day = ReportDate();
    cashbank::FillCondition(*cdsWhere, QString(), QString(), QString(), QString(), day, day);
    if (!cdsData->Active() || cdsData->IsEmpty() || !day.isValid()) {
        UpdateState();
        return;
    }
    cdsData->DisableControls();
    try {
        cashbank::FillReportFigures(*cdsData, till::CashDayReport(), day, day);
        cashbank::AppendCurrencyTotals(*cdsData, cashbank::LocalMoneyFormat());
    } catch (...) {
        cdsData->EnableControls();
        throw;
    }
    cdsData->EnableControls();
    cdsData->First();
    cashbank::ShowFigureTexts(*this, *cdsData);
    UpdateState();
}

void TTillDayrepBForm::UpdateState()
{
    Timer->stop();
    Button("btnShow")->setEnabled(cdsData->Active() && !cdsData->IsEmpty());
}

void TTillDayrepBForm::UpdateShellActions()
{
    TChildBrowseForm::UpdateShellActions();
    till::DisableListActions();
}

void TTillDayrepBForm::ShowDetail()
{
    if (!cdsData->Active() || cdsData->IsEmpty() || FieldText(*cdsData, "AcctCode").isEmpty())
        return;
    const QDate day = ReportDate();
    cashbank::FillCondition(*cdsTemp, FieldText(*cdsData, "AcctCode"), FieldText(*cdsData, "FullName"),
                            FieldText(*cdsData, "CurrCode"), FieldText(*cdsData, "CurrName"), day, day);
    till::OpenCashJournal(Handle(), cdsTemp->XMLData());
}
