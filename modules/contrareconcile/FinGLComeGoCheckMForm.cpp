// The current-account write-off (see FinGLComeGoCheckMForm.h).

#include "modules/contrareconcile/FinGLComeGoCheckMForm.h"

#include "client/IQXShell.h"
#include "client/QXListDataDM.h"
#include "client/ShellText.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/contrareconcile/ComeGoIfFrame.h"
#include "modules/contrareconcile/FinGLComeGoCheckCancelMForm.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "modules/glqueryframes/GLFramePeriods.h"
#include "platform/core/ErrorText.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>

using contrareconcile::TFinGLComeGoCheckIfDBFrame;
using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;
namespace writeoff = contrareconcile::writeoff;

namespace {

// Lists ledger lines chosen in a filter frame, lets the user tick them by double click, and writes
// the ticked ones off against each other. Refreshes and checkbox changes go through LoadData,
// which checks the conditions, restarts m_ticks, then reads the lines and the opening balance.
// Double clicks feed m_ticks, whose sums and CanWriteOff state drive the labels and the write-off
// button. btnHRunClick saves lines, opening and history in one transaction and reloads;
// btnCanleClick undoes write-offs from a date on. PrepareModule must create Frame before LoadData
// can do anything.
constexpr int kObjType = 2041;
const QString kAmountFormat = QStringLiteral(",0.######;-,0.######");
const QColor kClearedColour(212, 208, 200);   // the border colour of cleared lines

QString FieldText(const ClientDataSet& ds, const char* field)
{
    return glqueryframes::Text(ds, field);
}

} // namespace

TFinGLComeGoCheckMForm::TFinGLComeGoCheckMForm()
{
    setObjectName(QStringLiteral("FinGLComeGoCheckMForm"));
    setWindowTitle(QStringLiteral("往来核销"));
    LayoutNo = QStringLiteral("1");
    BuildControls();
}

TFinGLComeGoCheckMForm::~TFinGLComeGoCheckMForm()
{
    // The handler captures this form and ends in UpdateState, so it is detached before anything is
    // torn down; a late scroll would otherwise reach objects already gone.
    if (cdsData)
        cdsData->AfterScroll = nullptr;
    // The selectors are released while the frame still exists. Frame is then set to null because
    // LoadData and the checkbox handler test it before use.
    if (Frame) {
        Frame->FreeSelectors();
        delete Frame;
        Frame = nullptr;
    }
    // The dialog is null if undo was never opened, and deleting null does nothing. Otherwise Qt
    // removes the deleted child from its parent, so it is not destroyed a second time.
    delete CancelDialog;
}

