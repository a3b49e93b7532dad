/*
 * Shows the cash count sheets as a tree beside the lines of the current one. PrepareModule fixes
 * the list's criteria, the quantity columns and the tree mode before the base loads; AfterLoadData
 * then fills the lines and builds the tree. The current record of cdsData is the shared state:
 * NodeChosen moves it, ShowSheetLines and ShowTexts read it, and BuildTree selects its node.
 * OpenEntryDialog lends that same data set to the entry dialog, so a new sheet is a local record
 * of the list until the dialog saves it or the list cancels it. m_building keeps the tree's own
 * rebuilding from being taken for a choice by the user.
 */
#include "modules/till/TillCheckBForm.h"

#include "controls/forms/QXFrameSettings.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/cashbank/CashierListParts.h"
#include "modules/cashbank/LineFields.h"
#include "modules/till/TillCheckEForm.h"
#include "modules/till/TillCountSheet.h"
#include "platform/core/DateTime.h"
#include "platform/core/Settings.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>

using cashbank::FieldInt;
using cashbank::FieldText;
using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
namespace cs = till::countsheet;

namespace {

// The one name under which PrepareModule reads the tree mode and the destructor writes it, kept in
// one place so that both use the same setting.
const QString& TreeSetting()
{
    static const QString name = QStringLiteral("CashCheckCase");
    return name;
}

// BuildTree sorts and groups on this text, so the year must stay first and the month and day two
// digits wide: only then does comparing the strings give calendar order.
QString DateText(const ClientDataSet& ds)
{
    return cashbank::FieldDate(ds, "CheckDate").toString(QStringLiteral("yyyy-MM-dd"));
}

// A sheet's account caption: the name, headed by the code when it lacks it.
QString AccountText(const ClientDataSet& ds)
{
    const QString code = FieldText(ds, "CheckAcctCode"), name = FieldText(ds, "CheckAcctName");
    // Code 1001 with the name "现金" gives "1001 现金"; a name that already reads "1001 现金" is
    // returned unchanged, so the code never stands there twice.
    return name.contains(code) ? name : code + u' ' + name;
}

// Item data role of the sheet's CheckID. BuildTree sets it on the sheet nodes alone, and
// NodeChosen takes a node without it for a group or the placeholder.
constexpr int SheetRole = Qt::UserRole + 1;

} // namespace

