/*
 * Runs a list window: it builds the condition and order text for a dataset, opens it, and keeps
 * the grid, its stored layout, the splitters and the shell's buttons and status in step. Find,
 * SortBy and ShowModule lead to LoadData, which builds the text, opens the dataset and restores
 * the layout on a first open; RefreshData reopens with the text already set. A detail dataset,
 * when set, is the one LoadData opens, while moving, printing and refreshing use the main one.
 * RestoreLayout and SaveLayout record the layout key by provider, and the save made in the
 * destructor depends on that record.
 */
#include "framework/QXBrowseForm.h"

#include "framework/BrowseSetupForm.h"
#include "framework/DefDataObjectForm.h"
#include "framework/ForestockListForm.h"
#include "framework/QXDialogForms.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/SetOrderByForm.h"
#include "framework/SetWhereForm.h"
#include "controls/forms/QXFrameSettings.h"
#include "controls/widgets/QXCtrls.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/ColumnValues.h"
#include "platform/data/DataPacket.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridExport.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPalette>
#include <QResizeEvent>

using platform::ClientDataSet;
using platform::Variant;
using UiGridView = platform::ui::GridView;

namespace {

IQXShell* Shell()
{
    return QXDllExport::ShellIntf;
}

// The shell's wait cursor for the length of a scope; nests.
class ShellWait {
public:
    // The pointer is kept so that the begin and the end go to the same shell, even if the global
    // one changes in between.
    ShellWait() : m_shell(Shell())
    {
        if (m_shell)
            m_shell->BeginWait();
    }
    ~ShellWait()
    {
        if (m_shell)
            m_shell->EndWait(false);
    }
    // A copy would end the same wait a second time.
    ShellWait(const ShellWait&) = delete;
    ShellWait& operator=(const ShellWait&) = delete;

private:
    IQXShell* m_shell;
};

// The shell's wait with a reset at its end (the export's).
class ShellWaitReset {
public:
    ShellWaitReset() : m_shell(Shell())
    {
        if (m_shell)
            m_shell->BeginWait();
    }
    ~ShellWaitReset()
    {
        if (m_shell)
            m_shell->EndWait(true);
    }
    ShellWaitReset(const ShellWaitReset&) = delete;
    ShellWaitReset& operator=(const ShellWaitReset&) = delete;

private:
    IQXShell* m_shell;
};

// A whole-number session value; 0 without a shell or value.
int SessionInt(const QString& name)
{
    IQXShell* shell = Shell();
    if (!shell)
        return 0;
    Variant value;
    shell->GetVar(name, value);
    return value.IsEmpty() ? 0 : value.ToInt();
}

// A whole-number field of CDS_SysInitInfo; 0 when it has none.
int SysInitInt(const QString& name)
{
    ClientDataSet* info = QXDllExport::SysInitInfoData;
    // The value is read from the current row, so the dataset must be open and hold at least one.
    if (!info || !info->Active() || info->IsEmpty())
        return 0;
    platform::Field* f = info->FindField(name);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// An open dataset with this field.
bool HasField(const ClientDataSet* ds, const char* name)
{
    return ds && ds->Active() && ds->FindField(QLatin1String(name));
}

// True when the text's first eight characters are "ORDER BY" in any case.
bool StartsWithOrderBy(const QString& text)
{
    // The match is exact on one blank: "order by Name" is recognised, "ORDER  BY Name" with two
    // blanks is not.
    return text.left(8).compare(QLatin1String("ORDER BY"), Qt::CaseInsensitive) == 0;
}

// Strips only the blank character: "   " counts as empty, while a lone tab counts as content.
bool BlankFree(const QString& text)
{
    QString t = text;
    t.remove(u' ');
    return !t.isEmpty();
}

} // namespace

// The form's IQXListActions: each operation calls the form's virtual one.
class TChildBrowseForm::ListActionsImpl final : public IQXListActions {
public:
    explicit ListActionsImpl(TChildBrowseForm& form) : m_form(form) {}
    int QueryInterface(const QUuid& iid, void** object) override
    {
        // Passed to the form's own interface, so the form and its list actions answer queries
        // alike.
        return m_form.ChildFormIntf()->QueryInterface(iid, object);
    }
    // Nothing is counted: the form owns this object through m_listIntf, and an interface pointer
    // handed out ends with the form.
    int AddRef() override { return -1; }
    int Release() override { return -1; }
    void SortBy() override { m_form.SortBy(); }
    void Find() override { m_form.Find(); }
    void First() override { m_form.First(); }
    void Next() override { m_form.Next(); }
    void Prior() override { m_form.Prior(); }
    void Last() override { m_form.Last(); }
    void Setup() override { m_form.Setup(); }
    void ExportTo() override { m_form.ExportTo(); }
    void ForecastStock() override { m_form.ForecastStock(); }

private:
    TChildBrowseForm& m_form;
};

TChildBrowseForm::TChildBrowseForm(QWidget* parent)
    : TQXCustomChildForm(parent), m_listIntf(std::make_unique<ListActionsImpl>(*this))
{
    SetFormKind(3);
    m_browseStyle = new platform::ui::GridStyle(this);
    QFont font(QXFrame::CFontName);
    font.setPointSize(QXFrame::CFontSize);
    m_browseStyle->SetFont(font);
    m_browseStyle->SetColor(QApplication::palette().color(QPalette::Button));
    // Taken once at construction; a later change of the setting does not reach this form.
    TopCount = QXFrame::CFindTopCount;
    SetSubTitle(QStringLiteral("清单"));
    InitEditMode(3);
}

// Kept in a replaceable function, so the choice can be supplied without showing a dialog.
std::function<bool(QFileDialog&, TChildBrowseForm::ExportChoice&)> TChildBrowseForm::RunExportDialog =
    [](QFileDialog& dialog, ExportChoice& choice) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        choice.fileName = dialog.selectedFiles().constFirst();
        // Counts from 1, as ExportGridFile expects: the second filter gives 2. A filter that is
        // not in the list gives 0, which ends up as Excel there.
        choice.filterIndex = int(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1;
        return true;
    };

TChildBrowseForm::~TChildBrowseForm()
{
    // No override is reached from here: the save takes the keys that the
    // form's own GetLayoutKey made while it was whole.
    m_destroying = true;
    if (SaveLayouts)
        SaveLayout(LayoutNo);
}

bool TChildBrowseForm::QueryFormInterface(const QUuid& iid, void** object)
{
    // This interface is answered here because it lives in a separate object; other ids go to the
    // base class.
    if (iid == QUuid::fromString(QLatin1String(IID_IQXListActions))) {
        *object = static_cast<IQXListActions*>(m_listIntf.get());
        return true;
    }
    return TQXCustomChildForm::QueryFormInterface(iid, object);
}

void TChildBrowseForm::InitForm()
{
    TQXCustomChildForm::InitForm();
    FindSplitters();
}

void TChildBrowseForm::FindSplitters()
{
    // Searches by name only while no label is known, so labels given to SetSplitters are kept.
    // FitGridToRows calls this each time and so also finds labels created after InitForm.
    if (!m_topSplitter)
        m_topSplitter = findChild<QLabel*>(QStringLiteral("lbTopSplitter"));
    if (!m_bottomSplitter)
        m_bottomSplitter = findChild<QLabel*>(QStringLiteral("lbSplitter"));
}

void TChildBrowseForm::SetSplitters(QLabel* top, QLabel* bottom)
{
    // A null given here does not last when a label of the standard name exists: the fit below
    // looks it up again.
    m_topSplitter = top;
    m_bottomSplitter = bottom;
    FitGridToRows();
}

// The detail dataset takes precedence; without one the main dataset serves both roles.
ClientDataSet* TChildBrowseForm::GetDataSet() const
{
    return m_detailDataSet ? m_detailDataSet : GetMainDataSet();
}

// The form's provider name follows the dataset; null clears the name and makes GetDataSet fall
// back to the main dataset.
void TChildBrowseForm::SetDetailDataSet(ClientDataSet* dataSet)
{
    m_detailDataSet = dataSet;
    SetProviderName(dataSet ? dataSet->ProviderName() : QString());
}

// ---- command text ---------------------------------------------------------------

QString TChildBrowseForm::BuildCommandText(const CommandParts& p)
{
    // Built in steps: condition, optional IN list, TOP in front, order at the end. With whereText
    // "A=1", fixedWhereText "B=2" and topCount 50 the result is "TOP 50 WHERE (A=1) AND (B=2)".
    QString text;
    // Level 0 asks for a condition that is never true, so the query matches no rows. The other
    // conditions and the row limit are dropped, but an order is still added below.
    if (p.accessLevel == 0) {
        text = QStringLiteral("WHERE -1=1");
    } else {
        // Both parts are bracketed when joined. Without brackets, "A=1 OR B=2" joined to "C=3"
        // would let rows with A=1 through regardless of C.
        QString condition = p.whereText;
        if (!p.fixedWhereText.isEmpty())
            condition = p.whereText.isEmpty() ? p.fixedWhereText
                                              : u'(' + p.whereText + QStringLiteral(") AND (") + p.fixedWhereText + u')';
        // The condition moves into a subquery that yields keys. "Qty>5" with no key field set
        // gives "WHERE DocEntry IN (SELECT DISTINCT DocEntry FROM ( #INFROMPROVIDER# ) AS TINFROM
        // WHERE Qty>5)"; the marker between the # signs is sent as it stands.
        if (p.useInList && !condition.isEmpty()) {
            const QString k = p.inListKeyField.isEmpty() ? QStringLiteral("DocEntry") : p.inListKeyField;
            text = QStringLiteral("WHERE ") + k + QStringLiteral(" IN (SELECT DISTINCT ") + k +
                   QStringLiteral(" FROM ( #INFROMPROVIDER# ) AS TINFROM WHERE ") + condition + u')';
        } else if (!condition.isEmpty()) {
            text = QStringLiteral("WHERE ") + condition;
        }
        // Zero or a negative count means no limit. Without a condition a neutral one is added, as
        // in "TOP 100 WHERE (1=1)".
        if (p.topCount > 0) {
            const QString top = QStringLiteral("TOP ") + QString::number(p.topCount);
            text = text.isEmpty() ? top + QStringLiteral(" WHERE (1=1)") : top + u' ' + text;
        }
    }

    // Each order text may come with or without its own "ORDER BY"; the result has the words once.
    QString order;
    const bool hasFixedOrder = BlankFree(p.fixedOrderText);
    if (hasFixedOrder)
        order = StartsWithOrderBy(p.fixedOrderText) ? u' ' + p.fixedOrderText
                                                    : QStringLiteral(" ORDER BY ") + p.fixedOrderText;
    // The fixed order sorts first and the user's order refines it: "DocDate" and "ORDER BY
    // CardCode" become " ORDER BY DocDate, CardCode". Cutting eight characters leaves the blank
    // that follows the comma.
    if (BlankFree(p.orderText)) {
        if (hasFixedOrder)
            order += u',' + (StartsWithOrderBy(p.orderText) ? p.orderText.mid(8) : p.orderText);
        else
            order = StartsWithOrderBy(p.orderText) ? u' ' + p.orderText : QStringLiteral(" ORDER BY ") + p.orderText;
    }
    // An order alone still gets a WHERE in front, so a non-empty result begins with WHERE or TOP.
    if (!order.isEmpty())
        text = text.isEmpty() ? QStringLiteral("WHERE (1=1) ") + order : text + order;
    return text;
}

// Copies the form's state into one value, so BuildCommandText depends on its argument alone.
TChildBrowseForm::CommandParts TChildBrowseForm::CurrentCommandParts() const
{
    CommandParts p;
    p.whereText = WhereText;
    p.fixedWhereText = FixedWhereText;
    p.orderText = OrderText;
    p.fixedOrderText = FixedOrderText;
    p.topCount = TopCount;
    p.accessLevel = AccessLevel();
    p.useInList = UseInList;
    p.inListKeyField = InListKeyField;
    return p;
}

// Gives the bare condition, without TOP, order or IN list. It starts from a neutral term so that
// further parts can simply be added with AND: no user condition at access level 0 gives "WHERE (1
// = 1) AND (-1=1)".
void TChildBrowseForm::GetWhereText(QString& text) const
{
    text = WhereText.isEmpty() ? QStringLiteral("(1 = 1)") : u'(' + WhereText + u')';
    if (AccessLevel() == 0)
        text += QStringLiteral(" AND (-1=1)");
    if (!FixedWhereText.trimmed().isEmpty())
        text += QStringLiteral(" AND (") + FixedWhereText + u')';
    text = QStringLiteral("WHERE ") + text;
}

// ---- loading --------------------------------------------------------------------

void TChildBrowseForm::DataLoaded() {}
// Empty hook for derived forms. It runs after a successful open in both LoadData and RefreshData;
// DataLoaded runs in LoadData alone, also when the open failed.
void TChildBrowseForm::AfterLoadData() {}

// ---- layouts --------------------------------------------------------------------

void TChildBrowseForm::ApplyColumnLayout()
{
    // A limit that is not set, or a missing shell, reads as 0 and hides nothing.
    HideCostAndPriceColumns(GridView(), SessionInt(QStringLiteral("CostShowLimit")),
                            SessionInt(QStringLiteral("PriceShowLimit")));
}

// Only hides, never shows: a limit of 1 acts on its group, other values leave the columns as they
// are.
void TChildBrowseForm::HideCostAndPriceColumns(UiGridView* view, int costShowLimit, int priceShowLimit)
{
    if (!view)
        return;
    static const char* const costColumns[] = {"GrosProfit", "GrossBuyPr", "GrosProfitFC", "GrosProfitPrcnt"};
    static const char* const priceColumns[] = {
        "Price",    "FixPrice",  "InfPrice",  "FeePrice",  "DiscPrcnt", "TaxPrice",  "ItTotal",
        "ItTotalFC", "TaxTotal", "TaxTotalFC", "TaxSum",   "TaxSumFC",  "OpenSum",   "OpenSumFC",
        "PostPrice", "PostTotal", "PostTotalFC", "FactCost", "FactCostFC",
    };
    auto hide = [view](const auto& names) {
        for (const char* name : names)
            if (platform::ui::GridColumn* c = view->ColumnByFieldName(QLatin1String(name)))
                c->SetVisible(false);
    };
    // GrosProfit here and Price below decide for their groups: when the view lacks that column,
    // the rest of the group is not touched.
    if (costShowLimit == 1 && view->ColumnByFieldName(QStringLiteral("GrosProfit")))
        hide(costColumns);
    if (priceShowLimit == 1 && view->ColumnByFieldName(QStringLiteral("Price")))
        hide(priceColumns);
}

// Sets captions and hides the columns beyond the configured counts. DefProp and Factor count from
// 0, PartProp from 1: a count of 3 keeps DefProp0 to DefProp2 but PartProp1 to PartProp3.
void TChildBrowseForm::ApplyItemColumns(UiGridView* view, ClientDataSet& captions, const ItemColumnCounts& counts,
                                        bool hasPartProp1)
{
    if (!view)
        return;
    const bool hasRow = captions.Active() && !captions.IsEmpty();
    auto apply = [&](const QString& name, bool within) {
        platform::ui::GridColumn* c = view->ColumnByFieldName(name);
        if (!c)
            return;
        // A column without a field in the captions, or captions without a row, keeps the caption
        // it has.
        if (hasRow)
            if (platform::Field* f = captions.FindField(name))
                c->SetCaption(f->AsString());
        // Combined with the present state, so a column that the layout hid stays hidden although
        // it is within the count.
        c->SetVisible(c->Visible() && within);
    };
    for (int i = 0; i <= 9; ++i) {
        apply(QStringLiteral("DefProp%1").arg(i), i < counts.propCount);
        apply(QStringLiteral("Factor%1").arg(i), i < counts.factorCount);
    }
    if (hasPartProp1)
        for (int i = 1; i <= 20; ++i)
            apply(QStringLiteral("PartProp%1").arg(i), i <= counts.fixcolCount);
}

void TChildBrowseForm::ApplyItemCaptions(UiGridView* view)
{
    if (!view)
        return;
    if (platform::ui::GridColumn* c = view->ColumnByFieldName(QStringLiteral("PartCode")))
        c->SetCaption(QXFrame::PartCodeCaption);
    platform::ui::GridColumn* desc = view->ColumnByFieldName(QStringLiteral("ItDesc"));
    // PartDesc is the fallback; when both columns exist only ItDesc gets the caption.
    if (!desc)
        desc = view->ColumnByFieldName(QStringLiteral("PartDesc"));
    if (desc)
        desc->SetCaption(QXFrame::PartDescCaption);
}

// The stored layout comes first; item captions, item column counts and the cost and price limits
// follow, each working on what the steps before left in the view. A failure ends these steps but
// not the form.
void TChildBrowseForm::RestoreLayout(const QString& layoutNo, bool restoreColumns, bool restoreSizes)
{
    UiGridView* view = GridView();
    try {
        if (ShowNo.isEmpty())
            ShowNo = QStringLiteral("0");
        if (view) {
            ClientDataSet* main = GetMainDataSet();
            const QString provider = main ? main->ProviderName() : QString();
            QString key;
            GetLayoutKey(view, provider, key);
            // Remembered by provider because the destructor can no longer ask a derived form for
            // its key.
            m_layoutKeys.insert(provider, key);
            if (IQXShell* shell = Shell())
                shell->RestoreGridLayout(key, layoutNo, ShowNo, view, restoreColumns, restoreSizes);
            ApplyItemCaptions(view);
            ClientDataSet custom(QStringLiteral("cdsPartCustom"));
            bool opened = false;
            if (ClientDataSet* info = QXDllExport::SysInitInfoData;
                info && info->Active() && !info->IsEmpty() && info->FindField(QStringLiteral("PartCustom"))) {
                const QString packet = info->FieldByName(QStringLiteral("PartCustom")).AsString();
                // Without a usable packet the item columns are left as the layout made them; the
                // counts alone are not applied.
                if (!packet.trimmed().isEmpty()) {
                    custom.SetXMLData(packet);
                    opened = custom.Active();
                }
            }
            if (opened) {
                ItemColumnCounts counts;
                counts.propCount = SysInitInt(QStringLiteral("PartPropCount"));
                counts.factorCount = SysInitInt(QStringLiteral("PartFactorCount"));
                counts.fixcolCount = SysInitInt(QStringLiteral("PartFixcolCount"));
                ApplyItemColumns(view, custom, counts, HasField(GetDataSet(), "PartProp1"));
            }
            // Has to come after the layout, which could otherwise make a restricted cost or price
            // column visible again.
            ApplyColumnLayout();
        }
    } catch (...) {
        // A missing or broken layout leaves the grid as designed.
    }
    // Outside the try block, so the form is also fitted after a failed restore.
    Relayout(0);
    FitGridToRows();
}

void TChildBrowseForm::SaveLayout(const QString& layoutNo, const QString& providerName, bool toSystem)
{
    UiGridView* view = GridView();
    // A grid without columns is not stored, as it would replace a good layout with an empty one.
    if (!view || view->ColumnCount() == 0)
        return;
    try {
        if (ShowNo.isEmpty())
            ShowNo = QStringLiteral("0");
        ClientDataSet* main = GetMainDataSet();
        // Tells the shell whether the grid shows the main dataset or a detail one.
        const bool isMain = GetDataSet() == main;
        // A name given by the caller wins, then the main dataset's provider; without either the
        // key is made for an empty name.
        const QString provider = !providerName.isEmpty() ? providerName : main ? main->ProviderName() : QString();
        QString key;
        if (m_destroying) {
            const auto it = m_layoutKeys.constFind(provider);
            if (it == m_layoutKeys.constEnd())
                return;   // never restored nor saved: nothing of the user's to keep
            key = *it;
        } else {
            GetLayoutKey(view, provider, key);
            m_layoutKeys.insert(provider, key);
        }
        if (IQXShell* shell = Shell())
            shell->SaveGridLayout(key, layoutNo, ShowNo, provider, view, isMain, toSystem);
    } catch (...) {
        // Layouts never stop the form.
    }
}

void TChildBrowseForm::ShowRowCount()
{
    ClientDataSet* ds = GetMainDataSet();
    // A closed dataset leaves the status line alone instead of reporting zero rows.
    if (!ds || !ds->Active())
        return;
    const int count = ds->RecordCount();
    if (count == 0)
        SetShellStatus(QStringLiteral("未查询到满足条件的") + GetTitle() + QStringLiteral("。"));
    else
        SetShellStatus(QStringLiteral("查询到 ") + QString::number(count) + QStringLiteral(" 行") + GetTitle() +
                       QStringLiteral("。"));
}

void TChildBrowseForm::UpdateNoDataHint(ClientDataSet* ds)
{
    // Passing an empty text clears a hint left by an earlier load.
    if (SilentLoad) {
        ShowNoDataHint(QString());
        return;
    }
    const bool empty = !ds || !ds->Active() || ds->IsEmpty();
    ShowNoDataHint(empty ? QStringLiteral("[:D]") : QString());
    UiGridView* view = GridView();
    // Supplies a default key without replacing one already set. RefreshData and ShowModule read
    // the key fields to find the current row again after reopening.
    if (view && ds && ds->Active() && view->KeyFieldNames().isEmpty() && ds->FindField(QStringLiteral("ROWID")))
        view->SetKeyFieldNames(QStringLiteral("ROWID"));
}

void TChildBrowseForm::SelectFocusedRow()
{
    if (UiGridView* view = GridView()) {
        const int row = view->FocusedRow();
        // A negative row means that nothing has the focus.
        if (row >= 0)
            view->selectRow(row);
    }
}

// Closes the dataset, builds its command text anew and opens it. With reload the view stays locked
// and the controls off until the end; without it the controls return right after the open. An
// error is passed on after the closing steps have run.
void TChildBrowseForm::LoadData(bool reload)
{
    if (Closing())
        return;
    ClientDataSet* ds = GetDataSet();
    if (!ds)
        return;
    UiGridView* view = GridView();
    bool viewLocked = false;
    // Locks only a view that is not locked yet, so finish releases just the lock taken here and
    // not a caller's.
    if (reload && view && !view->IsUpdateLocked()) {
        view->BeginUpdate();
        viewLocked = true;
    }
    bool controlsDisabled = false;
    // The flag makes a second call do nothing. It can therefore be called after the open and again
    // in finish, and still matches the single DisableControls.
    const auto enableControls = [&] {
        if (controlsDisabled) {
            controlsDisabled = false;
            ds->EnableControls();
        }
    };
    // Remembers whether this is a first open: the layout is restored then, while later loads keep
    // the user's present columns.
    bool wasActive = ds->Active();
    ShellWait wait;
    m_loading = true;
    if (LayoutNo.isEmpty())
        LayoutNo = QStringLiteral("0");

    // Steps after the open run also when it fails; the error then goes on.
    auto finish = [&] {
        // Covers a failed open without reload, where the call after Open was not reached.
        if (!reload)
            enableControls();
        if (view && view->ColumnCount() > 0 && !wasActive && SaveLayouts)
            RestoreLayout(LayoutNo, true, true);
        SelectFocusedRow();
        enableControls();
        if (viewLocked)
            view->EndUpdate();
        DataLoaded();
        m_loading = false;
        // A dataset still closed at this point means the open failed. This comes after DataLoaded,
        // so the error is the later message.
        if (!ds->Active()) {
            if (IQXShell* shell = Shell())
                shell->ShowStatus(QStringLiteral("查询") + GetTitle() + QStringLiteral("发生错误！"), u'E', QString());
        }
        if (!SilentLoad && view)
            view->viewport()->update();
    };
    // The close and the open reach the grid as one change: it never drops
    // every row only to take them back (~3 % of a 100 000-row load). Without
    // reload the controls come back right after the open, so the later steps
    // see the grid as a plain open leaves it.
    ds->DisableControls();
    controlsDisabled = true;
    try {
        ds->Close();
        // Another provider can bring other columns, so the open counts as a first one and finish
        // restores the layout.
        if (!ListProviderName.isEmpty() && ListProviderName != ds->ProviderName()) {
            ds->SetProviderName(ListProviderName);
            wasActive = false;
        }
        ds->SetCommandText(BuildCommandText(CurrentCommandParts()));
        ds->Open();
        if (!reload)
            enableControls();
        // A silent load reports neither the row count nor, in UpdateNoDataHint, an empty result.
        if (!SilentLoad)
            ShowRowCount();
        AfterLoadData();
        UpdateNoDataHint(ds);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

// Reopens the main dataset without building its command text, so changes to WhereText or OrderText
// take effect in LoadData and not here. The current row is noted before the close and looked up
// afterwards.
void TChildBrowseForm::RefreshData()
{
    ClientDataSet* ds = GetMainDataSet();
    if (!ds)
        return;
    UiGridView* view = GridView();
    ShellWait wait;
    m_loading = true;
    bool viewLocked = false;
    if (view && !view->IsUpdateLocked()) {
        view->BeginUpdate();
        viewLocked = true;
    }
    // Both must be read before the close, which takes the cursor and the values away.
    const QString keyField = view ? view->KeyFieldNames() : QString();
    const int recNo = ds->Active() ? ds->RecNo() : 0;
    Variant keyValue;
    if (!keyField.isEmpty() && ds->Active() && !ds->IsEmpty())
        keyValue = ds->FieldValues(keyField);
    bool controlsDisabled = false;

    // Used on success and on failure; the row is selected while the view is still locked, so it
    // appears with the new data.
    auto finish = [&] {
        SelectFocusedRow();
        if (controlsDisabled)
            ds->EnableControls();
        if (viewLocked)
            view->EndUpdate();
        m_loading = false;
    };
    try {
        ds->DisableControls();
        controlsDisabled = true;
        if (ds->Active())
            ds->Close();
        ds->Open();
        AfterLoadData();
        // The key is tried first, then the old row number: from row 8, a result of 10 rows goes to
        // row 8 and one of 5 rows goes to the last. Without a key value the cursor stays where the
        // open put it.
        if (!keyValue.IsNull() && !ds->Locate(keyField, keyValue)) {
            if (recNo > 0 && ds->RecordCount() >= recNo)
                ds->SetRecNo(recNo);
            else if (recNo > 0)
                ds->Last();
        }
        ShowRowCount();
        UpdateState();
        UpdateNoDataHint(ds);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

// Loads the list again when its window is shown and puts the cursor back on the row it was on.
void TChildBrowseForm::ShowModule(bool& canShow)
{
    if (Closing())
        return;
    TQXCustomChildForm::ShowModule(canShow);
    ClientDataSet* ds = GetMainDataSet();
    if (!ds)
        return;
    // Turning AutoRefresh off skips one showing: the flag is set again here, so the next showing
    // can refresh if the global setting allows it.
    if (!(QXFrame::CGridDataAutoRefresh && AutoRefresh)) {
        if (!AutoRefresh)
            AutoRefresh = true;
        return;
    }
    ds->DisableControls();
    // Holds the controls off over both the load and the search for the old row, and releases them
    // on the early return too.
    struct Enable {
        ClientDataSet* ds;
        ~Enable() { ds->EnableControls(); }
    } enable{ds};
    ShellWait wait;
    UiGridView* view = GridView();
    const QString keyField = view ? view->KeyFieldNames() : QString();
    if (ds->Active() && !keyField.isEmpty()) {
        const int recNo = ds->RecNo();
        Variant keyValue;
        // For a banded view the key is not read, so the row number alone decides below.
        if (!ds->IsEmpty() && !qobject_cast<platform::ui::BandedGridView*>(view))
            keyValue = ds->FieldValues(keyField);
        LoadData(false);
        if (!ds->Active())
            return;
        // Unlike RefreshData, a missing key value also leads to the row number here.
        if (keyValue.IsNull() || !ds->Locate(keyField, keyValue)) {
            if (recNo > 0 && ds->RecordCount() >= recNo)
                ds->SetRecNo(recNo);
            else if (recNo > 0)
                ds->Last();
        }
    } else {
        LoadData(false);
    }
}

void TChildBrowseForm::UpdateShellActions()
{
    if (Closing())
        return;
    TQXCustomChildForm::UpdateShellActions();
    IQXShell* shell = Shell();
    if (!shell)
        return;
    // The base class sets the actions first; the calls through this helper only switch some of
    // them off.
    auto disable = [shell](const char* name) { shell->SetActionState(QLatin1String(name), false, true); };
    ClientDataSet* ds = GetMainDataSet();
    const bool open = ds && ds->Active();
    const int type = ObjType();
    // The object type alone can decide, for instance 2101, or an open dataset without PartID. A
    // closed dataset proves nothing about its columns, so the field tests need it open.
    if ((type >= 2000 && type <= 2999) || (type >= 22000 && type <= 22999) ||
        (open && !ds->FindField(QStringLiteral("PartID")))) {
        disable("sbDemandList");
        disable("sbPartQuery");
        disable("sbLastPrice");
    }
    if (open && !ds->FindField(QStringLiteral("TargetEntry")))
        disable("sbTarget");
    if (open && !ds->FindField(QStringLiteral("BaseEntry")))
        disable("sbBase");
    // Set in both directions, unlike the buttons above. It is true under the same condition that
    // ShowVoucher tests before opening anything.
    bool voucher = false;
    if (open && !ds->IsEmpty())
        if (platform::Field* f = ds->FindField(QStringLiteral("JrnlID")))
            voucher = !f->IsNull() && f->AsInteger() > 0;
    shell->SetActionState(QStringLiteral("sbKJDoc"), voucher, true);
}

// ---- printing and the voucher ---------------------------------------------------

Variant TChildBrowseForm::PacketWithoutChangeLog(const ClientDataSet& dataSet)
{
    // Without pending changes the packet is the dataset's own: its rows
    // encoded as they are, read once.
    QByteArray bytes;
    // Covers the common case without copying the dataset.
    if (platform::EncodeUnchangedRows(dataSet, bytes))
        return Variant(bytes);
    // The changes are merged in a copy, so the caller's dataset keeps its change log.
    ClientDataSet copy;
    copy.SetData(dataSet.Data());
    copy.MergeChangeLog();
    return Variant(platform::EncodeBinaryPacket(copy.Data()));
}

// Opens the print module, then hands it the rows, the conditions and the key field as parameters
// of the new handle. Returns 0 without a shell and passes on a handle of 0 or less when the module
// did not open. A caller that already has the rows as a packet can give rowsPacket and save the
// encoding; it is used only when rows is open.
int TChildBrowseForm::HandToPrintModule(const QString& caption, int objType, const ClientDataSet* rows,
                                        const ClientDataSet* where, const QString& keyField, const Variant* rowsPacket)
{
    IQXShell* shell = Shell();
    if (!shell)
        return 0;
    const int handle = shell->OpenModule(QStringLiteral("PRTB"), Handle(), QStringLiteral("O"), caption, Variant(objType));
    if (handle <= 0)
        return handle;
    const QString data = QStringLiteral("D");
    if (rows && rows->Active())
        shell->SetFormParams(handle, data, QStringLiteral("DATA"), rowsPacket ? *rowsPacket : PacketWithoutChangeLog(*rows));
    if (where && where->Active())
        shell->SetFormParams(handle, data, QStringLiteral("WHERE"), PacketWithoutChangeLog(*where));
    shell->SetFormParams(handle, QStringLiteral("R"), QStringLiteral("KeyFieldName"), Variant(keyField));
    return handle;
}

void TChildBrowseForm::Print()
{
    if (!Shell())
        return;
    ShellWait wait;
    UiGridView* view = GridView();
    HandToPrintModule(GetTitle(), ObjType(), GetMainDataSet(), WhereDataSet, view ? view->KeyFieldNames() : QString());
}

void TChildBrowseForm::PrintPreview()
{
    // There is no separate preview path; the same module opens with the same data.
    Print();
}

void TChildBrowseForm::ShowVoucher()
{
    ClientDataSet* ds = GetMainDataSet();
    // The tests are repeated here because the call need not come from the button that
    // UpdateShellActions controls.
    if (!ds || !ds->Active() || ds->IsEmpty())
        return;
    platform::Field* f = ds->FindField(QStringLiteral("JrnlID"));
    if (!f || f->IsNull() || f->AsInteger() <= 0)
        return;
    // No module for this object type means an empty code, and nothing is opened.
    const QString code = QXDllExport::ObjTypeToModuleCode(2101);
    if (code.isEmpty())
        return;
    if (IQXShell* shell = Shell())
        shell->OpenModule(code, Handle(), QStringLiteral("O"), QStringLiteral("DocEntry"), Variant(f->AsInteger()));
}

// ---- list commands --------------------------------------------------------------

void TChildBrowseForm::First()
{
    // This and the three commands below move the main dataset, also while a detail dataset is
    // shown.
    if (ClientDataSet* ds = GetMainDataSet())
        ds->First();
}

void TChildBrowseForm::Next()
{
    if (ClientDataSet* ds = GetMainDataSet())
        ds->Next();
}

void TChildBrowseForm::Prior()
{
    if (ClientDataSet* ds = GetMainDataSet())
        ds->Prior();
}

void TChildBrowseForm::Last()
{
    if (ClientDataSet* ds = GetMainDataSet())
        ds->Last();
}

void TChildBrowseForm::SortBy()
{
    if (!HasDBGridView())
        return;
    // Made once and kept, so everything that may have changed since the last use is filled in
    // again below.
    if (!m_sortDialog)
        m_sortDialog = TQXCustomForm::Create<TSetOrderBYForm>(this);
    TSetOrderBYForm& dialog = *m_sortDialog;
    if (dialog.lbTitle)
        dialog.lbTitle->setText(u' ' + GetTitle());
    if (LayoutNo.isEmpty())
        LayoutNo = QStringLiteral("0");
    if (ShowNo.isEmpty())
        ShowNo = QStringLiteral("0");
    dialog.LayoutNo = LayoutNo;
    dialog.ShowNo = ShowNo;
    dialog.OrderText = OrderText;
    dialog.FixedOrderText = FixedOrderText;
    dialog.ListGridView = GridView();
    ClientDataSet* main = GetMainDataSet();
    // A main dataset without a provider name gives way to the dataset on show.
    dialog.ListDataSet = main && !main->ProviderName().isEmpty() ? main : GetDataSet();
    if (dialog.ShowModal() != mrOk)
        return;
    // Taken over only after the dialog was confirmed; a cancelled one leaves order and rows as
    // they were.
    OrderText = dialog.OrderText;
    // The views keep no sort of their own: the order is the server's.
    LoadData(true);
}

void TChildBrowseForm::Find()
{
    ClientDataSet* ds = GetDataSet();
    if (!ds)
        return;
    // A form's own search dialog replaces the general filter dialog and, unlike it, needs no grid
    // view.
    if (FindDialogClass) {
        if (!m_findDialog) {
            m_findDialog = FindDialogClass(this);
            if (!m_findDialog)
                return;
            m_findDialog->AfterConstruction();
        }
        if (m_findDialog->exec() != mrOk)
            return;
        // The dialog's text replaces the earlier condition. FixedWhereText is kept apart and
        // joined to it again in BuildCommandText.
        WhereText = m_findDialog->WhereText;
        LoadData(true);
        return;
    }
    if (!HasDBGridView())
        return;
    if (!m_filterDialog)
        m_filterDialog = TQXCustomForm::Create<TSetWhereForm>(this);
    TSetWhereForm& dialog = *m_filterDialog;
    if (dialog.lbTitle)
        dialog.lbTitle->setText(u' ' + GetTitle());
    dialog.LayoutNo = LayoutNo;
    dialog.ShowNo = ShowNo;
    dialog.OrderText = OrderText;
    dialog.WhereText = WhereText;
    dialog.ListGridView = GridView();
    dialog.ListDataSet = ds;
    dialog.DataObject = GetProviderName();
    if (dialog.ShowModal() != mrOk)
        return;
    WhereText = dialog.WhereText;
    LoadData(true);
}
void TChildBrowseForm::DoKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    TQXCustomChildForm::DoKeyDown(key, shift);
    if (ShowNo.isEmpty())
        ShowNo = QStringLiteral("0");
    // All three modifiers must be down together with the key, and design mode must be on.
    const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier;
    if (QXDllExport::SysValues.DesignModule && key == Qt::Key_O && (shift & all) == all)
        TDefDataObjectForm::Open(ShowNo, GridView(), GetMainDataSet(), GetDataSet());
}

void TChildBrowseForm::Setup()
{
    UiGridView* view = GridView();
    if (!view)
        return;
    if (LayoutNo.isEmpty())
        LayoutNo = QStringLiteral("0");
    if (ShowNo.isEmpty())
        ShowNo = QStringLiteral("0");
    ClientDataSet* main = GetMainDataSet();
    // Unlike the sort and filter dialogs this one is made for each use. It may be deleted before
    // its parent, as a Qt child leaves its parent's list when destroyed.
    std::unique_ptr<TBrowseSetupForm> dialog(TQXCustomForm::Create<TBrowseSetupForm>(this));
    dialog->DataObject = main ? main->ProviderName() : QString();
    dialog->ShowNo = ShowNo;
    dialog->LayoutNo = LayoutNo;
    dialog->SetDataSet(main);
    dialog->LoadColumns(view);
    if (dialog->ShowModal() != mrOk)
        return;
    view->BeginUpdate();
    {
        // The inner block ends the lock before the layout is saved below, and the guard does so
        // after an exception too.
        struct Unlock {
            UiGridView* view;
            ~Unlock() { view->EndUpdate(); }
        } unlock{view};
        // Applied again because the set-up could have made a restricted column visible.
        ApplyColumnLayout();
        Relayout(0);
        FitGridToRows();
    }
    // "更新配置": the layout becomes the system layout, stored under the
    // main dataset's provider (also when a detail dataset is shown).
    if (dialog->UpdateConfig())
        SaveLayout(LayoutNo, main ? main->ProviderName() : QString(), true);
}

bool TChildBrowseForm::ChooseExportFile(QWidget* parent, ExportChoice& choice)
{
    QFileDialog dialog(parent, QStringLiteral("导出文件"));
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    // The order is tied to the switch in ExportGridFile, which knows the format only by position:
    // 1 Excel, 2 HTML, 3 XML, 4 text. A new filter needs its case there.
    dialog.setNameFilters({QStringLiteral("导出到 Excel 文件(*.xlsx)"), QStringLiteral("导出到 HTML 文件(*.html)"),
                           QStringLiteral("导出到 XML 文件(*.xml)"), QStringLiteral("导出到文本文件(*.txt)")});
    dialog.setSizeGripEnabled(true);
    // An unset function counts as a cancelled dialog.
    return RunExportDialog && RunExportDialog(dialog, choice);
}

void TChildBrowseForm::ExportTo()
{
    ExportChoice choice;
    if (!ChooseExportFile(this, choice))
        return;
    // Starts after the file was chosen, so the wait does not cover the dialog.
    ShellWaitReset wait;
    ExportGridTo(choice.fileName, choice.filterIndex);
}

QString TChildBrowseForm::ExportGridTo(const QString& fileName, int filterIndex)
{
    UiGridView* view = GridView();
    if (!view)
        return QString();
    return ExportGridFile(*view, fileName, filterIndex, GetTitle());
}

// Writes the view to a file and returns the name really used, which can differ from the one given
// because its ending follows the chosen format.
QString TChildBrowseForm::ExportGridFile(const platform::ui::GridView& view, const QString& fileName, int filterIndex,
                                         const QString& title)
{
    using platform::ui::GridExportFormat;
    GridExportFormat format = GridExportFormat::Excel;
    switch (filterIndex) {
    case 2:
        format = GridExportFormat::Html;
        break;
    case 3:
        format = GridExportFormat::Xml;
        break;
    case 4:
        format = GridExportFormat::Text;
        break;
    default:
        break;
    }
    QString name = fileName;
    // A known ending is removed so that the format decides. A name typed without one can arrive
    // with the dialog's default "xlsx" even for the text filter. At most one ending goes, and
    // "stock.v2" keeps its own.
    for (const char* ending : {".xlsx", ".xls", ".html", ".xml", ".txt"}) {
        if (name.endsWith(QLatin1String(ending), Qt::CaseInsensitive)) {
            name.chop(int(qstrlen(ending)));
            break;
        }
    }
    name += u'.' + platform::ui::GridExportExtension(format);
    platform::ui::ExportGrid(view, name, format, title);
    return name;
}

void TChildBrowseForm::ForecastStock()
{
    // The dialog is made on first use and kept (a child of the form, freed
    // with it); each use loads the focused row's item and site.
    platform::ClientDataSet* ds = GetMainDataSet();
    // Both fields are needed for the request, so a list without either of them does nothing.
    if (!ds || !ds->Active() || !ds->FindField(QStringLiteral("PartID")) || !ds->FindField(QStringLiteral("FTCode")))
        return;
    // Found by its object name among the direct children, so no member has to hold it and a dialog
    // of a nested form is not picked up.
    auto* dialog = findChild<TForestockListForm*>(QStringLiteral("ForecastDialog"), Qt::FindDirectChildrenOnly);
    if (!dialog) {
        dialog = TQXCustomForm::Create<TForestockListForm>(this);
        dialog->setObjectName(QStringLiteral("ForecastDialog"));
    }
    dialog->FTCode = ds->FieldByName(QStringLiteral("FTCode")).AsString();
    dialog->PartID = ds->FieldByName(QStringLiteral("PartID")).AsInteger();
    dialog->exec();
}

// ---- grid -----------------------------------------------------------------------

void TChildBrowseForm::SetGridView(UiGridView* view)
{
    TQXCustomChildForm::SetGridView(view);
    // The base class has taken over the null by now; there is nothing to style.
    if (!view)
        return;
    view->SetStyle(UiGridView::Content, m_browseStyle);
    view->SetRowSelect(true);
    view->SetShowIndicator(false);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    using platform::ui::GridLines;
    // Values 2 and 3 draw no horizontal lines; FitGridToRows tests the same two values, so the
    // cases must stay in step.
    switch (QXFrame::CBrowseGridLines) {
    case 1:
        view->SetGridLines(GridLines::Horizontal);
        break;
    case 2:
        view->SetGridLines(GridLines::None);
        break;
    case 3:
        view->SetGridLines(GridLines::Vertical);
        break;
    default:
        view->SetGridLines(GridLines::Both);
        break;
    }
    ShowRowCount();
}

// Marks the form as loading while the base class ends the update. The old value is put back rather
// than false, because the call can come in the middle of a load.
void TChildBrowseForm::EndGridUpdate(bool reset)
{
    const bool was = m_loading;
    m_loading = true;
    TQXCustomChildForm::EndGridUpdate(reset);
    m_loading = was;
}

void TChildBrowseForm::GridColumnsChanged()
{
    TQXCustomChildForm::GridColumnsChanged();
    FitGridToRows();
}

void TChildBrowseForm::GridColumnsResized()
{
    TQXCustomChildForm::GridColumnsResized();
    FitGridToRows();
}

void TChildBrowseForm::resizeEvent(QResizeEvent* event)
{
    FitGridToRows();
    TQXCustomChildForm::resizeEvent(event);
}

void TChildBrowseForm::FitGridToRows()
{
    // Shares the height that does not fill a whole row between the two splitters, so that the grid
    // does not end in a cut row.
    FindSplitters();
    platform::ui::Grid* grid = GridControl();
    if (!m_topSplitter || !m_bottomSplitter || !grid)
        return;
    Relayout(ContentWidth());
    using namespace QXFrame;
    // Grid and splitters are added up first, so the result does not depend on how the last fit
    // divided them. CBrowseLineHeight is set aside here and given back to the splitters below.
    int h = grid->height() + m_topSplitter->height() + m_bottomSplitter->height() - CBrowseLineHeight;
    UiGridView* view = grid->View();
    if (view && view->ShowFooter())
        h -= CGridFooterHeight;
    if (auto* banded = qobject_cast<platform::ui::BandedGridView*>(view); banded && banded->ShowBandHeaders())
        h -= CGridHeaderHeight;
    // The views never size their columns to the grid's width, so a
    // horizontal scroll bar can always appear.
    h -= HScrollBarHeight + 2;
    h -= CGridLineWidth + CGridHeaderHeight + 2 * grid->frameWidth();
    // Without horizontal lines one pixel less is available for the rows.
    if (CBrowseGridLines == 2 || CBrowseGridLines == 3)
        h -= 1;
    // Protects the division below against a row height of zero.
    const int rowHeight = CGridDataRowHeight > 0 ? CGridDataRowHeight : 1;
    // A grid not laid out yet (lower than its header and bars) leaves a
    // negative h: its remainder is still taken in 0 .. rowHeight - 1, so
    // that no splitter is asked for a negative height.
    const int r = (h % rowHeight + rowHeight) % rowHeight + CBrowseLineHeight;
    // With rows of 20, an h of 205 leaves 5 and an h of -5 leaves 15. If CBrowseLineHeight were 2,
    // the first case would share out 7: 3 on top and 4 at the bottom, where the odd pixel goes.
    const int odd = r % 2;
    const int top = (r - odd) / 2;
    m_topSplitter->setFixedHeight(top);
    m_bottomSplitter->setFixedHeight(top + odd);
}