void TFinGLComeGoCheckMForm::BuildControls()
{
    // These lambdas look up cdsData when clicked, not now: the data set is created further down in
    // this method.
    const auto [layout, toolbar, tools] = ListFormBars::AddModuleToolbar(
        this, [this] { if (cdsData->Active()) First(); }, [this] { if (cdsData->Active()) Prior(); },
        [this] { if (cdsData->Active()) Next(); }, [this] { if (cdsData->Active()) Last(); });
    ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("查阅凭证"), QStringLiteral("btnShow"),
                                   QStringLiteral("显示记帐凭证"), [this] { btnShowClick(); });
    ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("原始凭证"), QStringLiteral("btnRefDoc"),
                                   QStringLiteral("显示原始凭证"), [this] { btnRefDocClick(); });
    QToolButton* undo = ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("取消核销"),
                                                       QStringLiteral("btnCanle"), QString(), [this] { btnCanleClick(); });
    // Undo works by date and not by the listed lines, so this button is enabled here and
    // UpdateState leaves it alone.
    undo->setEnabled(true);
    tools->addStretch(1);
    layout->addWidget(toolbar);

    plNote = new QWidget(this);
    plNote->setObjectName(QStringLiteral("plNote"));
    plNote->setMinimumHeight(32);
    layout->addWidget(plNote);

    // The filter bar's two buttons at the top of the list.
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("plIfBar"));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(2, 0, 2, 0);
    btnShowIfBar = ListFormBars::AddSpeedButton(this, barRow, "btnShowIfBar", QStringLiteral("▼"), 18);
    btnShowIfBar->setToolTip(QStringLiteral("显示记录筛选板"));
    btnHideIfBar = ListFormBars::AddSpeedButton(this, barRow, "btnHideIfBar", QStringLiteral("▲"), 18);
    btnHideIfBar->setToolTip(QStringLiteral("隐藏记录筛选板"));
    barRow->addStretch(1);
    connect(btnShowIfBar, &TQXSpeedButton::OnClick, this, [this] { ShowFilterBar(true); });
    connect(btnHideIfBar, &TQXSpeedButton::OnClick, this, [this] { ShowFilterBar(false); });
    layout->addWidget(bar);

    plInit = new QWidget(this);
    plInit->setObjectName(QStringLiteral("plInit"));
    auto* initRow = new QHBoxLayout(plInit);
    initRow->setContentsMargins(6, 2, 6, 2);
    const auto label = [this](QHBoxLayout* row, const QString& text, const char* name) {
        auto* l = glqueryframes::Label(this, text, name);
        row->addWidget(l);
        return l;
    };
    lbInit = label(initRow, QStringLiteral("初始化期初余额："), "lbInit");
    lbInitValue = label(initRow, QString(), "lbInitValue");
    initRow->addSpacing(24);
    lbInitNot = label(initRow, QStringLiteral("未核销初始化期初余额："), "lbInitNot");
    lbInitNotValue = label(initRow, QString(), "lbInitNotValue");
    initRow->addStretch(1);
    // The band is one grid row plus 4 pixels high, so a row height of 20 gives 24. While no row
    // height is set, 24 is used directly.
    plInit->setFixedHeight(QXFrame::CGridDataRowHeight > 0 ? QXFrame::CGridDataRowHeight + 4 : 24);
    plInit->hide();
    layout->addWidget(plInit);

    auto* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("cxgData"));
    // Three data sets share the shell's connection: cdsData holds the listed lines, cdsInit the
    // opening balances, and cdsHistory is opened empty at write-off time to take the new history
    // rows.
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_FinGLComeGoCheck"));
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    cdsInit = CreateClientDataSet(QStringLiteral("cdsInit"));
    cdsInit->SetProviderName(QStringLiteral("QX_FINGLItemBalanceInit"));
    cdsInit->SetRemoteServer(QXDllExport::ShellConnection);
    cdsHistory = CreateClientDataSet(QStringLiteral("cdsHistory"));
    cdsHistory->SetProviderName(QStringLiteral("QX_FinGLComeGoHistory"));
    cdsHistory->SetRemoteServer(QXDllExport::ShellConnection);

    grdData = grid->CreateView();
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->SetDataSet(cdsData);
    grdData->SetKeyFieldNames(QStringLiteral("RowID"));
    // The grid takes no typing. A line is ticked through the double click alone, which keeps
    // m_ticks and the records in step.
    grdData->SetEditing(false);
    grdData->SetRowSelect(true);
    grdData->SetShowFooter(true);
    const platform::ui::ColumnSpec columns[] = {
        {"DocTaxDate", "业务日期", 80},     {"DocSNum", "凭证字号", 80},      {"ItExplanation", "摘要", 200},
        {"ItDebit", "借方", 100},          {"ItDebitFC", "借方(原币)", 100}, {"ItCredit", "贷方", 100},
        {"ItCreditFC", "贷方(原币)", 100}, {"Price", "单价", 80, false},     {"Qty", "数量", 80, false},
        {"ComeAndGoTag", "两清", 40},       {"UMCode", "单位", 50, false},    {"UMName", "单位名称", 60, false},
        {"RefInfo1", "参考信息1", 80, false}, {"RefInfo2", "参考信息2", 80, false}, {"ItDesc", "核算描述", 150, false},
        {"DeciDigit", "小数位", 40, false}, {"FormatStr", "格式", 60, false}, {"ItBalance", "已核销", 90, false},
        {"ItBalanceFC", "已核销(原币)", 90, false}, {"AutoTag", "系统分录", 40, false},
    };
    platform::ui::AddColumns(*grdData, QStringLiteral("grdData"), columns);
    // The footer formats set here are starting values: PrepareModule replaces those of the local
    // columns, and LoadData those of the foreign ones.
    for (const char* amount : {"ItDebit", "ItDebitFC", "ItCredit", "ItCreditFC"}) {
        platform::ui::GridColumn* c = grdData->ColumnByFieldName(QLatin1String(amount));
        c->SetDisplayFormat(kAmountFormat);
        c->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
        c->SetSummary(platform::ui::SummaryKind::Sum);
        c->SetSummaryFormat(kAmountFormat);
    }
    grdData->ColumnByFieldName(QStringLiteral("ComeAndGoTag"))->SetAlignment(Qt::AlignCenter);
    m_clearedStyle = new platform::ui::GridStyle(this);
    m_clearedStyle->SetColor(kClearedColour);
    m_tickedStyle = new platform::ui::GridStyle(this);
    QFont bold = font();
    bold.setBold(true);
    m_tickedStyle->SetFont(bold);
    // The grid asks for the style of any visible row, so values are read by row number and not
    // from the current record. The cleared test comes before the tick test, so a cleared line is
    // greyed even if its tick is set. Null means the default look.
    grdData->OnGetContentStyle = [this](int row, const platform::ui::GridColumn*) -> platform::ui::GridStyle* {
        if (!cdsData->Active())
            return nullptr;
        const auto text = [this, row](const char* field) {
            const platform::Field* f = cdsData->FindField(QLatin1String(field));
            return f ? cdsData->DisplayTextAt(row, f->Index()) : QString();
        };
        const auto value = [this, row](const char* field) {
            const platform::Field* f = cdsData->FindField(QLatin1String(field));
            return f ? cdsData->ValueAt(row, f->Index()) : Variant();
        };
        // A line with a debit amount is judged by its debit side, else by its credit side.
        const bool debit = !value("ItDebit").IsEmpty();
        // Texts are compared, not numbers, and both the local and the foreign amount must agree. A
        // debit of 100.00 with 100.00 cleared in both currencies is grey; with 60.00 cleared it is
        // not. Display formats therefore affect this test.
        const bool cleared = text("ItBalance") == text(debit ? "ItDebit" : "ItCredit") &&
                             text("ItBalanceFC") == text(debit ? "ItDebitFC" : "ItCreditFC");
        if (cleared)
            return m_clearedStyle;
        // An empty tick field counts as not ticked and is never converted.
        const Variant tick = value("ComeAndGoTag");
        return !tick.IsEmpty() && tick.ToBool() ? m_tickedStyle : nullptr;
    };
    // grdDataCellDblClick reports a refused tick by throwing, and Qt does not support exceptions
    // leaving a slot, hence the call through ListFormBars::Run.
    connect(grdData, &QAbstractItemView::doubleClicked, this,
            [this] { ListFormBars::Run(this, [this] { grdDataCellDblClick(); }); });
    AttachGrid(grid);
    SetGridView(grdData);
    SetMainDataSet(cdsData);
    // A load moves the cursor many times, so the buttons are not re-evaluated then; LoadData's
    // final step does it once at the end.
    cdsData->AfterScroll = [this](ClientDataSet&) {
        if (!Loading())
            UpdateState();
    };

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("plBottom"));
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(6, 3, 6, 3);
    label(bottomRow, QStringLiteral("核销借方金额："), "lbDebit");
    lbDebitSum = label(bottomRow, QString(), "lbDebitSum");
    lbDebitSum->setMinimumWidth(110);
    bottomRow->addSpacing(16);
    label(bottomRow, QStringLiteral("核销贷方金额："), "lbCredit");
    lbCreditSum = label(bottomRow, QString(), "lbCreditSum");
    lbCreditSum->setMinimumWidth(110);
    bottomRow->addStretch(1);
    ckDueTag = new platform::ui::CheckBox(QStringLiteral("包含未登帐凭证"), bottom);
    ckDueTag->setObjectName(QStringLiteral("ckDueTag"));
    bottomRow->addWidget(ckDueTag);
    ckAll = new platform::ui::CheckBox(QStringLiteral("显示已清算分录"), bottom);
    ckAll->setObjectName(QStringLiteral("ckAll"));
    bottomRow->addWidget(ckAll);
    btnHRun = ListFormBars::AddCommandButton(this, bottom, bottomRow, QStringLiteral("核销"), QStringLiteral("btnHRun"),
                                             QString(), [this] { btnHRunClick(); });
    btnHRun->setEnabled(false);
    layout->addWidget(bottom);
    for (platform::ui::CheckBox* box : {ckDueTag, ckAll})
        connect(box, &platform::ui::CheckBox::EditValueChanged, this, [this] {
            // Binding the boxes in PrepareModule can change their values. Without this test that
            // would start a load before the frame is ready.
            if (m_loadingFrame || !Frame)
                return;
            // The new box value must be posted into the condition record first, because
            // LineCondition reads DueTag and AllTag from there and not from the boxes.
            glqueryframes::PostRecord(*Frame->cdsWhere);
            ListFormBars::Run(this, [this] { LoadData(true); });
        });
}