// Builds the widgets and data sets and wires them, but opens nothing: the queries wait for
// PrepareModule and the load. The toolbar lambdas and signal handlers only run later, when the
// members they use have been set.
TTillCheckBForm::TTillCheckBForm()
{
    setObjectName(QStringLiteral("TillCheckBForm"));
    setWindowTitle(QStringLiteral("现金盘点单"));
    SetObjType(2152);
    LayoutNo = QStringLiteral("0");
    const auto [layout, toolbar, tools] = ListFormBars::AddModuleToolbar(
        this, [this] { First(); }, [this] { Prior(); }, [this] { Next(); }, [this] { Last(); });
    ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("新建"), QStringLiteral("btnNew"),
                                   QStringLiteral("新建盘点单"), [this] { OpenEntryDialog(true); });
    ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("修改"), QStringLiteral("btnEdit"),
                                   QStringLiteral("修改盘点单"), [this] { OpenEntryDialog(false); });
    tools->addStretch(1);
    layout->addWidget(toolbar);

    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_FINDocCashCheck"));
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    cdsCheckItem = CreateClientDataSet(QStringLiteral("cdsCheckItem"));
    cdsCheckItem->SetProviderName(QStringLiteral("QX_FINDocCashCheckIt"));
    cdsCheckItem->SetRemoteServer(QXDllExport::ShellConnection);
    cdsCashPack = CreateClientDataSet(QStringLiteral("cdsCashPack"));
    cdsCashPack->SetProviderName(QStringLiteral("QX_TillPack"));
    cdsCashPack->SetRemoteServer(QXDllExport::ShellConnection);
    cdsCashPar = CreateClientDataSet(QStringLiteral("cdsCashPar"));
    cdsCashPar->SetProviderName(QStringLiteral("QX_TillPar"));
    cdsCashPar->SetRemoteServer(QXDllExport::ShellConnection);

    auto* split = new QSplitter(this);
    auto* left = new QWidget(split);
    auto* leftBox = new QVBoxLayout(left);
    leftBox->setContentsMargins(2, 2, 2, 2);
    auto* modes = new QHBoxLayout;
    modes->addWidget(new QLabel(QStringLiteral("盘点列表 - "), left));
    rbForDate = new QRadioButton(QStringLiteral("按日期"), left);
    rbForDate->setObjectName(QStringLiteral("rbForDate"));
    rbForAcct = new QRadioButton(QStringLiteral("按科目"), left);
    rbForAcct->setObjectName(QStringLiteral("rbForAcct"));
    modes->addWidget(rbForDate);
    modes->addWidget(rbForAcct);
    modes->addStretch(1);
    leftBox->addLayout(modes);
    tvData = new QTreeWidget(left);
    tvData->setObjectName(QStringLiteral("tvData"));
    tvData->setHeaderHidden(true);
    leftBox->addWidget(tvData, 1);
    left->setMaximumWidth(310);

    auto* right = new QWidget(split);
    auto* rightBox = new QVBoxLayout(right);
    rightBox->setContentsMargins(2, 2, 2, 2);
    auto* titles = new QHBoxLayout;
    lbAcct = new QLabel(right);
    lbCur = new QLabel(right);
    titles->addWidget(lbAcct);
    titles->addStretch(1);
    titles->addWidget(lbCur);
    rightBox->addLayout(titles);
    auto* grid = new platform::ui::Grid(right);
    grdData = grid->CreateView();
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->SetDataSet(cdsCheckItem);
    grdData->SetKeyFieldNames(QStringLiteral("CashParCode"));
    grdData->SetEditing(false);
    grdData->SetRowSelect(true);
    grdData->SetGridLines(platform::ui::GridLines::None);
    // Creates one column of the line grid. Hidden columns are created too, because OpenEntryDialog
    // copies this column set, including its visibility, to the entry dialog's grid.
    const auto column = [this](const char* field, const QString& caption, int width, bool visible) {
        platform::ui::GridColumn* c = grdData->CreateColumn(QLatin1String(field));
        c->setObjectName(QStringLiteral("grdData") + QLatin1String(field));
        c->SetCaption(caption);
        c->SetWidth(width);
        c->SetVisible(visible);
    };
    column("ParOrder", QStringLiteral("序号"), 40, false);
    column("CashParCode", QStringLiteral("券别代码"), 60, false);
    column("CashParDesc", QStringLiteral("券别"), 110, true);
    column("CashParValue", QStringLiteral("面值"), 60, false);
    // Nine quantity columns are made in advance with numbered captions. How many are shown and
    // what they are called depends on the bundle sizes, which PrepareModule reads later.
    for (int n = 1; n <= 9; ++n)
        column(QStringLiteral("PackQty%1").arg(n).toLatin1().constData(), QStringLiteral("数量%1").arg(n), 80, true);
    column("CheckValue", QStringLiteral("金额"), 110, true);
    column("DeciDigit", QStringLiteral("小数位"), 40, false);
    column("FormatStr", QStringLiteral("格式"), 60, false);
    auto* face = new platform::ui::GridStyle(this);
    face->SetColor(palette().color(QPalette::Button));
    // Tints the whole total row, whatever the column. The row is recognised by its CashParDesc
    // text, read with ValueAt for the row being painted, so the data set's current record plays no
    // part. Any other row returns null and gets no style from here.
    grdData->OnGetContentStyle = [this, face](int row, const platform::ui::GridColumn*) -> platform::ui::GridStyle* {
        const Field* desc = cdsCheckItem->FindField(QStringLiteral("CashParDesc"));
        return desc && cdsCheckItem->ValueAt(row, desc->Index()).ToString() == QString::fromUtf8(cs::TotalCaption) ? face
                                                                                                                   : nullptr;
    };
    rightBox->addWidget(grid, 1);
    auto* notes = new QHBoxLayout;
    lbMaker = new QLabel(right);
    lbDate = new QLabel(right);
    lbRemark = new QLabel(right);
    notes->addWidget(lbMaker);
    notes->addWidget(lbDate);
    notes->addWidget(lbRemark, 1);
    rightBox->addLayout(notes);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);

    AttachGrid(grid);
    SetGridView(grdData);
    // The roles differ from what the names suggest: the sheet list cdsData is registered as the
    // detail data set, and the lines in cdsCheckItem, which the grid shows, as the main one.
    SetDetailDataSet(cdsData);
    SetMainDataSet(cdsCheckItem);
    // The clicked signal comes from the user only. setChecked in PrepareModule does not raise it,
    // so restoring the saved mode does not build a tree before the list is loaded.
    connect(rbForDate, &QRadioButton::clicked, this, [this] { BuildTree(); });
    connect(rbForAcct, &QRadioButton::clicked, this, [this] { BuildTree(); });
    // The signal also passes the previous item, which the lambda drops. It is raised for changes
    // made by code as well, hence the m_building test in NodeChosen.
    connect(tvData, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { NodeChosen(item); });
}

