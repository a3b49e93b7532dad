/*
 * Shows an ageing analysis of one account's balances by item, split into day buckets the user
 * defines. The condition frame keeps its values in cdsWhere; LoadData checks them, gathers them
 * into a Conditions value, runs a server batch with it and then reads the result into cdsData.
 * AfterLoadData fits the grid to the result: bucket columns first, then the share rows, then the
 * cell texts. The row kind in NULLStr drives both colours and number texts. PrepareModule must
 * have run before LoadData does anything, and it opens the list empty so that the first real load
 * is left to the user.
 */
#include "modules/contrareconcile/FinGLComeGoDaysBForm.h"

#include "modules/recordkit/BucketEditor.h"

#include "client/IQXShell.h"
#include "client/QXListDataDM.h"
#include "framework/BookSnapshot.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/contrareconcile/FinGLComeGoDaysBuckets.h"
#include "modules/contrareconcile/FinGLComeGoDaysIfDBFrame.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "modules/glqueryframes/GLFramePeriods.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QToolButton>

using contrareconcile::TFinGLComeGoDaysIfDBFrame;
using platform::ClientDataSet;
using platform::Variant;

namespace {

// Used when the display currency has no format of its own: thousands separators and two to six
// decimals, with the negative form after the semicolon.
const QString kFallbackFormat = QStringLiteral(",0.00####;-,0.00####");

// Reads the given row directly and not the current record, because the grid asks for the style of
// rows the cursor is not on. A list without NULLStr gives an empty kind, which means no special
// style.
QString Kind(ClientDataSet& data, int row)
{
    const platform::Field* f = data.FindField(QStringLiteral("NULLStr"));
    return f ? data.ValueAt(row, f->Index()).ToString().trimmed() : QString();
}

} // namespace

TFinGLComeGoDaysBForm::TFinGLComeGoDaysBForm()
{
    setObjectName(QStringLiteral("FinGLComeGoDaysBForm"));
    setWindowTitle(QStringLiteral("账龄分析表"));
    SetObjType(2043);
    TopCount = 0;
    AutoRefresh = false;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The filter bar: the two buttons that show and hide the condition panels.
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("plIfBar"));
    auto* barLine = new QHBoxLayout(bar);
    barLine->setContentsMargins(4, 0, 4, 0);
    barLine->addStretch(1);
    const auto barButton = [&](const char* name, const QString& text, const QString& hint) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        barLine->addWidget(b);
        return b;
    };
    btnHideIfBar = barButton("btnHideIfBar", QStringLiteral("▲"), QStringLiteral("隐藏查询条件"));
    btnShowIfBar = barButton("btnShowIfBar", QStringLiteral("▼"), QStringLiteral("显示查询条件"));
    btnShowIfBar->hide();
    layout->addWidget(bar);

    plNote = new QWidget(this);
    plNote->setObjectName(QStringLiteral("plNote"));
    auto* note = new QHBoxLayout(plNote);
    note->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plNote);

    platform::ui::Grid* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("cxgData"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    cdsData->SetProviderName(QStringLiteral("QX_FinGLComeGoDays"));
    ListProviderName = QStringLiteral("QX_FinGLComeGoDays");
    grdData = grid->CreateView();
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->SetDataSet(cdsData);
    grdData->SetKeyFieldNames(QStringLiteral("RowID"));
    grdData->SetEditing(false);
    grdData->SetRowSelect(true);
    static const platform::ui::ColumnSpec columns[] = {
        {"ItemCode", "项目代码", 90},  {"ItemName", "项目名称", 160}, {"BalanceSUM", "余额", 100},
        {"DebitSUM", "累计借方", 100}, {"CreditSUM", "累计贷方", 100}, {"NULLStr", " ", 20},
    };
    platform::ui::AddColumns(*grdData, QStringLiteral("grdData"), columns);
    AttachGrid(grid);
    SetGridView(grdData);
    SetMainDataSet(cdsData);
    cdsCurrency = CreateClientDataSet(QStringLiteral("cdsCurrency"));

    plCK = new QWidget(this);
    plCK->setObjectName(QStringLiteral("plCK"));
    auto* ck = new QHBoxLayout(plCK);
    ck->setContentsMargins(4, 2, 4, 2);
    ckDueTag = new QCheckBox(QStringLiteral("包含未登帐凭证"), plCK);
    ckDueTag->setObjectName(QStringLiteral("ckDueTag"));
    // Set before the toggled handler is connected, so building the form starts no load.
    ckDueTag->setChecked(true);
    ck->addWidget(ckDueTag);
    ck->addStretch(1);
    layout->addWidget(plCK);

    // Exactly one of the two buttons shows at a time, the one that leads to the other state. The
    // constructor leaves the form as panels(true) would, which is why btnShowIfBar starts hidden.
    const auto panels = [this](bool visible) {
        plNote->setVisible(visible);
        plCK->setVisible(visible);
        btnHideIfBar->setVisible(visible);
        btnShowIfBar->setVisible(!visible);
    };
    connect(btnHideIfBar, &QToolButton::clicked, this, [panels] { panels(false); });
    connect(btnShowIfBar, &QToolButton::clicked, this, [panels] { panels(true); });
    connect(ckDueTag, &QCheckBox::toggled, this, [this](bool on) {
        if (!Frame || !Frame->cdsWhere->Active())
            return;
        // Conditions reads DueTag from this record and not from the check box, so the new value
        // has to be posted before the reload.
        glqueryframes::EditRecord(*Frame->cdsWhere);
        Frame->cdsWhere->FieldByName(QStringLiteral("DueTag")).SetAsBoolean(on);
        glqueryframes::PostRecord(*Frame->cdsWhere);
        ListFormBars::Run(this, [this] { LoadData(true); });
    });

    // Totals green, shares olive; the focused row in the window's colours.
    const auto style = [this](const QColor& text) {
        auto* s = new platform::ui::GridStyle(this);
        s->SetTextColor(text);
        return s;
    };
    platform::ui::GridStyle* focused = style(palette().color(QPalette::WindowText));
    focused->SetColor(palette().color(QPalette::Base));
    platform::ui::GridStyle* green = style(QColor(0, 128, 0));
    platform::ui::GridStyle* olive = style(QColor(128, 128, 0));
    grdData->OnGetContentStyle = [this, focused, green, olive](int row,
                                                               const platform::ui::GridColumn*) -> platform::ui::GridStyle* {
        if (!cdsData->Active())
            return nullptr;
        // Tested before the row kind, so a focused total or share row loses its green or olive.
        if (row == grdData->FocusedRow())
            return focused;
        const QString kind = Kind(*cdsData, row);
        if (kind == u"1" || kind == u"3")
            return green;
        if (kind == u"2" || kind == u"4")
            return olive;
        return nullptr;
    };
}