QToolButton* TFinGLComeGoCheckMForm::Button(const char* name) const
{
    return findChild<QToolButton*>(QLatin1String(name));
}

int TFinGLComeGoCheckMForm::Run(QDialog& dialog)
{
    // When RunDialog is set, it replaces the modal loop and its return value stands for the user's
    // answer.
    return RunDialog ? RunDialog(dialog) : dialog.exec();
}

// ------------------------------------------------------------------ preparation

void TFinGLComeGoCheckMForm::PrepareModule(bool& canShow)
{
    SetObjType(kObjType);
    SetTitle(QStringLiteral("往来核销"));
    SetSubTitle(QStringLiteral("处理"));
    m_amountFormat = QXDllExport::SysValues.CurFormat;
    for (const char* f : {"ItDebit", "ItCredit"})
        grdData->ColumnByFieldName(QLatin1String(f))->SetSummaryFormat(m_amountFormat.isEmpty() ? kAmountFormat
                                                                                                 : m_amountFormat);
    btnShowIfBar->hide();
    btnHideIfBar->show();
    // Gives the tick state a starting direction and no opening, so that ShowSums has something to
    // show before the first real load.
    m_ticks.StartLoad(QStringLiteral("D"), QString(), {});
    ShowSums();
    {
        // While this flag is up, LoadData and the checkbox handler return at once, so building the
        // frame and binding the boxes triggers no queries.
        glqueryframes::FlagScope loading(m_loadingFrame, false);
        Frame = new TFinGLComeGoCheckIfDBFrame(plNote);
        Frame->ckOnlySelect->setChecked(true);
        Frame->setFont(font());
        Frame->OnRefresh = [this](bool) { ListFormBars::Run(this, [this] { LoadData(true); }); };
        Frame->InitFrame();
        Frame->ClearItemType();
        // The two boxes sit in the bottom bar of this form but write into the frame's condition
        // record, so they count as conditions like the frame's own fields.
        ckDueTag->SetDataBinding(Frame->cdsWhere, QStringLiteral("DueTag"));
        ckAll->SetDataBinding(Frame->cdsWhere, QStringLiteral("AllTag"));
    }
    TopCount = 0;
    FixedWhereText = QStringLiteral("AcctComeAndGoCheck = 1");
    FixedOrderText = QStringLiteral("DocTaxDate, DocSNum, ItNum");
    // This condition is never true, so the first load brings the columns without rows. It is
    // cleared again below; real loads carry their filter in FixedWhereText.
    WhereText = QStringLiteral("-1=1");
    TChildBrowseForm::PrepareModule(canShow);
    // The base version is named explicitly. This class's own LoadData would check the user's
    // conditions and build a real filter, which is too early here.
    if (!cdsData->Active())
        TChildBrowseForm::LoadData(true);
    WhereText.clear();
    ShowNoDataHint(QStringLiteral("请指定往来核销查询条件后，单击刷新数据按钮！"));
    ShowLineTexts();
    for (const char* f : {"ItDebitFC", "ItCreditFC"})
        grdData->ColumnByFieldName(QLatin1String(f))->SetVisible(false);
    UpdateState();
    WhereDataSet = Frame->cdsWhere;
}

