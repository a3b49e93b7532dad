/*
 * Extends the framework's browse form with what a query list needs: a sort placed ahead of the
 * default order, filter and row-limit boxes, debounced cursor updates and openers for the focused
 * row. The boxes change the inherited condition or limit and end in LoadData, which rearranges the
 * order texts around the base load. Scrolls go through DataScrolled to UpdateState, at once and
 * again when the timer ends. The builders give their widgets object names, by which Control finds
 * buttons later.
 */
#include "modules/querykit/QueryBrowseForm.h"

#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPalette>
#include <QSpinBox>
#include <QTimer>

using platform::ClientDataSet;
using platform::Variant;

namespace querykit {

namespace {

// Holds the QTimer by value, so the connection whose lambda captures this ends together with the
// object.
class QtScrollTimer final : public ScrollTimer {
public:
    QtScrollTimer()
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(TQueryBrowseForm::ScrollInterval);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The form's destructor and SetScrollTimer clear the callback, so it is tested at each
            // timeout.
            if (OnTimeout)
                OnTimeout();
        });
    }
    bool IsActive() const override { return m_timer.isActive(); }
    void Start(int msec) override { m_timer.start(msec); }
    void Stop() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

} // namespace

std::unique_ptr<ScrollTimer> MakeQtScrollTimer()
{
    return std::make_unique<QtScrollTimer>();
}

} // namespace querykit

TQueryBrowseForm::TQueryBrowseForm(QWidget* parent) : TChildBrowseForm(parent)
{
    // DataScrolled and Timer use the timer without a null test, so one has to exist from
    // construction on.
    SetScrollTimer(querykit::MakeQtScrollTimer());
}

TQueryBrowseForm::~TQueryBrowseForm()
{
    // The callback captures this form; dropping it first keeps a late timeout from reaching a form
    // that is being torn down.
    if (m_timer)
        m_timer->OnTimeout = nullptr;
}

// Places the orders as LoadData does but needs no form, so a change to the rule belongs in both.
// With sort "A" and default "B" rows are ordered by A, then B; with a blank sort only B remains.
QString TQueryBrowseForm::QueryCommandText(const QString& filterText, const QString& fixedCondition, int topCount,
                                           const QString& sortText, const QString& defaultOrder, int accessLevel)
{
    CommandParts p;
    p.whereText = filterText;
    p.fixedWhereText = fixedCondition;
    p.topCount = topCount;
    p.accessLevel = accessLevel;
    // The framework puts its fixed order first and the user's after it
    // (without a second "ORDER BY"): the sort takes the first place, the
    // default order the second.
    if (sortText.trimmed().isEmpty()) {
        p.fixedOrderText = defaultOrder;
    } else {
        p.fixedOrderText = sortText;
        p.orderText = defaultOrder;
    }
    return BuildCommandText(p);
}

void TQueryBrowseForm::LoadData(bool reload)
{
    // The sort dialog's OK reloads with its order in OrderText.
    if (m_sorting)
        SortText = OrderText;
    // Between loads OrderText holds the sort and FixedOrderText the default
    // order, as the sort dialog shows them.
    struct Restore {
        TQueryBrowseForm& f;
        ~Restore()
        {
            // Runs on every way out, an exception from the base load included, so the swapped
            // texts do not stay behind in the fields the sort dialog works on.
            f.OrderText = f.SortText;
            f.FixedOrderText = f.DefaultOrder;
        }
    } restore{*this};
    if (SortText.trimmed().isEmpty()) {
        FixedOrderText = DefaultOrder;
        // Cleared so that a leftover order is not appended after the default one.
        OrderText.clear();
    } else {
        FixedOrderText = SortText;
        OrderText = DefaultOrder;
    }
    TChildBrowseForm::LoadData(reload);
}

// Offers the current sort to the framework's dialog and marks the time that call runs. A reload
// within it makes LoadData take OrderText over as SortText; in any other load OrderText is simply
// overwritten.
void TQueryBrowseForm::SortBy()
{
    OrderText = SortText;
    FixedOrderText = DefaultOrder;
    m_sorting = true;
    // The flag falls even if the base call throws; left set, it would make a later ordinary reload
    // copy OrderText over SortText.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_sorting};
    TChildBrowseForm::SortBy();
}

// ---- boxes ----------------------------------------------------------------------

int TQueryBrowseForm::TopOf(const QSpinBox* box)
{
    if (!box)
        return 0;
    // The special text stands for "no limit" and is not a number, so it is tested before any
    // parsing.
    if (!box->specialValueText().isEmpty() && box->text() == box->specialValueText())
        return 0;
    // The text decides, because QSpinBox can still report its last value while the text is empty:
    // a box emptied after 500 gives 0, not 500.
    const QString clean = box->cleanText().trimmed();
    if (clean.isEmpty())
        return 0;
    bool ok = false;
    // The box's own locale accepts its group separators, so "1,000" reads as 1000 in an English
    // locale. Unreadable text falls back to the value the box holds, and a negative number becomes
    // 0.
    const int n = box->locale().toInt(clean, &ok);
    return std::max(0, ok ? n : box->value());
}