TTillCheckBForm::~TTillCheckBForm()
{
    // The style callback captures this form and reads cdsCheckItem. The grid is a child widget and
    // outlives this destructor's body, so the callback is detached first and no late repaint can
    // call into a half-destroyed form.
    grdData->OnGetContentStyle = nullptr;
    // Stores the mode as "D" for by date or "A" for by account, the values PrepareModule tests
    // when the form is next opened.
    platform::Settings(platform::SettingsScope::User, QXFrame::UISettingsRegPath)
        .WriteString(TreeSetting(), rbForDate->isChecked() ? QStringLiteral("D") : QStringLiteral("A"));
}

// Finds a toolbar button by the object name it was given in the constructor. The callers here use
// the result unchecked, so the names passed in must stay equal to those in the AddCommandButton
// calls.
QToolButton* TTillCheckBForm::Button(const char* name) const
{
    return findChild<QToolButton*>(QLatin1String(name));
}

// Sets criteria, columns and mode first and calls the base last, so that whatever the base does
// with them already finds them complete.
void TTillCheckBForm::PrepareModule(bool& canShow)
{
    SetTitle(QStringLiteral("现金盘点单"));
    SetSubTitle(QStringLiteral("记录"));
    Button("btnNew")->setEnabled(AccessLevel() == 1);
    TopCount = 0;
    WhereText.clear();
    OrderText.clear();
    // Sheets of cashier-closed periods never show.
    ClientDataSet periods;
    // Fetches at most one record, the latest period with CashierPost = 1, by year and then by
    // number, both descending.
    periods.SetRemoteServer(QXDllExport::ShellConnection);
    periods.SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    periods.SetCommandText(QStringLiteral("TOP 1 WHERE CashierPost = 1 ORDER BY [Year] DESC, [No] DESC"));
    periods.Open();
    // With a last closed period ending on 2024-03-31 the list starts with sheets dated 2024-04-01.
    // When no period is closed, the text stays empty and no date limit applies.
    FixedWhereText = periods.IsEmpty()
                         ? QString()
                         : QStringLiteral("CheckDate > ") + cashbank::IsoDateText(cashbank::FieldDate(periods, "PostingTo"));
    FixedOrderText = QStringLiteral("CheckDate DESC, CheckAcctCode");
    // The quantity columns: one per bundle size, captioned by it.
    cdsCashPack->Close();
    cdsCashPack->SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY PackOrder"));
    cdsCashPack->Open();
    // The cells of the total row take their quantity texts from this data set through
    // cs::TotalText, so its sum field has to accept local values.
    if (Field* f = cdsCashPack->FindField(QStringLiteral("CashPackSUM")))
        f->SetReadOnly(false);
    // Record n of the bundle sizes, in PackOrder, belongs to field PackQty n. With three sizes,
    // columns 1 to 3 are shown and take the descriptions of records 1 to 3, while 4 to 9 are
    // hidden. The pairing is by position, so the ORDER BY above decides which caption a quantity
    // gets.
    for (int n = 1; n <= 9; ++n)
        if (platform::ui::GridColumn* c = grdData->ColumnByFieldName(QStringLiteral("PackQty%1").arg(n))) {
            const bool there = cdsCashPack->RecordCount() >= n;
            c->SetVisible(there);
            if (there) {
                cdsCashPack->SetRecNo(n);
                c->SetCaption(FieldText(*cdsCashPack, "CashPackDesc"));
            }
        }
    platform::Settings settings(platform::SettingsScope::User, QXFrame::UISettingsRegPath);
    // A user without the setting starts with "D". Any stored value other than "D" selects the
    // account mode.
    const bool byDate = settings.ReadStringOrInit(TreeSetting(), QStringLiteral("D")) == u"D";
    rbForDate->setChecked(byDate);
    rbForAcct->setChecked(!byDate);
    TChildBrowseForm::PrepareModule(canShow);
}

