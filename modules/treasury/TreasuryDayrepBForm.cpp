#include "modules/treasury/TreasuryDayrepBForm.h"

#include "client/IQXShell.h"
#include "controls/QXUtils.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/DateifFrame.h"
#include "modules/cashbank/AcctDayReport.h"
#include "modules/cashbank/DayReportLooks.h"
#include "modules/cashbank/LineFields.h"
#include "modules/cashbank/CashierListParts.h"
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

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using cashbank::FieldInt;
using cashbank::FieldText;

namespace {

struct KindTexts {
    int objType;
    const char* title;
    const char* layout;
};

KindTexts TextsOf(TTreasuryDayrepBForm::ReportKind kind)
{
    switch (kind) {
    case TTreasuryDayrepBForm::ReportKind::BankStatement:
        return {2145, "银行对账日报表", "1"};
    case TTreasuryDayrepBForm::ReportKind::FundsPosition:
        return {2149, "资金头寸表", "2"};
    case TTreasuryDayrepBForm::ReportKind::BankJournal:
        break;
    }
    return {2143, "银行存款日报表", "0"};
}


} // namespace

TTreasuryDayrepBForm::TTreasuryDayrepBForm(ReportKind kind) : m_kind(kind)
{
    const KindTexts texts = TextsOf(kind);
    setObjectName(kind == ReportKind::BankJournal     ? QStringLiteral("TreasuryDayrepBForm")
                  : kind == ReportKind::BankStatement ? QStringLiteral("TreasuryRDayrepBForm")
                                                      : QStringLiteral("TreasuryJournalRForm"));
    setWindowTitle(QString::fromUtf8(texts.title));
    LayoutNo = QLatin1String(texts.layout);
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
    if (IsFunds()) {
        DateFrame = new TDateifFrame(strip);
        DateFrame->setObjectName(QStringLiteral("DateifFrame"));
        line->addWidget(DateFrame);
    } else {
        line->addWidget(new QLabel(QStringLiteral("统计日期 - "), strip));
        edToday = new platform::ui::DateEdit(strip);
        edToday->setObjectName(QStringLiteral("edToday"));
        edToday->SetShowTime(false);
        edToday->setMinimumWidth(110);
        line->addWidget(edToday);
    }
    line->addStretch(1);
    layout->addWidget(strip);

    auto* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("gdbData"));
    grdData = grid->CreateView();
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->SetDataSet(cdsData);
    grdData->SetKeyFieldNames(QStringLiteral("CAccountID"));
    grdData->SetEditing(false);
    grdData->SetRowSelect(true);
    const bool range = IsFunds();
    const struct {
        const char* field;
        const char* day;
        const char* period;
        int width;
    } columns[] = {{"AcctCode", "科目代码", "科目代码", 80},
                   {"FullName", "科目名称", "科目名称", 160},
                   {"CurrCode", "币种", "币种", 50},
                   {"AcctDC", "方向", "方向", 36},
                   {"YesterdayBalanceFC", "上日余额", "期初余额", 100},
                   {"TodayDebitFC", "本日借方", "本期借方", 100},
                   {"DebitRecord", "借方笔数", "借方笔数", 60},
                   {"TodayCreditFC", "本日贷方", "本期贷方", 100},
                   {"CreditRecord", "贷方笔数", "贷方笔数", 60},
                   {"TodayBalanceFC", "本日余额", "期末余额", 100},
                   {"YesterdayBalance", "上日本币余额", "期初本币余额", 100},
                   {"TodayDebit", "本日借方本币", "本期借方本币", 100},
                   {"TodayCredit", "本日贷方本币", "本期贷方本币", 100},
                   {"TodayBalance", "本日本币余额", "期末本币余额", 100},
                   {"BalanceDC", "对账单方向", "对账单方向", 60},
                   {"IsBank", "银行", "银行", 40}};
    for (const auto& c : columns) {
        const QLatin1String field(c.field);
        const bool extra = field == QLatin1String("BalanceDC") || field == QLatin1String("IsBank");
        if (extra && kind == ReportKind::BankJournal)
            continue;
        platform::ui::GridColumn* column = grdData->CreateColumn(field);
        column->setObjectName(QStringLiteral("col") + field);
        column->SetCaption(QString::fromUtf8(range ? c.period : c.day));
        column->SetWidth(c.width);
        if (field.startsWith(QLatin1String("Yesterday")) || field.startsWith(QLatin1String("Today")) ||
            field.endsWith(QLatin1String("Record")))
            column->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (extra && range)
            column->SetVisible(false);
    }
    cashbank::ColourCurrencyTotals(this, *grdData, *cdsData);
    connect(grdData, &QAbstractItemView::doubleClicked, this, [this] { ListFormBars::Run(this, [this] { ShowDetail(); }); });
    AttachGrid(grid);
    SetGridView(grdData);
    SetMainDataSet(cdsData);

    Timer = cashbank::FollowRows(this, *cdsData, [this] { UpdateState(); });
    if (edToday) {
        connect(edToday, &platform::ui::CustomEdit::EditValueChanged, this, [this] {
            if (m_prepared && cdsData->Active() && !edToday->EditValue().IsEmpty())
                ListFormBars::Run(this, [this] {
                    BeginGridUpdate();
                    try {
                        LoadData(true);
                    } catch (...) {
                        EndGridUpdate();
                        throw;
                    }
                    EndGridUpdate();
                });
        });
    }
}

TTreasuryDayrepBForm::~TTreasuryDayrepBForm()
{
    cdsData->AfterScroll = nullptr;
    grdData->OnGetContentStyle = nullptr;
}

QToolButton* TTreasuryDayrepBForm::Button(const char* name) const
{
    return findChild<QToolButton*>(QLatin1String(name));
}