void TFinGLComeGoCheckMForm::ShowModule(bool& canShow)
{
    // Coming back to the form keeps the list and its ticks.
    AutoRefresh = false;
    TChildBrowseForm::ShowModule(canShow);
}

void TFinGLComeGoCheckMForm::UpdateShellActions()
{
    TChildBrowseForm::UpdateShellActions();
    // Applied after the base call, so that the base's settings cannot overwrite it.
    if (IQXShell* shell = QXDllExport::ShellIntf)
        shell->SetActionState(QStringLiteral("sbDemandList"), false, true);
}

void TFinGLComeGoCheckMForm::ShowFilterBar(bool shown)
{
    // The lock makes the panel and the two buttons change in one repaint. The buttons are always
    // opposite, so just the one that has an effect is visible.
    QXDllExport::LockShellUpdate();
    plNote->setVisible(shown);
    btnShowIfBar->setVisible(!shown);
    btnHideIfBar->setVisible(shown);
    QXDllExport::UnlockShellUpdate();
    // Forces the new layout now instead of at the next event loop pass, so the grid takes or gives
    // up the space at once.
    if (layout())
        layout()->activate();
}

void TFinGLComeGoCheckMForm::UpdateState()
{
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    Button("btnShow")->setEnabled(rows);
    // A line with no source document has a BaseEntry of 0, which keeps this button off even when
    // lines are listed.
    Button("btnRefDoc")->setEnabled(rows && glqueryframes::Number(*cdsData, "BaseEntry") > 0);
    // Depends on the whole set of ticks and not on the current line, so scrolling does not change
    // the result.
    btnHRun->setEnabled(m_ticks.CanWriteOff());
    UpdateShellActions();
}

// ------------------------------------------------------------------ conditions