void TQueryBrowseForm::ShowTop(QSpinBox* box, int count)
{
    if (!box)
        return;
    const QSignalBlocker block(box);
    // Two steps, so an emptied box shows its text again even when the
    // count equals its last value ("全部记录" for 0).
    box->setValue(count == box->minimum() ? box->maximum() : box->minimum());
    box->setValue(std::max(0, count));
}

// Reads the box before ShowTop rewrites it, and sets TopCount before the load that depends on it.
void TQueryBrowseForm::ApplyTopBox(QSpinBox* box)
{
    TopCount = TopOf(box);
    ShowTop(box, TopCount);
    LoadData(true);
}

// Replaces WhereText as a whole, so an earlier condition is not kept beside the new one. With a
// filter in force an empty value clears it and reloads; a second empty value returns false without
// a load. The value is not trimmed, so blanks alone still reach condition.
bool TQueryBrowseForm::ApplyValue(const QString& value, const std::function<QString(const QString&)>& condition)
{
    if (value.isEmpty()) {
        if (WhereText.isEmpty())
            return false;
        WhereText.clear();
    } else {
        WhereText = condition(value);
    }
    LoadData(true);
    return true;
}

// ---- bars -----------------------------------------------------------------------

QToolButton* TQueryBrowseForm::AddBrowseToolbar(QBoxLayout* layout, const QString& showHint,
                                                const std::function<void()>& show)
{
    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("plModuleToolbar"));
    auto* tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(4, 2, 4, 2);
    QToolButton* button = ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("查阅单据"),
                                                         QStringLiteral("btnShow"), showHint, show);
    ListFormBars::AddArrowButtons(
        toolbar, tools, [this] { First(); }, [this] { Prior(); }, [this] { Next(); }, [this] { Last(); });
    tools->addStretch(1);
    layout->addWidget(toolbar);
    return button;
}

TQueryBrowseForm::ConditionRow TQueryBrowseForm::AddConditionRow(QWidget* parent, QBoxLayout* layout,
                                                                 const QString& label, const QString& valueName,
                                                                 const QString& topName)
{
    ConditionRow row;
    // The other widgets are children of this panel, which belongs to parent; the pointers in the
    // returned row are therefore borrowed, and hiding the panel hides the whole row.
    row.panel = new QWidget(parent);
    auto* line = new QHBoxLayout(row.panel);
    line->setContentsMargins(4, 2, 4, 2);
    auto* caption = new QLabel(label, row.panel);
    line->addWidget(caption);
    row.value = new QLineEdit(row.panel);
    row.value->setObjectName(valueName);
    // The label's "&" key focuses the value box (and is not shown as text).
    caption->setBuddy(row.value);
    line->addWidget(row.value, 1);
    row.top = ListFormBars::AddTopBox(row.panel, line);
    row.top->setObjectName(topName);
    row.top->setGroupSeparatorShown(true);
    row.top->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    layout->addWidget(row.panel);
    return row;
}

// Wires the list from the inside out: the dataset gets its connection and provider, the view gets
// the dataset and columns, and only then does the form learn of grid, view and main dataset.
TQueryBrowseForm::ListGrid TQueryBrowseForm::AddListGrid(QBoxLayout* layout, const QString& provider,
                                                         std::span<const platform::ui::ColumnSpec> columns)
{
    auto* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("cxgData"));
    ListGrid list;
    list.data = CreateClientDataSet(QStringLiteral("cdsData"));
    list.data->SetRemoteServer(QXDllExport::ShellConnection);
    list.data->SetProviderName(provider);
    ListProviderName = provider;
    list.view = grid->CreateView();
    list.view->setObjectName(QStringLiteral("grdData"));
    list.view->SetDataSet(list.data);
    // OpenVoucherOf uses this same field to find its row again.
    list.view->SetKeyFieldNames(QStringLiteral("RowID"));
    list.view->SetDataRowHeight(18);
    list.view->SetEditing(false);
    list.view->SetRowSelect(true);
    platform::ui::AddColumns(*list.view, QStringLiteral("grdData"), columns);
    if (platform::ui::GridColumn* type = list.view->ColumnByFieldName(QStringLiteral("DataType")))
        type->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    AttachGrid(grid);
    SetGridView(list.view);
    SetMainDataSet(list.data);
    return list;
}

