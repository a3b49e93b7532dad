/*
 * Shows one account day report, whose title, columns, filter, figure rules and detail module come
 * from the AcctDayReportKind given to the constructor. PrepareModule sets the fixed filter and
 * order; after each load AfterLoadData works out the figures and adds the totals on the client.
 * The days come either from DateFrame (a range) or from edToday (a single day), and FirstDay and
 * LastDay hide that difference from the other methods. ShowDetail hands the current row's account,
 * currency and days to the detail module.
 */
#include "modules/cashbank/AcctDayReportForm.h"

#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/DateifFrame.h"
#include "modules/cashbank/AcctDayReport.h"
#include "modules/cashbank/DayReportLooks.h"
#include "modules/cashbank/LineFields.h"
#include "platform/core/DateTime.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

using cashbank::FieldInt;
using cashbank::FieldText;
using platform::Variant;

TAcctDayReportForm::TAcctDayReportForm(const AcctDayReportKind& kind) : m_kind(kind)
{
    setObjectName(QLatin1String(kind.objectName));
    setWindowTitle(QString::fromUtf8(kind.title));
    LayoutNo = QLatin1String(kind.layoutNo);
    const auto [layout, toolbar, tools] = ListFormBars::AddModuleToolbar(
        this, [this] { First(); }, [this] { Prior(); }, [this] { Next(); }, [this] { Last(); });
    // UpdateState finds this button again by its object name, so the name must stay the same in
    // both places.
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
    // Only one of the two date editors is created; the other methods test DateFrame or edToday to
    // see which kind of report this is.
    if (kind.range) {
        DateFrame = new TDateifFrame(strip);
        DateFrame->setObjectName(QStringLiteral("DateifFrame"));
        line->addWidget(DateFrame);
    } else {
        line->addWidget(new QLabel(QStringLiteral("统计日期 - "), strip));
        edToday = new platform::ui::DateEdit(strip);
        edToday->setObjectName(QStringLiteral("edToday"));
        edToday->SetShowTime(false);
        edToday->setMinimumWidth(110);
        edToday->SetEditValue(Variant(QXDllExport::GetSysDate()));
        line->addWidget(edToday);
    }
    line->addStretch(1);
    layout->addWidget(strip);

    platform::ui::Grid* grid = cashbank::AddReportGrid(this, layout, cdsData, QStringLiteral("CAccountID"), kind.columns);
    grdData = grid->View();
    cashbank::ColourCurrencyTotals(this, *grdData, *cdsData);
    // A double-click reaches ShowDetail even while the button is disabled, so ShowDetail checks
    // the row itself.
    connect(grdData, &QAbstractItemView::doubleClicked, this, [this] { ListFormBars::Run(this, [this] { ShowDetail(); }); });
    AttachGrid(grid);
    SetGridView(grdData);
    SetMainDataSet(cdsData);
    Timer = cashbank::FollowRows(this, *cdsData, [this] { UpdateState(); });
    // A new day reads the report again (a range reloads through its frame).
    if (edToday) {
        connect(edToday, &platform::ui::CustomEdit::EditValueChanged, this, [this] {
            // m_prepared keeps the date set by the first PrepareModule from starting a load of its
            // own, and clearing the date leaves the present rows standing.
            if (m_prepared && cdsData->Active() && !edToday->EditValue().IsEmpty())
                ListFormBars::Run(this, [this] {
                    BeginGridUpdate();
                    try {
                        LoadData(true);
                    } catch (...) {
                        // The grid update is ended on failure too, so that every BeginGridUpdate
                        // has its counterpart.
                        EndGridUpdate();
                        throw;
                    }
                    EndGridUpdate();
                });
        });
    }
}

// Removes the callbacks before the child objects are destroyed, so a late scroll or repaint cannot
// call into a form that is already being torn down.
TAcctDayReportForm::~TAcctDayReportForm()
{
    cdsData->AfterScroll = nullptr;
    grdData->OnGetContentStyle = nullptr;
}

// Gives null for an unknown name, and UpdateState uses the result unchecked, so only names given
// in the constructor may be passed.
QToolButton* TAcctDayReportForm::Button(const char* name) const
{
    return findChild<QToolButton*>(QLatin1String(name));
}