QString TFinGLComeGoCheckMForm::ItemCondition() const
{
    // Turns the chosen item into a test on the one column that fits its type. Type S with ItemID
    // 15 gives " AND ISNULL(SupplierID,0) = 15"; type PJ compares the Project column with ItemCode
    // as text. The result starts with AND, so it can be appended to a condition but cannot stand
    // alone.
    const ClientDataSet& where = *Frame->cdsWhere;
    const QString type = FieldText(where, "ItemType");
    const auto id = [&](const char* column) {
        // Because of ISNULL, an ItemID of 0 selects the lines that carry no such item, whether the
        // column holds null or 0.
        return QStringLiteral(" AND ISNULL(%1,0) = %2").arg(QLatin1String(column)).arg(glqueryframes::Number(where, "ItemID"));
    };
    const auto code = [&](const char* column, const char* field) {
        return QStringLiteral(" AND ISNULL(%1,'') = ").arg(QLatin1String(column)) + ShellText::Quoted(FieldText(where, field));
    };
    static const std::pair<const char*, const char*> ids[] = {
        {"S", "SupplierID"}, {"C", "CustomerID"}, {"D", "DeptID"}, {"E", "EmpID"}, {"P", "PartID"}};
    for (const auto& [t, column] : ids)
        if (type == QLatin1String(t))
            return id(column);
    static const std::pair<const char*, const char*> codes[] = {
        {"W", "WHCode"}, {"OG", "OGCode"}, {"SO", "SOCode"}, {"PO", "POCode"}, {"PJ", "Project"}};
    for (const auto& [t, column] : codes)
        if (type == QLatin1String(t))
            return code(column, "ItemCode");
    // With no item type, or one in neither table, the lines are not narrowed by item.
    return QString();
}

QString TFinGLComeGoCheckMForm::LineCondition() const
{
    const ClientDataSet& where = *Frame->cdsWhere;
    // The period is an upper limit, so lines from earlier periods are listed together with those
    // of the chosen one.
    QString text = QStringLiteral(" AND PeriodID <= %1").arg(glqueryframes::Number(where, "BeginPeriodID"));
    text += QStringLiteral(" AND ItCur = ") + ShellText::Quoted(FieldText(where, "CurrCode"));
    // Each box widens the list when checked: unchecked, the first limits it to lines with DueTag
    // 1, and the second drops lines whose ComeAndGoTag is set.
    if (!glqueryframes::Flag(where, "DueTag"))
        text += QStringLiteral(" AND DueTag = 1");
    if (!glqueryframes::Flag(where, "AllTag"))
        text += QStringLiteral(" AND ISNULL(ComeAndGoTag,0) = 0");
    // A level code of 1122 becomes the pattern 1122%, which takes that account and every code
    // beginning with it. With no account code the account is not tested at all.
    if (!FieldText(where, "BeginAcctCode").isEmpty())
        text += QStringLiteral(" AND AcctType = ") + ShellText::Quoted(FieldText(where, "BeginAcctType")) +
                QStringLiteral(" AND AcctLevelCode Like ") + ShellText::Quoted(FieldText(where, "BeginLevelCode") + u'%');
    return text + ItemCondition();
}

// ------------------------------------------------------------------ the load

void TFinGLComeGoCheckMForm::LoadData(bool reload)
{
    if (!Frame || m_loadingFrame)
        return;
    // A failed check returns before anything is touched, so the old list and its ticks stay.
    if (!Frame->CheckConditions())
        return;
    ClientDataSet& where = *Frame->cdsWhere;
    // Posted before anything is read, since every condition below comes from this record and not
    // from the edit boxes.
    glqueryframes::PostRecord(where);
    QXDllExport::WaitScope wait;
    const QString format = Frame->CurrencyFormat();
    m_amountFormat = format.isEmpty() ? QXDllExport::SysValues.CurFormat : format;
    for (const char* f : {"ItDebitFC", "ItCreditFC"})
        grdData->ColumnByFieldName(QLatin1String(f))->SetSummaryFormat(m_amountFormat);
    const QString direction = FieldText(where, "BeginAcctDC");
    // No opening is passed yet. LoadOpenings calls StartLoad again once the opening balance has
    // been read.
    m_ticks.StartLoad(direction, FieldText(where, "ACItemFormat"), {});
    // The ticks start afresh with the count, also when the load stops early.
    if (cdsData->Active())
        cdsData->CancelUpdates();
    // The final step runs whether or not the load went through.
    struct Finally {
        // A destructor does the closing work, so it also runs when LoadLines or LoadOpenings
        // throws. It is declared after the wait scope and therefore finishes before that scope
        // ends.
        TFinGLComeGoCheckMForm& form;
        ~Finally()
        {
            ClientDataSet& where = *form.Frame->cdsWhere;
            form.ShowSums();
            // The currency and item texts and the opening sums are kept in the condition record
            // too. Merging the change log afterwards keeps them from counting as pending edits.
            glqueryframes::EditRecord(where);
            where.FieldByName(QStringLiteral("CurrName")).SetAsString(form.Frame->CurrencyText());
            where.FieldByName(QStringLiteral("ItemTypeDesc")).SetAsString(form.Frame->ItemTypeText());
            where.FieldByName(QStringLiteral("InitBalance")).SetValue(form.m_ticks.OpeningSums().local.ToVariant());
            where.FieldByName(QStringLiteral("InitBalanceNot")).SetValue(form.m_ticks.OpeningSums().localCleared.ToVariant());
            glqueryframes::PostRecord(where);
            where.MergeChangeLog();
            form.UpdateState();
        }
    } finally{*this};
    // Must come before LoadLines, because LineCondition puts BeginPeriodID into the filter.
    Frame->ResolvePeriod();
    LoadLines();
    LoadOpenings();
    (void)reload;
}