// The lines come first, for the record the load left current; BuildTree then selects that record's
// node. UpdateState follows because the edit button depends on whether the list has any sheet.
void TTillCheckBForm::AfterLoadData()
{
    TChildBrowseForm::AfterLoadData();
    ShowSheetLines();
    BuildTree();
    UpdateState();
}

void TTillCheckBForm::LoadData(bool reload)
{
    TChildBrowseForm::LoadData(reload);
    ShowNoDataHint(QString());
}

// Editing needs a current sheet as well as full access. The new button depends on access alone and
// is set once in PrepareModule.
void TTillCheckBForm::UpdateState()
{
    Button("btnEdit")->setEnabled(cdsData->Active() && !cdsData->IsEmpty() && AccessLevel() == 1);
}

// The list actions are disabled after the base has set its states, so the base cannot switch them
// on again in the same pass.
void TTillCheckBForm::UpdateShellActions()
{
    TChildBrowseForm::UpdateShellActions();
    cashbank::DisableListActions();
}

// Fills the labels around the grid from the current sheet. Without one, the captions stay and the
// values are blank, so nothing of a previously shown sheet remains.
void TTillCheckBForm::ShowTexts()
{
    const bool any = cdsData->Active() && !cdsData->IsEmpty();
    lbAcct->setText(QStringLiteral("科目 - ") + (any ? FieldText(*cdsData, "AcctCodeName") : QString()));
    lbCur->setText(QStringLiteral("币种 - ") + (any ? FieldText(*cdsData, "CurrName") : QString()));
    lbMaker->setText(QStringLiteral("盘点人 - ") + (any ? FieldText(*cdsData, "Maker") : QString()));
    lbDate->setText(QStringLiteral("盘点日期 - ") + (any ? DateText(*cdsData) : QString()));
    lbRemark->setText(QStringLiteral("备注 - ") + (any ? FieldText(*cdsData, "Remark") : QString()));
}