const cashbank::ReportSpec& TTreasuryDayrepBForm::Spec() const
{
    switch (m_kind) {
    case ReportKind::BankStatement:
        return cashbank::BankStatementDayReport();
    case ReportKind::FundsPosition:
        return cashbank::FundsPositionReport();
    case ReportKind::BankJournal:
        break;
    }
    return cashbank::BankJournalDayReport();
}

QDate TTreasuryDayrepBForm::FirstDay() const
{
    if (DateFrame)
        return DateFrame->BeginDate();
    const Variant v = edToday->EditValue();
    return v.IsEmpty() ? QDate() : v.ToDateTime().Date();
}

QDate TTreasuryDayrepBForm::LastDay() const
{
    return DateFrame ? DateFrame->EndDate() : FirstDay();
}

void TTreasuryDayrepBForm::PrepareModule(bool& canShow)
{
    const KindTexts texts = TextsOf(m_kind);
    SetObjType(texts.objType);
    SetTitle(QString::fromUtf8(texts.title));
    SetSubTitle(QStringLiteral("查阅"));
    TopCount = 0;
    FixedWhereText = IsFunds() ? QString() : QStringLiteral("IsBank = 1");
    FixedOrderText = QStringLiteral("CurrCode, AcctCode");
    OrderText.clear();
    WhereText.clear();
    if (DateFrame) {
        DateFrame->lbDate->setText(QStringLiteral("查阅期间"));
        DateFrame->OnRefresh = [this](bool disable) { LoadData(disable); };
        DateFrame->Init(QStringLiteral("AC"));
        DateFrame->setVisible(true);
    } else {
        edToday->SetEditValue(Variant(QXDllExport::GetSysDate()));
    }
    WhereDataSet = cdsWhere;
    TChildBrowseForm::PrepareModule(canShow);
    m_prepared = true;
}

void TTreasuryDayrepBForm::AfterLoadData()
{
    TChildBrowseForm::AfterLoadData();
    cashbank::FillCondition(*cdsWhere, QString(), QString(), QString(), QString(), FirstDay(), LastDay());
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    // The range's dates are checked (with the frame's messages) before any
    // figure is read.
    if (DateFrame)
        DateFrame->GetDateRange(QStringLiteral("DocDate"));
    else if (!FirstDay().isValid())
        return;
    cdsData->DisableControls();
    try {
        cashbank::FillReportFigures(*cdsData, Spec(), FirstDay(), LastDay());
        cashbank::AppendCurrencyTotals(*cdsData, cashbank::LocalMoneyFormat());
    } catch (...) {
        cdsData->EnableControls();
        throw;
    }
    cdsData->EnableControls();
    cdsData->First();
    ShowTexts();
    UpdateState();
}

void TTreasuryDayrepBForm::ShowTexts()
{
    cashbank::ShowFigureTexts(*this, *cdsData);
    const bool statement = m_kind == ReportKind::BankStatement;
    if (Field* f = cdsData->FindField(QStringLiteral("AcctDC")))
        f->OnGetText = [this, statement](Field& field, QString& text, bool) {
            QString dc = field.IsNull() ? QString() : field.AsString();
            if (statement && cdsData->FindField(QStringLiteral("IsBank")) &&
                cdsData->FieldByName(QStringLiteral("IsBank")).AsBoolean()) {
                const QString bank = FieldText(*cdsData, "BalanceDC");
                if (bank == u"D" || bank == u"C")
                    dc = bank;
            }
            text = dc == u"D" ? QStringLiteral("借") : dc == u"C" ? QStringLiteral("贷") : dc;
        };
}

void TTreasuryDayrepBForm::UpdateState()
{
    Timer->stop();
    Button("btnShow")->setEnabled(cdsData->Active() && !cdsData->IsEmpty() && FieldInt(*cdsData, "CAccountID") > 0);
}

void TTreasuryDayrepBForm::UpdateShellActions()
{
    TChildBrowseForm::UpdateShellActions();
    if (IQXShell* shell = QXDllExport::ShellIntf)
        for (const char* action : {"sbDemandList", "sbPartQuery", "sbLastPrice", "sbSortBy", "DataFind"})
            shell->SetActionState(QLatin1String(action), false, true);
}

QString TTreasuryDayrepBForm::DetailModule() const
{
    if (!cdsData->Active() || cdsData->IsEmpty() || FieldText(*cdsData, "AcctCode").isEmpty())
        return {};
    const auto flag = [this](const char* name) {
        const Field* f = cdsData->FindField(QLatin1String(name));
        return f && !f->IsNull() && f->AsBoolean();
    };
    switch (m_kind) {
    case ReportKind::BankStatement:
        return QStringLiteral("FBJR");
    case ReportKind::FundsPosition:
        return flag("IsBank") ? QStringLiteral("FBJL") : flag("IsCash") ? QStringLiteral("FCJL") : QString();
    case ReportKind::BankJournal:
        break;
    }
    return QStringLiteral("FBJL");
}

void TTreasuryDayrepBForm::ShowDetail()
{
    const QString module = DetailModule();
    if (module.isEmpty())
        return;
    QXDllExport::WaitScope wait;
    QXDllExport::LockShellUpdate();
    try {
        cashbank::FillCondition(*cdsTemp, FieldText(*cdsData, "AcctCode"), FieldText(*cdsData, "FullName"),
                                FieldText(*cdsData, "CurrCode"), FieldText(*cdsData, "CurrName"), FirstDay(), LastDay());
        QXDllExport::OpenModule(module, Handle(), QStringLiteral("S:W"), QString(), Variant(cdsTemp->XMLData()));
    } catch (...) {
        QXDllExport::UnlockShellUpdate(true);
        throw;
    }
    QXDllExport::UnlockShellUpdate(true);
}