void TFinGLComeGoCheckMForm::LoadLines()
{
    // LineCondition starts with " AND", so it must follow an existing test.
    FixedWhereText = QStringLiteral("AcctComeAndGoCheck = 1") + LineCondition();
    TChildBrowseForm::LoadData(true);
    // The text handlers belong to field objects, so they are set again after each load on the
    // fields found then.
    ShowLineTexts();
    // Foreign columns for a foreign currency only.
    const QString currency = FieldText(*Frame->cdsWhere, "CurrCode");
    // With CNY as the system currency, USD shows the foreign columns, while CNY and ALLCUR hide
    // them.
    const bool foreign = currency != QXDllExport::SysValues.SysCur && currency != QLatin1String("ALLCUR");
    grdData->BeginUpdate();
    for (const char* f : {"ItDebitFC", "ItCreditFC"})
        grdData->ColumnByFieldName(QLatin1String(f))->SetVisible(foreign);
    grdData->EndUpdate();
}

void TFinGLComeGoCheckMForm::ShowLineTexts()
{
    if (!cdsData->Active())
        return;
    if (platform::Field* tag = cdsData->FindField(QStringLiteral("ComeAndGoTag")))
        tag->OnGetText = [](platform::Field& f, QString& text, bool) {
            // TRUE in any letter case, Y and 1 show a tick mark; null and everything else show
            // blank. Only the displayed text changes, not the stored value.
            const QString v = f.IsNull() ? QString() : f.AsString();
            text = v.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 || v == QLatin1String("Y") ||
                           v == QLatin1String("1")
                       ? QStringLiteral("√")
                       : QString();
        };
    // Foreign amounts and the price in the format of the line's currency.
    for (const char* field : {"ItDebitFC", "ItCreditFC", "Price"})
        if (platform::Field* amount = cdsData->FindField(QLatin1String(field)))
            amount->OnGetText = [](platform::Field& f, QString& text, bool) {
                // An empty amount stays blank, so it can be told apart from a real zero.
                if (f.IsNull()) {
                    text.clear();
                    return;
                }
                // The format comes from the same record as the amount, so lines in different
                // currencies can each have their own; an empty one falls back to the general
                // format.
                const QString format = glqueryframes::Text(*f.DataSet(), "FormatStr");
                text = platform::FieldFormat::FormatFloat(format.isEmpty() ? kAmountFormat : format, f.AsFloat());
            };
}

void TFinGLComeGoCheckMForm::LoadOpenings()
{
    ClientDataSet& where = *Frame->cdsWhere;
    // Openings are stored at the ledger's start period, so that period is used and not the one
    // chosen in the filter.
    const int start = glqueryframes::SysInitNumber("GLStartPeriodID");
    cdsInit->Close();
    // Each arg call fills only its own literal. A percent sign inside the quoted currency code is
    // therefore never taken for a placeholder.
    cdsInit->SetCommandText(QStringLiteral("WHERE PeriodID = %1 AND CurrCode = ").arg(start) +
                            ShellText::Quoted(FieldText(where, "CurrCode")) +
                            QStringLiteral(" AND AcctID = %1").arg(glqueryframes::Number(where, "BeginAcctID")) +
                            ItemCondition());
    cdsInit->Open();
    const QString direction = FieldText(where, "BeginAcctDC");
    // Restarts the tick state with the opening just read. No tick is lost, as none can be made
    // between this call and the one in LoadData.
    m_ticks.StartLoad(direction, FieldText(where, "ACItemFormat"), writeoff::ReadOpening(*cdsInit, direction));
    const writeoff::Opening& o = m_ticks.OpeningSums();
    const QString prefix = direction == QLatin1String("D") ? QStringLiteral("借 ") : QStringLiteral("贷 ");
    lbInitValue->setText(prefix + AmountText(o.foreign));
    lbInitNotValue->setText(prefix + AmountText(o.Remainder()));
    // The band shows while part of the opening is still uncleared. An opening of 500 with nothing
    // left appears only when cleared lines are shown too, and one of zero with nothing left stays
    // hidden.
    plInit->setVisible(!o.Remainder().IsZero() || (!o.foreign.IsZero() && glqueryframes::Flag(where, "AllTag")));
}