// Reloads the grid for the current record of cdsData: query the lines, add denomination rows if
// there are none, recompute the totals, attach the display handlers and refresh the labels. It
// must be called after each change of the current sheet, since nothing links the two data sets
// automatically.
void TTillCheckBForm::ShowSheetLines()
{
    QXDllExport::WaitScope wait;
    const bool any = cdsData->Active() && !cdsData->IsEmpty();
    cdsCheckItem->DisableControls();
    cdsCheckItem->Close();
    // Without a current sheet the query asks for CheckID -1, the id that also marks an unsaved
    // sheet, and the grid is then filled from the denominations below.
    cdsCheckItem->SetCommandText(QStringLiteral("WHERE CheckID = %1 ORDER BY ParOrder").arg(any ? FieldInt(*cdsData, "CheckID") : -1));
    cdsCheckItem->Open();
    // These fields are written locally, when denomination rows are appended and the total row is
    // computed, so their read-only flag is lifted after opening.
    for (const char* name : {"CheckID", "CheckValue", "CurrCode", "FormatStr", "DeciDigit", "CashParCode", "CashParDesc",
                             "CashParValue", "ParOrder"})
        if (Field* f = cdsCheckItem->FindField(QLatin1String(name)))
            f->SetReadOnly(false);
    const QString sysCur = QXDllExport::SysValues.SysCur;
    // The sheet's id, currency, number format and decimals. The system currency's values serve as
    // long as no sheet is current; otherwise the header record replaces all four.
    cs::Sheet sheet{-1, sysCur, QXDllExport::SysValues.CurFormat, QXDllExport::SysValues.CurDigit};
    if (any)
        sheet = {FieldInt(*cdsData, "CheckID"), FieldText(*cdsData, "DocCur"), FieldText(*cdsData, "FormatStr"),
                 FieldInt(*cdsData, "DeciDigit")};
    if (cdsCheckItem->IsEmpty()) {
        // The denominations are queried once and the data set then stays open, so later sheets
        // without lines reuse it without another request.
        if (!cdsCashPar->Active()) {
            cdsCashPar->SetCommandText(QStringLiteral("WHERE CurrCode = %1 ORDER BY ParOrder").arg(cashbank::QuotedText(sysCur)));
            cdsCashPar->Open();
        }
        cs::AppendDenominations(*cdsCheckItem, *cdsCashPar, sheet);
    }
    cs::RefreshTotals(*cdsCheckItem, *cdsCashPack, sheet, false);
    // The rows and totals made here are for display only. Merging the change log makes them part
    // of the base data, so they do not count as pending changes.
    cdsCheckItem->MergeChangeLog();
    // The list leaves the total row's sheet id empty.
    for (int n = 1; n <= 9; ++n)
        if (Field* f = cdsCheckItem->FindField(QStringLiteral("PackQty%1").arg(n)))
            f->OnGetText = [this, n](Field& field, QString& text, bool) {
                if (cs::IsTotalRow(*cdsCheckItem)) {
                    text = cs::TotalText(*cdsCashPack, n);
                    FormatNumberText(text, FieldText(*cdsCheckItem, "FormatStr"));
                } else {
                    text = field.IsNull() ? QString() : field.AsString();
                }
            };
    if (Field* f = cdsCheckItem->FindField(QStringLiteral("CheckValue")))
        f->OnGetText = [this](Field& field, QString& text, bool) {
            text = field.IsNull() ? QString() : field.AsString();
            FormatNumberText(text, FieldText(*cdsCheckItem, "FormatStr"));
        };
    cdsCheckItem->First();
    cdsCheckItem->EnableControls();
    ShowTexts();
}