// The style callback is dropped first because it reads cdsData and grdData, which must not happen
// while the form is being taken down. The frame is deleted here, after FreeSelectors, and not left
// to the parent widget's cleanup.
TFinGLComeGoDaysBForm::~TFinGLComeGoDaysBForm()
{
    grdData->OnGetContentStyle = nullptr;
    if (Frame) {
        Frame->FreeSelectors();
        delete Frame;
        Frame = nullptr;
    }
}

void TFinGLComeGoDaysBForm::InitData()
{
    // The shell's currency list, for the display formats.
    if (!cdsCurrency->Active() && QXDllExport::ListData) {
        // A failure to get the shell's list is dropped on purpose: cdsCurrency then stays closed
        // and LoadData uses kFallbackFormat.
        try {
            ClientDataSet& shell = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_DocCur"));
            if (shell.Active())
                cdsCurrency->SetData(shell.Data());
        } catch (const platform::Error&) {
        }
    }
    // An empty list of four buckets, so the grid has its fields before the
    // first load.
    if (AccessLevel() > 0)
        Batches().Run(comegodays::InitDataText());
}

// The frame is built on the first call and kept for later ones. During that first call m_prepared
// is still false, so a refresh raised by the frame while it is set up returns from LoadData at
// once.
void TFinGLComeGoDaysBForm::PrepareModule(bool& canShow)
{
    SetTitle(QStringLiteral("账龄分析表"));
    SetSubTitle(QStringLiteral("查阅"));
    if (!Frame) {
        Frame = new TFinGLComeGoDaysIfDBFrame(plNote);
        plNote->layout()->addWidget(Frame);
        Frame->ckOnlySelect->setChecked(true);
        Frame->setFont(font());
        Frame->OnRefresh = [this](bool) { ListFormBars::Run(this, [this] { LoadData(true); }); };
        Frame->InitFrame();
        // The form starts without an item type.
        Frame->ClearItemType();
        WhereDataSet = Frame->cdsWhere;
        Frame->show();
    }
    // A condition no row can meet: the load below brings the list's fields but no rows. It is
    // cleared again afterwards so that it does not stay in force for real loads.
    WhereText = QStringLiteral("-1=1");
    TopCount = 0;
    FixedOrderText = QStringLiteral("DC DESC, ItemCode");
    OrderText.clear();
    TChildBrowseForm::PrepareModule(canShow);
    InitData();
    // Calls the base class directly because this form's own LoadData does nothing until m_prepared
    // is set, and would also want an account.
    if (!cdsData->Active() && AccessLevel() > 0)
        TChildBrowseForm::LoadData(false);
    WhereText.clear();
    ShowNoDataHint(QStringLiteral("请指定账龄分析表查询条件后，单击刷新数据按钮！"));
    m_prepared = true;
}