QString TFinGLComeGoCheckMForm::AmountText(const Decimal& value) const
{
    // The conversion to double serves the display alone; the sums themselves stay Decimal inside
    // m_ticks.
    return platform::FieldFormat::FormatFloat(m_amountFormat.isEmpty() ? kAmountFormat : m_amountFormat, value.ToDouble());
}

void TFinGLComeGoCheckMForm::ShowSums()
{
    lbDebitSum->setText(AmountText(m_ticks.DebitFC()));
    lbCreditSum->setText(AmountText(m_ticks.CreditFC()));
    // Starting from the form's own text colour means that Plain also resets a red or blue left by
    // an earlier call.
    QColor colour = palette().color(QPalette::WindowText);
    switch (m_ticks.SumLooks()) {
    case writeoff::TickState::Looks::Plain:
        break;
    case writeoff::TickState::Looks::Unequal:
        colour = Qt::red;
        break;
    case writeoff::TickState::Looks::Equal:
        // Sounds whenever this method finds the sums equal, so the user hears that the ticked
        // sides match without watching the labels.
        QApplication::beep();
        colour = Qt::blue;
        break;
    }
    for (QLabel* l : {lbDebitSum, lbCreditSum}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colour);
        l->setPalette(p);
    }
}

// ------------------------------------------------------------------ ticking

void TFinGLComeGoCheckMForm::grdDataCellDblClick()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    // Tick calls back when it needs an answer about a system line, which keeps the dialog out of
    // the tick logic. Anything other than mrOk counts as no.
    const writeoff::TickOutcome outcome = m_ticks.Tick(*cdsData, [] {
        return QXUtils::AskQuestion(writeoff::kSystemLineQuestion) == mrOk;
    });
    const QString message = writeoff::TickMessage(outcome);
    // A refusal has a message and is thrown for the caller to show. An outcome with neither
    // message nor change passes both tests and leaves the screen as it is.
    if (!message.isEmpty())
        throw platform::Error(message);
    if (outcome == writeoff::TickOutcome::Ticked || outcome == writeoff::TickOutcome::Unticked) {
        ShowSums();
        UpdateState();
        // Row styles are worked out while painting, so the bold of a changed tick needs this
        // repaint.
        grdData->viewport()->update();
    }
}

// ------------------------------------------------------------------ write-off and undo

void TFinGLComeGoCheckMForm::btnHRunClick()
{
    // Tested here as well, so the method does not rely on the button's state.
    if (m_ticks.Count() == 0)
        throw platform::Error(QStringLiteral("必须选择核销分录！"));
    if (QXUtils::AskQuestion(QStringLiteral("是否核销选择的往来分录？")) != mrOk)
        return;
    QXDllExport::WaitScope wait;
    cdsHistory->Close();
    // Opens the history without rows, because only new rows are to be added and sent.
    cdsHistory->SetCommandText(QStringLiteral("WHERE -1=1"));
    cdsHistory->Open();
    try {
        // Done before the transaction opens, so the server holds nothing while the rows are
        // prepared. An error here still ends in the same handler as a failed save.
        const writeoff::WriteOffWrite rows =
            writeoff::PrepareWriteOff(m_ticks, *cdsData, *cdsInit, *cdsHistory, QXDllExport::GetUserID(),
                                      QXDllExport::GetSysDate().Date());
        // The ids, lines, openings and history belong to one unit: an exception in any step skips
        // Commit and goes to the handler below.
        QXDllExport::ServerTransaction transaction;
        const int id = QXDllExport::GetNewEntityID(QStringLiteral("T0210191"), true);
        QXDllExport::ApplyUpdatesChecked(*cdsData, false);
        if (rows.openingsCleared)
            QXDllExport::ApplyUpdatesChecked(*cdsInit, false);
        if (cdsHistory->RecordCount() > 0) {
            // One id stands for the whole write-off, while each history row needs its own. Three
            // rows reserve three row ids in a single call.
            const int rowsFrom = QXDllExport::GetNewEntityIDs(QStringLiteral("T0210191Record"), cdsHistory->RecordCount());
            writeoff::SetWriteOffIds(*cdsHistory, id, rowsFrom);
            QXDllExport::ApplyUpdatesChecked(*cdsHistory, false);
        }
        transaction.Commit();
        // The change logs are merged only after Commit. Merged earlier, a failed commit would
        // leave nothing for CancelUpdates to take back.
        cdsData->MergeChangeLog();
        if (rows.openingsCleared)
            cdsInit->MergeChangeLog();
        cdsHistory->Close();
    } catch (const std::exception& e) {
        const QString text = platform::MessageOf(e);
        // Nothing of the failed clearing stays in the lists: they are read again.
        ReloadAfterFailure();
        // Shown after the reload, so the list behind the message already matches the server.
        QXUtils::ShowWarningInfo(text);
        return;
    }
    // Starts again with no ticks, and lines now cleared drop out unless the box for cleared lines
    // is checked.
    LoadData(true);
}