// Rebuilds the whole tree from cdsData in one pass over a sorted copy, opening a new group node
// whenever the group key changes. The current record is the same before and after, and its node
// ends up expanded to and selected.
void TTillCheckBForm::BuildTree()
{
    // The mode buttons can be clicked while the list is not open; there is nothing to group then.
    if (!cdsData->Active())
        return;
    QXDllExport::WaitScope wait;
    // Clearing the tree and selecting a node below can both raise currentItemChanged. The flag
    // makes NodeChosen ignore these until the tree is complete.
    m_building = true;
    const int current = cdsData->IsEmpty() ? 0 : FieldInt(*cdsData, "CheckID");
    const bool byDate = rbForDate->isChecked();
    tvData->clear();
    // The sheets in the tree's order (the list keeps its own).
    struct Row {
        QString date, acctCode, acct, curr, currName;
        int id;
    };
    QList<Row> rows;
    cdsData->DisableControls();
    // The loop moves the list's current record, so its position is kept and restored before the
    // controls are enabled again. An empty list has no position to return to.
    const int at = cdsData->RecNo();
    for (cdsData->First(); !cdsData->Eof(); cdsData->Next())
        rows.append({DateText(*cdsData), FieldText(*cdsData, "CheckAcctCode"), AccountText(*cdsData),
                     FieldText(*cdsData, "DocCur"), FieldText(*cdsData, "CurrName"), FieldInt(*cdsData, "CheckID")});
    if (at > 0)
        cdsData->SetRecNo(at);
    cdsData->EnableControls();
    // By date the order is date, account code, currency; by account it is currency, account code,
    // date. The grouping below only compares neighbours, so equal keys must stand together, and
    // the sort has to match the grouping in each mode.
    std::stable_sort(rows.begin(), rows.end(), [byDate](const Row& l, const Row& r) {
        return byDate ? std::tie(l.date, l.acctCode, l.curr) < std::tie(r.date, r.acctCode, r.curr)
                      : std::tie(l.curr, l.acctCode, l.date) < std::tie(r.curr, r.acctCode, r.date);
    });
    QTreeWidgetItem* root = nullptr;
    QTreeWidgetItem* account = nullptr;
    QString lastRoot, lastAccount;
    QTreeWidgetItem* chosen = nullptr;
    for (const Row& r : rows) {
        const QString rootText = byDate ? r.date : r.currName;
        bool newRoot = false;
        // Currency groups are compared by the code r.curr but labelled with the name, so two
        // currencies that share a name still get separate nodes.
        if (!root || (byDate ? r.date : r.curr) != lastRoot) {
            root = new QTreeWidgetItem(tvData, QStringList{rootText});
            lastRoot = byDate ? r.date : r.curr;
            newRoot = true;
        }
        QTreeWidgetItem* node = nullptr;
        if (byDate) {
            QString text = r.acct;
            // The currency is added only when the account caption does not already name it, since
            // under a date the same account may appear once per currency.
            if (!text.contains(r.currName))
                text += QStringLiteral(" - ") + r.currName;
            node = new QTreeWidgetItem(root, QStringList{text});
        } else {
            // A new currency forces a new account node even if the code is unchanged. If the last
            // row of one currency and the first of the next are both account 1001, the second
            // would otherwise hang below the first currency.
            if (newRoot || r.acctCode != lastAccount) {
                account = new QTreeWidgetItem(root, QStringList{r.acct});
                lastAccount = r.acctCode;
            }
            node = new QTreeWidgetItem(account, QStringList{r.date});
        }
        node->setData(0, SheetRole, r.id);
        if (r.id == current)
            chosen = node;
    }
    // The placeholder carries no sheet id, so clicking it does nothing.
    if (rows.isEmpty())
        new QTreeWidgetItem(tvData, QStringList{QStringLiteral("没有现金盘点记录！")});
    // Walks from the sheet's node up to its root, because the nodes start collapsed and the
    // selected one would otherwise be out of sight.
    for (QTreeWidgetItem* up = chosen; up; up = up->parent())
        up->setExpanded(true);
    if (chosen)
        tvData->setCurrentItem(chosen);
    m_building = false;
}

// Makes the chosen sheet the current record of cdsData and loads its lines. Choosing the sheet
// that is already current returns early and spares the server query.
void TTillCheckBForm::NodeChosen(QTreeWidgetItem* item)
{
    if (m_building || !item || !item->data(0, SheetRole).isValid())
        return;
    const int id = item->data(0, SheetRole).toInt();
    if (id == FieldInt(*cdsData, "CheckID"))
        return;
    if (cdsData->Locate(QStringLiteral("CheckID"), Variant(id)))
        ShowSheetLines();
}