QLineEdit* TQueryBrowseForm::AddValueBox(QWidget* parent, QBoxLayout* line, const QString& label)
{
    auto* find = new QLabel(label, parent);
    find->setObjectName(QStringLiteral("Label3"));
    auto* value = new QLineEdit(parent);
    value->setObjectName(QStringLiteral("edValue"));
    value->setFixedWidth(160);
    find->setBuddy(value);
    line->addWidget(find);
    line->addWidget(value);
    return value;
}

// Installs a text handler on the fields found, so the dataset must be open before the call; names
// it lacks are skipped. The format is looked up whenever text is asked for, which lets rows differ
// in their FormatStr.
void TQueryBrowseForm::ShowInRowFormat(ClientDataSet* dataSet, const QStringList& fields, const QString& fallback)
{
    if (!dataSet || !dataSet->Active())
        return;
    for (const QString& name : fields)
        if (platform::Field* f = dataSet->FindField(name))
            f->OnGetText = [this, dataSet, fallback](platform::Field& field, QString& text, bool) {
                // A null or empty value stays blank and does not reach the number formatting.
                text = field.IsNull() ? QString() : field.AsString();
                if (text.isEmpty())
                    return;
                const platform::Field* format = dataSet->FindField(QStringLiteral("FormatStr"));
                const QString shown = format ? format->AsString() : QString();
                FormatNumberText(text, shown.isEmpty() ? fallback : shown);
            };
}

TQueryBrowseForm::StateBoxes TQueryBrowseForm::AddStateBoxes(QBoxLayout* layout, bool draft, bool approved, bool closed)
{
    auto* ck = new QWidget(this);
    ck->setObjectName(QStringLiteral("plCK"));
    auto* ckLine = new QHBoxLayout(ck);
    ckLine->setContentsMargins(4, 2, 4, 2);
    ckLine->addStretch(1);
    const auto box = [&](const char* name, const QString& text, bool checked) {
        auto* b = new QCheckBox(text, ck);
        b->setObjectName(QLatin1String(name));
        b->setChecked(checked);
        ckLine->addWidget(b);
        // Qt emits clicked for a user's click but not for setChecked, so setting a box from code
        // does not start a load.
        connect(b, &QCheckBox::clicked, this, [this] { ListFormBars::Run(this, [this] { LoadData(true); }); });
        return b;
    };
    // Right to left at 400, 280 and 160 pixels from the right edge.
    StateBoxes boxes;
    boxes.draft = box("ckDocState1", QStringLiteral("未审核凭证"), draft);
    boxes.approved = box("ckDocState2", QStringLiteral("已审核凭证"), approved);
    boxes.closed = box("ckDocState3", QStringLiteral("已关闭凭证"), closed);
    ckLine->addSpacing(40);
    layout->addWidget(ck);
    return boxes;
}

// ---- moving buttons -------------------------------------------------------------

QWidget* TQueryBrowseForm::Control(const char* name) const
{
    return findChild<QWidget*>(QLatin1String(name));
}

// RecNo is compared as counting from 1. On row 5 of 5 the backward buttons are on and the forward
// ones off. A single row is first and last at once, so all four go off, as they do for a null,
// closed or empty dataset.
void TQueryBrowseForm::UpdateMoveButtons(ClientDataSet* ds)
{
    const bool rows = ds && ds->Active() && !ds->IsEmpty();
    const int recNo = rows ? ds->RecNo() : 0;
    const int count = rows ? ds->RecordCount() : 0;
    const bool first = rows && recNo <= 1;
    const bool last = rows && recNo >= count;
    const auto set = [this](const char* name, bool on) {
        if (QWidget* w = Control(name))
            w->setEnabled(on);
    };
    set("sbFrist", rows && !first);
    set("sbPrior", rows && !first);
    set("sbNext", rows && !last);
    set("sbLast", rows && !last);
}

void TQueryBrowseForm::SetMoveButtonsEnabled(bool enabled)
{
    // These are object names looked up at run time, and one that matches nothing is skipped
    // silently, so the spelling has to agree with the button's.
    for (const char* name : {"sbFrist", "sbPrior", "sbNext", "sbLast"})
        if (QWidget* w = Control(name))
            w->setEnabled(enabled);
}

// Takes ownership of the timer, which must not be null because its callback is set at once. A
// timeout still pending on the old timer is lost.
void TQueryBrowseForm::SetScrollTimer(std::unique_ptr<querykit::ScrollTimer> timer)
{
    if (m_timer)
        m_timer->OnTimeout = nullptr;
    m_timer = std::move(timer);
    m_timer->OnTimeout = [this] {
        // A single-shot QTimer is already inactive here, but another implementation may not be;
        // while IsActive stayed true, DataScrolled would skip its immediate update.
        m_timer->Stop();
        UpdateState();
    };
}

