/*
 * Shows the comparison for a chosen account, currency and date range in a grid that cannot be
 * edited. The constructor builds and connects the controls, PrepareModule gives them their first
 * values, and LoadData turns them into a request for the engine. After the engine has filled
 * cdsData, the kind may add figures of its own, and then the display handlers are attached. Those
 * handlers change only the text on screen, never the stored values. A completed load ends in
 * UpdateState, which sets the journal button.
 */
#include "modules/cashbank/LedgerCollateBForm.h"

#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/DateifFrame.h"
#include "modules/cashbank/CashierListParts.h"
#include "modules/cashbank/LineFields.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QTimer>
#include <QToolButton>

using cashbank::FieldInt;
using cashbank::FieldText;
using platform::ClientDataSet;
using platform::Field;

// Only a reference to kind is kept, and PrepareModule and LoadData read it later, so the kind must
// outlive the form.
TLedgerCollateBForm::TLedgerCollateBForm(const cashbank::CollateKind& kind) : m_kind(kind)
{
    setObjectName(QLatin1String(kind.objectName));
    setWindowTitle(QString::fromUtf8(kind.title));
    LayoutNo = QLatin1String(kind.layoutNo);
    const auto [layout, toolbar, tools] = ListFormBars::AddModuleToolbar(
        this, [this] { First(); }, [this] { Prior(); }, [this] { Next(); }, [this] { Last(); });
    ListFormBars::AddCommandButton(this, toolbar, tools, QString::fromUtf8(kind.journalCaption),
                                   QStringLiteral("btnShow"), QString::fromUtf8(kind.journalHint),
                                   [this] { ShowJournal(); });
    tools->addStretch(1);
    layout->addWidget(toolbar);

    cdsData = RemoteDataSet("cdsData", "QX_TillCollate");
    cdsWhere = CreateClientDataSet(QStringLiteral("cdsWhere"));
    QHBoxLayout* strip = AddAccountStrip(layout, QString::fromUtf8(kind.accountLabel));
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
    for (const cashbank::CollateColumn& c : kind.columns) {
        platform::ui::GridColumn* column = grdData->CreateColumn(QLatin1String(c.field));
        column->setObjectName(QStringLiteral("col") + QLatin1String(c.field));
        column->SetCaption(QString::fromUtf8(c.caption));
        column->SetWidth(c.width);
        // Matches by part of the name, so CashierValue and DifferenceValueFC are both
        // right-aligned, as is any column a kind adds with "Value" in its field name.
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

TLedgerCollateBForm::~TLedgerCollateBForm()
{
    // The dataset is not destroyed here, so its scroll handler is cut first; a later scroll could
    // otherwise call into a form whose derived part is already gone.
    cdsData->AfterScroll = nullptr;
}

void TLedgerCollateBForm::PrepareModule(bool& canShow)
{
    SetObjType(m_kind.objType);
    // Held until the base preparation is done, while the dates and the account get their first
    // values. LoadData does not test it.
    m_guard = true;
    SetTitle(QString::fromUtf8(m_kind.title));
    SetSubTitle(QString::fromUtf8(m_kind.subTitle));
    // Set before Init, so a refresh raised by the frame from then on has somewhere to go; LoadData
    // returns early as long as no account or currency is chosen.
    DateFrame->OnRefresh = [this](bool disable) { LoadData(disable); };
    DateFrame->Init(QStringLiteral("AC"));
    cashbank::OpenListAccounts(*cdsAccount, *cdsCur, QString::fromUtf8(m_kind.accountFilter));
    WhereDataSet = cdsWhere;
    if (!cdsAccount->IsEmpty()) {
        edItAcct->SetEditValue(cdsAccount->FieldByName(QStringLiteral("AcctID")).Value());
        AccountChanged();
    }
    TopCount = 0;
    SaveLayouts = false;
    TChildBrowseForm::PrepareModule(canShow);
    m_guard = false;
    // The check on Active avoids a second computation when a load has already happened during
    // preparation.
    if (m_kind.loadWhenPrepared && !cdsData->Active())
        LoadData(true);
}

// Does nothing by default, so a kind whose figures all come from the engine need not override it.
void TLedgerCollateBForm::AfterCompute(const QDate&, const QDate&) {}

void TLedgerCollateBForm::LoadData(bool reload)
{
    // Each load computes everything again, whatever the caller passes.
    Q_UNUSED(reload);
    const QDate begin = DateFrame->BeginDate(), end = DateFrame->EndDate();
    // Leaves the rows of the previous load in place when a choice is missing or a date is invalid.
    if (edItAcct->EditValue().IsEmpty() || edItCur->EditValue().IsEmpty() || !begin.isValid() || !end.isValid())
        return;
    cdsAccount->Locate(QStringLiteral("AcctID"), edItAcct->EditValue());
    // The search is by currency alone, so cdsCur must already hold the rows of the chosen account;
    // the account's code, name and direction are read from the row found here.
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
    // Without an open row both period ids stay 0. Compute then finds them equal and takes its
    // first-period path, asking for PeriodID = 0.
    if (ClientDataSet* info = QXDllExport::SysInitInfoData; info && info->Active() && !info->IsEmpty()) {
        r.glNowPeriodID = FieldInt(*info, "GLNowPeriodID");
        r.glStartPeriodID = FieldInt(*info, "GLStartPeriodID");
    }
    cashbank::FillCondition(*cdsWhere, r.acctCode, edItAcct->DisplayText(), r.currCode, FieldText(*cdsCur, "CurrName"),
                            begin, end);
    // Must be matched by EndUpdate on the normal path and on the failing one.
    grdData->BeginUpdate();
    try {
        // CollateKind leaves side null by default and it is called without a test, so each kind
        // has to supply it.
        cashbank::glcollate::Compute(*cdsData, m_kind.side(), r);
        // Compute has enabled the controls again at its end, so they are disabled anew while
        // AfterCompute moves through the rows and edits them.
        cdsData->DisableControls();
        AfterCompute(begin, end);
        // AfterCompute may leave the cursor on any row; the view starts again at the first.
        cdsData->First();
        cdsData->EnableControls();
    } catch (...) {
        cdsData->EnableControls();
        // Releases the grid before the error travels on, so that a failed load does not leave it
        // frozen.
        grdData->EndUpdate();
        throw;
    }
    grdData->EndUpdate();
    if (Field* f = cdsData->FindField(QStringLiteral("NullStr")))
        f->SetVisible(true);
    // Compute has closed and reopened the dataset, so the handlers are attached after each load.
    // This one replaces the shown text only: the field still holds "01" to "04", which the engine
    // searches by, and an unknown code is shown as it is.
    if (Field* f = cdsData->FindField(QStringLiteral("ItemCode")))
        f->OnGetText = [](Field& field, QString& text, bool) {
            const QString v = field.AsString();
            text = v == u"01"   ? QStringLiteral("期初余额")
                   : v == u"02" ? QStringLiteral("本期借方")
                   : v == u"03" ? QStringLiteral("本期贷方")
                   : v == u"04" ? QStringLiteral("期末余额")
                                : v;
        };
    // Compute writes only the first three of these; the other two get a handler only if the
    // dataset has such fields.
    for (const char* name : {"CashierValueFC", "GLValueFC", "DifferenceValueFC", "WasteBookValueFC", "CheckValueFC"})
        if (Field* f = cdsData->FindField(QLatin1String(name)))
            f->OnGetText = [this](Field& field, QString& text, bool) {
                // Zeros were stored as NULL, so they start from an empty text here.
                text = field.IsNull() ? QString() : field.AsString();
                const QString shown = FieldText(*cdsData, "FormatStr");
                // The fallback shows at least two decimals and at most six, so 1234.5 becomes
                // 1,234.50.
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

void TLedgerCollateBForm::ShowJournal()
{
    // A double click does not pass through the button's enabled state, so the same conditions are
    // tested here, and OpenJournal can count on a current row with an account code.
    if (!cdsData->Active() || cdsData->IsEmpty() || FieldText(*cdsData, "AcctCode").isEmpty())
        return;
    OpenJournal();
}

void TLedgerCollateBForm::UpdateState()
{
    // This method is also the callback given to FollowRows, so stopping the timer drops a pending
    // tick that would only repeat the update.
    Timer->stop();
    Button("btnShow")->setEnabled(cdsData->Active() && !cdsData->IsEmpty());
}

void TLedgerCollateBForm::UpdateShellActions()
{
    // The base goes first, so that actions it enables are switched off afterwards; in the other
    // order it could turn them on again.
    TChildBrowseForm::UpdateShellActions();
    cashbank::DisableListActions();
}