void TFinGLComeGoDaysBForm::ShowModule(bool& canShow)
{
    // The analysis never reloads by itself.
    AutoRefresh = false;
    TChildBrowseForm::ShowModule(canShow);
}

// Reads Frame without a test, so it may be called only once PrepareModule has built it. The period
// and the names come from the cdsWhere record, while the item range and the buckets come from the
// frame itself.
comegodays::Conditions TFinGLComeGoDaysBForm::Conditions() const
{
    const ClientDataSet& w = *Frame->cdsWhere;
    comegodays::Conditions c;
    c.itemType = glqueryframes::Text(w, "ItemType");
    c.beginPeriodID = glqueryframes::Number(w, "BeginPeriodID");
    c.currCode = glqueryframes::Text(w, "CurrCode");
    c.systemCurrency = QXDllExport::SysValues.SysCur;
    const QString begin = glqueryframes::Text(w, "BeginCurrCode");
    // The currency whose number format is used: a single chosen currency wins; with all currencies
    // chosen, the account's own currency is taken if it has a single one; otherwise the system
    // currency. For example, all currencies on an account kept in USD displays in USD.
    if (!c.currCode.startsWith(QLatin1String(comegodays::AllCur)))
        c.displayCurr = c.currCode;
    else if (!begin.isEmpty() && begin != QLatin1String(comegodays::AllCur))
        c.displayCurr = begin;
    else
        c.displayCurr = c.systemCurrency;
    c.dueTag = glqueryframes::Flag(w, "DueTag");
    c.acctCode = glqueryframes::Text(w, "BeginAcctCode");
    c.acctType = glqueryframes::Number(w, "BeginAcctType");
    c.levelCode = glqueryframes::Text(w, "BeginLevelCode");
    c.acctDC = glqueryframes::Text(w, "BeginAcctDC");
    c.glStartPeriodID = glqueryframes::SysInitNumber("GLStartPeriodID");
    c.openingDate = Frame->OpeningDate();
    c.beginCode = Frame->RangeBegin();
    c.endCode = Frame->RangeEnd();
    // At least one bucket is passed on, even when the frame reports none.
    c.count = std::max(1, Frame->BucketCount());
    c.bounds = Frame->Buckets().Bounds();
    return c;
}

// Returns silently when the form is not prepared, no account is entered or CheckConditions
// refuses; the account test comes first, so CheckConditions is not called for an empty account.
// Invalid buckets raise an error instead, before any batch runs, and the rows on show stay.
void TFinGLComeGoDaysBForm::LoadData(bool reload)
{
    if (!m_prepared || !Frame || Frame->edBeginAcctCode->EditText().isEmpty() || !Frame->CheckConditions())
        return;
    QXDllExport::WaitScope wait;
    // Has to come before Conditions, which takes the period from the frame's record.
    Frame->ResolvePeriod();
    ClientDataSet& w = *Frame->cdsWhere;
    glqueryframes::EditRecord(w);
    w.FieldByName(QStringLiteral("CurrName")).SetAsString(Frame->CurrencyText());
    w.FieldByName(QStringLiteral("ItemTypeDesc")).SetAsString(Frame->ItemTypeText());
    glqueryframes::PostRecord(w);
    // Folds the edits into the record's data, so the conditions do not remain as pending changes.
    w.MergeChangeLog();
    if (const QString refusal = Frame->Buckets().Invalid(); !refusal.isEmpty())
        throw platform::Error(refusal);
    // Without a right on 2043 nothing runs: the server refuses the batch.
    if (AccessLevel() <= 0)
        return;
    const comegodays::Conditions c = Conditions();
    m_formatStr = kFallbackFormat;
    if (cdsCurrency->Active() && cdsCurrency->Locate(QStringLiteral("CurrCode"), Variant(c.displayCurr)))
        if (const QString f = glqueryframes::Text(*cdsCurrency, "FormatStr"); !f.isEmpty())
            m_formatStr = f;
    {
        // The batch and the read of its table in one consistent view; a
        // failing batch raises and the list keeps its rows.
        bookbase::ReadSnapshot snapshot;
        Batches().ClearMemo();
        comegodays::Run(Batches(), c);
        // Taken only after the batch has succeeded, so after a failing batch m_titles still fits
        // the rows on show. It must be set before AfterLoadData, which counts the buckets by it.
        m_titles = Frame->Buckets().Titles();
        grdData->BeginUpdate();
        cdsData->DisableControls();
        // Undoes the two calls above in reverse order, also when the read throws; otherwise the
        // grid would stay frozen.
        struct End {
            TFinGLComeGoDaysBForm& f;
            ~End()
            {
                f.cdsData->EnableControls();
                f.grdData->EndUpdate();
            }
        } end{*this};
        // The conditions have already reached the server through the batch, so the read of its
        // result needs no filter.
        WhereText.clear();
        TChildBrowseForm::LoadData(reload);
        snapshot.Commit();
    }
    ApplyColumnLayout();
}