// Scrolls at 0, 50 and 120 ms run UpdateState at 0 and once more at 320 ms; the later two only
// push the end out.
void TQueryBrowseForm::DataScrolled()
{
    if (m_timer->IsActive()) {
        m_timer->Stop();
        m_timer->Start(ScrollInterval);
        return;
    }
    // Started before UpdateState, so a scroll caused by the update itself finds the timer running
    // and does not recurse.
    m_timer->Start(ScrollInterval);
    UpdateState();
}

// ---- openers --------------------------------------------------------------------

namespace {

// A missing or null field reads as 0, which OpenVoucherOf takes as no voucher.
int IntOf(const ClientDataSet& ds, const char* field)
{
    const platform::Field* f = ds.FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

} // namespace

bool TQueryBrowseForm::OpenDocumentOf(ClientDataSet* ds)
{
    if (!ds || !ds->Active() || ds->IsEmpty())
        return false;
    const QString code = QXDllExport::ObjTypeToModuleCode(IntOf(*ds, "ObjType"));
    if (code.isEmpty())
        return false;
    // Cleared only once a module is known, so a row that opens nothing leaves the setting alone.
    AutoRefresh = false;
    QXDllExport::OpenModule(code, Handle(), QStringLiteral("O"), QStringLiteral("DocEntry"),
                            Variant(IntOf(*ds, "DocEntry")));
    return true;
}

bool TQueryBrowseForm::OpenVoucherOf(ClientDataSet* ds)
{
    if (!ds || !ds->Active() || ds->IsEmpty())
        return false;
    const int jrnl = IntOf(*ds, "JrnlID");
    if (jrnl == 0)
        return false;
    const platform::Field* rowId = ds->FindField(QStringLiteral("RowID"));
    // Copied before the module opens, since the cursor may have moved when the call returns.
    // Without a RowID field the key stays null and the list is not repositioned.
    const Variant key = rowId ? rowId->Value() : Variant();
    AutoRefresh = false;
    QXDllExport::OpenModule(QStringLiteral("FAVC"), Handle(), QStringLiteral("O"), QStringLiteral("DocEntry"),
                            Variant(jrnl));
    if (ds->Active() && !key.IsNull())
        ds->Locate(QStringLiteral("RowID"), key);
    return true;
}

// ---- red rows -------------------------------------------------------------------

bool TQueryBrowseForm::IsRedRow(int objType) const
{
    return m_ckRed && m_ckRed->isChecked() && RedObjTypes.contains(objType);
}

// The form keeps one check box, so a second call puts all attached views under the new box, while
// the two styles are created once and reused. The handler holds view and ds as plain pointers, so
// both must stay alive while it can run.
void TQueryBrowseForm::AttachRedRows(platform::ui::GridView* view, ClientDataSet* ds, QCheckBox* ckRed)
{
    m_ckRed = ckRed;
    if (!m_focusStyle) {
        m_focusStyle = new platform::ui::GridStyle(this);
        m_focusStyle->SetColor(palette().color(QPalette::Base));
        m_focusStyle->SetTextColor(palette().color(QPalette::WindowText));
        m_redStyle = new platform::ui::GridStyle(this);
        m_redStyle->SetTextColor(Qt::red);
    }
    view->OnGetContentStyle = [this, view, ds](int row, const platform::ui::GridColumn*) -> platform::ui::GridStyle* {
        if (!ds->Active())
            return nullptr;
        // Tested before the type, so the focused row keeps the window colours even when its type
        // is a red one.
        if (row == view->FocusedRow())
            return m_focusStyle;
        const platform::Field* type = ds->FindField(QStringLiteral("ObjType"));
        if (!type)
            return nullptr;
        // Read by row index, because the row being drawn need not be the dataset's current one.
        const Variant value = ds->ValueAt(row, type->Index());
        return IsRedRow(value.IsNull() ? 0 : value.ToInt()) ? m_redStyle : nullptr;
    };
    if (ckRed)
        connect(ckRed, &QCheckBox::clicked, view->viewport(), [view] { view->viewport()->update(); });
}

void TQueryBrowseForm::FitFiller(platform::ui::GridView* view, const QString& field)
{
    platform::ui::GridColumn* filler = view ? view->ColumnByFieldName(field) : nullptr;
    if (!filler)
        return;
    // Hidden first so that its old width is not counted. With a viewport of 800 and 650 used it
    // gets 150; with 820 used it stays hidden.
    filler->SetVisible(false);
    int used = 0;
    for (int i = 0; i < view->ColumnCount(); ++i)
        if (view->Columns(i)->Visible())
            used += view->Columns(i)->Width();
    const int rest = view->viewport()->width() - used;
    if (rest > 0) {
        filler->SetWidth(rest);
        filler->SetVisible(true);
    }
}