// An empty day editor gives an invalid date, which AfterLoadData takes as the sign to work out no
// figures.
QDate TAcctDayReportForm::FirstDay() const
{
    if (DateFrame)
        return DateFrame->BeginDate();
    const Variant v = edToday->EditValue();
    return v.IsEmpty() || v.IsNull() ? QDate() : v.ToDateTime().Date();
}

// A single-day report is a range whose first and last day are the same.
QDate TAcctDayReportForm::LastDay() const
{
    return DateFrame ? DateFrame->EndDate() : FirstDay();
}

void TAcctDayReportForm::PrepareModule(bool& canShow)
{
    SetObjType(m_kind.objType);
    SetTitle(QString::fromUtf8(m_kind.title));
    SetSubTitle(QStringLiteral("查阅"));
    TopCount = 0;
    FixedWhereText = QLatin1String(m_kind.fixedWhere);
    // The currency has to come first: AppendCurrencyTotals starts a new group at each change of
    // currency between neighbouring rows.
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
    // Set only after the base class has finished, so date changes during the preparation do not
    // read the report.
    m_prepared = true;
}

void TAcctDayReportForm::AfterLoadData()
{
    TChildBrowseForm::AfterLoadData();
    // Filled before the checks for an empty list, so cdsWhere holds the chosen days even when
    // there are no rows.
    cashbank::FillCondition(*cdsWhere, QString(), QString(), QString(), QString(), FirstDay(), LastDay());
    if (!cdsData->Active() || cdsData->IsEmpty()) {
        UpdateState();
        return;
    }
    // A range's dates are checked (with the frame's messages) before any
    // figure is read.
    if (DateFrame) {
        DateFrame->GetDateRange(QStringLiteral("DocDate"));
    } else if (!FirstDay().isValid()) {
        UpdateState();
        return;
    }
    cdsData->DisableControls();
    try {
        // The figures have to be complete before the totals are appended, since the subtotals are
        // sums of them. The controls stay disabled over both steps, so the grid does not show
        // half-filled rows.
        cashbank::FillReportFigures(*cdsData, m_kind.spec(), FirstDay(), LastDay());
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

void TAcctDayReportForm::ShowTexts()
{
    cashbank::ShowFigureTexts(*this, *cdsData);
}

void TAcctDayReportForm::UpdateState()
{
    // Stopped on direct calls as well, so a pending tick does not repeat the work.
    Timer->stop();
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    // Total rows carry a negative CAccountID, so the test for a value above 0 leaves the button
    // enabled on account rows only, where the kind asks for that.
    Button("btnShow")->setEnabled(rows && (!m_kind.detailOnAccountRowsOnly || FieldInt(*cdsData, "CAccountID") > 0));
}

void TAcctDayReportForm::UpdateShellActions()
{
    // The base class sets the actions first; the report's own restrictions come after it so that
    // they are not overwritten.
    TChildBrowseForm::UpdateShellActions();
    cashbank::DisableListActions();
}

// Returns an empty name on total rows, which have no AcctCode, and on an empty list; ShowDetail
// then opens nothing.
QString TAcctDayReportForm::DetailModule() const
{
    if (!cdsData->Active() || cdsData->IsEmpty() || FieldText(*cdsData, "AcctCode").isEmpty())
        return {};
    return AccountRowModule();
}

QString TAcctDayReportForm::AccountRowModule() const
{
    return QLatin1String(m_kind.detailModule);
}

void TAcctDayReportForm::ShowDetail()
{
    const QString module = DetailModule();
    if (module.isEmpty())
        return;
    cashbank::FillCondition(*cdsTemp, FieldText(*cdsData, "AcctCode"), FieldText(*cdsData, "FullName"),
                            FieldText(*cdsData, "CurrCode"), FieldText(*cdsData, "CurrName"), FirstDay(), LastDay());
    // The condition travels as the XML text of cdsTemp, a dataset separate from cdsWhere, so
    // opening the detail leaves the report's own condition unchanged.
    cashbank::OpenConditionList(module, Handle(), cdsTemp->XMLData());
}