void TFinGLComeGoDaysBForm::AfterLoadData()
{
    TChildBrowseForm::AfterLoadData();
    // Comes before the Active test because a closed list must also lose its old bucket columns. It
    // also sets m_bucketColumns, which ShowTexts needs to find the bucket fields.
    BucketColumns();
    if (!cdsData->Active())
        return;
    comegodays::ApplyShares(*cdsData, int(m_titles.size()));
    ShowTexts();
}

// The bucket columns of the list as loaded: after "余额", titled by the
// buckets; the columns of buckets that went are freed.
void TFinGLComeGoDaysBForm::BucketColumns()
{
    platform::ui::GridColumn* balance = grdData->ColumnByFieldName(QStringLiteral("BalanceSUM"));
    // The old column count goes in and the new one comes back, so m_bucketColumns has to be stored
    // for the next rebuild. A closed list passes no titles.
    m_bucketColumns = recordkit::RebuildBucketColumns(
        *grdData, cdsData->Active() ? m_titles : QStringList(), m_bucketColumns, {QStringLiteral("BalanceSUM%1")},
        QStringLiteral("BalanceSUM"),
        [balance](platform::ui::GridColumn& column, int bucket) {
            column.SetVisible(true);
            if (balance)
                column.SetIndex(balance->Index() + bucket);
        },
        cdsData);
}

// Amount texts: on share rows the value and "%", else the value in the
// display currency's format; empty cells stay empty.
void TFinGLComeGoDaysBForm::ShowTexts()
{
    QStringList names{QStringLiteral("BalanceSUM"), QStringLiteral("DebitSUM"), QStringLiteral("CreditSUM")};
    for (int i = 1; i <= m_bucketColumns; ++i)
        names << QStringLiteral("BalanceSUM%1").arg(i);
    // The handlers are set again after each load, since the number of bucket fields can change
    // with the conditions. A field the list does not have is skipped.
    for (const QString& name : names) {
        platform::Field* field = cdsData->FindField(name);
        if (!field)
            continue;
        field->OnGetText = [this](platform::Field& f, QString& text, bool) {
            if (f.IsNull()) {
                text.clear();
                return;
            }
            // The kind comes from the current record of cdsData, the one whose field text is being
            // asked for.
            const QString kind = glqueryframes::Text(*cdsData, "NULLStr");
            if (kind == u"2" || kind == u"4") {
                // The value is already a percentage and is not multiplied: 37.5 shows as "37.50%".
                text = QString::number(f.AsFloat(), 'f', 2) + u'%';
                return;
            }
            text = f.AsString();
            FormatNumberText(text, m_formatStr);
        };
    }
}

// The two states are set after the base class has run, so that its own settings do not replace
// them. Without a shell nothing more is done.
void TFinGLComeGoDaysBForm::UpdateShellActions()
{
    TChildBrowseForm::UpdateShellActions();
    if (IQXShell* shell = QXDllExport::ShellIntf) {
        shell->SetActionState(QStringLiteral("sbSortBy"), false, true);
        shell->SetActionState(QStringLiteral("sbFind"), false, true);
    }
}