void TFinGLComeGoCheckMForm::ReloadAfterFailure()
{
    cdsHistory->Close();
    // Pending edits are dropped before the reload, because LoadData may return early on its
    // condition check and would then leave them in the lists.
    for (ClientDataSet* ds : {cdsData, cdsInit})
        if (ds->Active())
            ds->CancelUpdates();
    try {
        LoadData(true);
    } catch (const std::exception&) {
        // The failure already shown names what went wrong; the list stays as read.
    }
}

void TFinGLComeGoCheckMForm::btnCanleClick()
{
    if (!CancelDialog)
        CancelDialog = new TFinGLComeGoCheckCancelMForm(this);
    // The dialog is created once and reused, so the date is reset each time; a date picked earlier
    // would otherwise still be there.
    CancelDialog->SetDate(QXDllExport::GetSysDate().Date());
    if (Run(*CancelDialog) != QDialog::Accepted)
        return;
    const QDate date = CancelDialog->Date();
    // A RunDialog replacement can report acceptance without going through btnOkClick, so the date
    // is tested again before it reaches the SQL text.
    if (!date.isValid())
        return;
    if (QXUtils::AskQuestion(TFinGLComeGoCheckCancelMForm::Question(date)) != mrOk)
        return;
    {
        // The block ends the wait scope before the success message appears.
        QXDllExport::WaitScope wait;
        // All write-offs from the date come back, or none.
        try {
            QXDllExport::ServerTransaction transaction;
            QXDllExport::ExecuteBatch(TFinGLComeGoCheckCancelMForm::UndoCommand(date));
            transaction.Commit();
        } catch (const std::exception& e) {
            // When this runs, the transaction object has already gone out of scope without Commit.
            // The error is thrown on with a prefix saying which action failed.
            const QString text = platform::MessageOf(e);
            throw platform::Error(QStringLiteral("取消核销失败：") + text);
        }
    }
    QXUtils::ShowInformation(QStringLiteral("取消核销执行完成！"));
    // With no conditions filled in there is nothing to read again. Cancelling first drops unsaved
    // ticks even if LoadData then stops at its condition check.
    if (Frame->BoxesShowText()) {
        if (cdsData->Active())
            cdsData->CancelUpdates();
        LoadData(true);
    }
}

// ------------------------------------------------------------------ drill-down

void TFinGLComeGoCheckMForm::OpenDocument(int objType, int entry)
{
    const QString module = QXDllExport::ObjTypeToModuleCode(objType);
    // An object type that maps to no module is ignored without a message.
    if (module.isEmpty())
        return;
    // Turned off so that coming back from the document does not reload the list and lose the
    // ticks.
    AutoRefresh = false;
    QXDllExport::OpenModule(module, Handle(), QStringLiteral("O"), QStringLiteral("DocEntry"), Variant(entry));
}

void TFinGLComeGoCheckMForm::btnShowClick()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    OpenDocument(glqueryframes::Number(*cdsData, "ObjType"), glqueryframes::Number(*cdsData, "DocEntry"));
}

void TFinGLComeGoCheckMForm::btnRefDocClick()
{
    // A BaseType of 0 or less means the line has no source document, so the click does nothing.
    if (!cdsData->Active() || cdsData->IsEmpty() || glqueryframes::Number(*cdsData, "BaseType") <= 0)
        return;
    OpenDocument(glqueryframes::Number(*cdsData, "BaseType"), glqueryframes::Number(*cdsData, "BaseEntry"));
}