// Runs the entry dialog on the list's own data set, for a new record or the current one. The
// result decides what becomes of the local changes: on acceptance the dialog has already stored
// and merged them, otherwise they are dropped here. Both ways the lines and the tree are rebuilt.
void TTillCheckBForm::OpenEntryDialog(bool isNew)
{
    if (!isNew && (!cdsData->Active() || cdsData->IsEmpty()))
        return;
    // The dialog is created on first use and kept for the life of the form. Its columns are copied
    // at that moment, so later changes to the list's columns do not reach it.
    if (!Dialog) {
        Dialog = new TTillCheckEForm(this);
        Dialog->SetHeader(cdsData);
        // The dialog's columns as the list shows them.
        int width = 20;
        for (platform::ui::GridColumn* c : grdData->ColumnsInDisplayOrder()) {
            platform::ui::GridColumn* d = Dialog->grdData->CreateColumn(c->FieldName());
            d->SetCaption(c->Caption());
            d->SetWidth(c->Width());
            d->SetVisible(c->Visible());
            // Only the quantities can be typed; denominations and amounts are filled or computed
            // by code.
            d->SetReadOnly(!c->FieldName().startsWith(QLatin1String("PackQty")));
            // The dialog becomes as wide as its visible columns plus a margin of 20. At the
            // initial widths with three bundle sizes that is 20 + 110 + 3 × 80 + 110 = 480.
            if (c->Visible())
                width += c->Width();
        }
        Dialog->resize(width, Dialog->height());
    }
    if (!cdsData->Active())
        cdsData->Open();
    // Both the new record below and the dialog write these header fields, so they are unlocked
    // before either starts.
    for (const char* name : {"CheckID", "CheckDate", "CheckAcctID", "DocCur", "DocRate", "DeciDigit", "FormatStr", "Maker",
                             "MakerID", "MakeDate", "CurrName", "CheckAcctName", "CheckAcctCode", "AcctCodeName", "DocValue", "Remark"})
        if (Field* f = cdsData->FindField(QLatin1String(name)))
            f->SetReadOnly(false);
    if (isNew) {
        cdsData->Append();
        // An id below 1 marks the sheet as new for the dialog's IsNew. The real id is drawn only
        // when the dialog saves.
        cdsData->FieldByName(QStringLiteral("CheckID")).SetAsInteger(-1);
        cdsData->FieldByName(QStringLiteral("CheckDate")).SetValue(Variant(platform::DateTime::FromDate(QXDllExport::GetSysDate().Date())));
        cdsData->FieldByName(QStringLiteral("Maker")).SetAsString(QXDllExport::GetUserName());
        cdsData->FieldByName(QStringLiteral("MakerID")).SetAsString(QXDllExport::GetUserID());
        cdsData->FieldByName(QStringLiteral("MakeDate")).SetValue(Variant(QXDllExport::GetSysDateTime()));
        ClientDataSet& accounts = *Dialog->cdsAccount;
        // Proposes the first cash account found in the system currency, along with its rate,
        // decimals and format. If there is none, these fields stay unset and the user has to
        // choose an account.
        if (accounts.Locate(QStringLiteral("CurrCode"), Variant(QXDllExport::SysValues.SysCur))) {
            cdsData->FieldByName(QStringLiteral("CheckAcctID")).SetValue(accounts.FieldByName(QStringLiteral("AcctID")).Value());
            cdsData->FieldByName(QStringLiteral("DocCur")).SetValue(accounts.FieldByName(QStringLiteral("CurrCode")).Value());
            cdsData->FieldByName(QStringLiteral("DocRate")).SetValue(accounts.FieldByName(QStringLiteral("FixPrcnt")).Value());
            cdsData->FieldByName(QStringLiteral("DeciDigit")).SetValue(accounts.FieldByName(QStringLiteral("DeciDigit")).Value());
            cdsData->FieldByName(QStringLiteral("FormatStr")).SetValue(accounts.FieldByName(QStringLiteral("FormatStr")).Value());
        }
        // Posting makes the new record a pending change of the list, which CancelUpdates can
        // remove as a whole if the dialog is closed without saving.
        cdsData->Post();
    }
    Dialog->ShowSheet(isNew);
    const int result = RunDialog ? RunDialog(*Dialog) : Dialog->exec();
    if (result == QDialog::Accepted) {
        m_building = true;
        ShowSheetLines();
        m_building = false;
        BuildTree();
    } else {
        // Drops the appended record or the header edits the dialog made. Another sheet may be
        // current afterwards, so lines and tree are both built anew.
        cdsData->CancelUpdates();
        ShowSheetLines();
        BuildTree();
    }
    UpdateState();
}
