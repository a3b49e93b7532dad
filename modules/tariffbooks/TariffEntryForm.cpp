// TTariffEntryForm: the shared layout, edit modes and break editor of the
// price list and discount entry forms.

#include "modules/tariffbooks/TariffEntryForm.h"

#include "controls/forms/QXFrame.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/common/pickers/SelTradePartForm.h"
#include "modules/tariffbooks/TariffBreakForm.h"
#include "modules/tariffbooks/TariffEntryDM.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QScopedValueRollback>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Variant;
using platform::ui::GridColumn;

// Builds the entry window for both kinds of tariff list and turns user actions into calls on the
// engine module. Twin forms place their header editors in a grid and call BuildTariffLines for the
// line grid; PrepareModule then connects formats, the tax list and the cell handlers. UpdateState
// carries the engine's edit mode over to the controls. Cell entries go to the engine through
// handlers on the fields of cdsItem, while focus and row changes are steered here so that the
// cursor lands on a usable line. The helpers that bind editors need the data module to be present.
TTariffEntryForm::TTariffEntryForm(QWidget* parent) : TBillEntryForm(parent)
{
    resize(960, 600);
    QVBoxLayout* layout = MainLayout();
    m_toolbar = BuildToolbar(layout);
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("plHeader"));
    m_headerGrid = new QGridLayout(m_header);
    m_headerGrid->setContentsMargins(0, 0, 0, 0);
    m_headerGrid->setHorizontalSpacing(6);
    m_headerGrid->setVerticalSpacing(3);
    layout->addWidget(m_header);
}

// The cell handlers sit on the module's cdsItem and refer to the engine, so they are taken off
// here while the module can still be reached.
TTariffEntryForm::~TTariffEntryForm()
{
    if (HasModule())
        ReleaseLineCells(DataModule()->cdsItem);
}

// The cast is unchecked: a module must be present and must be a TTariffEntryDM. Code that can run
// without one asks HasModule first.
TTariffEntryDM& TTariffEntryForm::Engine() const
{
    return static_cast<TTariffEntryDM&>(*DataModule());
}

// Signal handlers go through here because Qt does not support exceptions leaving a slot. The
// errors thrown by PickLineItem and the engine's PickItem end up as a message on this form.
void TTariffEntryForm::Run(const std::function<void()>& action)
{
    try {
        action();
    } catch (...) {
        platform::ui::ReportCurrentException(this);
    }
}

QHBoxLayout* TTariffEntryForm::Toolbar()
{
    return m_toolbar;
}

TQXSpeedButton* TTariffEntryForm::ToolButton(const char* name, const QString& caption, int width)
{
    return TBillEntryForm::ToolButton(m_toolbar, name, caption, width);
}

QLabel* TTariffEntryForm::HeaderLabel(const QString& text)
{
    auto* l = new QLabel(text, m_header);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

platform::ui::CheckBox* TTariffEntryForm::MakeExpireTag()
{
    auto* box = new platform::ui::CheckBox(QStringLiteral("失效"), m_header);
    box->setObjectName(QStringLiteral("cbExpireTag"));
    box->SetDataBinding(&DataModule()->cdsEntry, QStringLiteral("ExpireTag"));
    QXFrame::SetTag(box, 1);
    // The signal may also come when a load changes the bound value. SetExpired asks CanEditNow,
    // which refuses while Loading is set, so a load does not stamp a new date.
    connect(box, &platform::ui::CheckBox::EditValueChanged, this,
            [this, box] { Run([this, box] { Engine().SetExpired(box->isChecked()); }); });
    return box;
}

// A cell takes two grid columns, the caption in its own and the editor in the next. A cell at
// column 2 has its label in 2 and its editor in 3.
void TTariffEntryForm::PlaceHeader(std::initializer_list<HeaderCell> cells)
{
    for (const HeaderCell& c : cells) {
        // An empty caption gives no label, but the editor keeps its place. The caption itself must
        // not be null, since its first character is read.
        if (c.caption[0])
            m_headerGrid->addWidget(HeaderLabel(QString::fromUtf8(c.caption)), c.row, c.column);
        if (c.editors)
            m_headerGrid->addLayout(c.editors, c.row, c.column + 1);
        else
            m_headerGrid->addWidget(c.editor, c.row, c.column + 1);
    }
    // These are the editor columns when captions stand in columns 0, 2 and 4.
    for (int column : {1, 3, 5})
        m_headerGrid->setColumnMinimumWidth(column, 170);
}

// Stops at the first empty field, so the order of the list is the order in which the user is
// asked. Text of blanks alone counts as empty.
bool TTariffEntryForm::CheckRequired(std::initializer_list<Required> fields)
{
    const ClientDataSet& e = DataModule()->cdsEntry;
    for (const Required& c : fields) {
        if (!EntryData::TextOf(e, c.field).trimmed().isEmpty())
            continue;
        // A hidden editor is not focused, but its field is still required and the message still
        // appears.
        if (c.editor && c.editor->isVisible())
            c.editor->setFocus();
        QXUtils::ShowInformation(QString::fromUtf8(c.text));
        return false;
    }
    return true;
}

QHBoxLayout* TTariffEntryForm::WithButton(QWidget* editor, QWidget* button)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(editor, 1);
    row->addWidget(button);
    return row;
}

TQXSpeedButton* TTariffEntryForm::HeaderButton(const char* name, const QString& caption, int width)
{
    auto* b = new TQXSpeedButton(m_header);
    b->setObjectName(QLatin1String(name));
    b->SetCaption(caption);
    b->setFixedSize(width, EditorHeight);
    return b;
}

platform::ui::TextEdit* TTariffEntryForm::HeaderText(const char* name, const char* field, int tag)
{
    auto* edit = new platform::ui::TextEdit(m_header);
    edit->setObjectName(QLatin1String(name));
    edit->setFixedHeight(EditorHeight);
    edit->SetDataBinding(&DataModule()->cdsEntry, QLatin1String(field));
    QXFrame::SetTag(edit, tag);
    return edit;
}

platform::ui::LookupComboBox* TTariffEntryForm::HeaderLookup(const char* name, const char* field, int tag)
{
    auto* edit = new platform::ui::LookupComboBox(m_header);
    edit->setObjectName(QLatin1String(name));
    edit->setFixedHeight(EditorHeight);
    edit->SetDataBinding(&DataModule()->cdsEntry, QLatin1String(field));
    edit->SetShowListHeader(false);
    QXFrame::SetTag(edit, tag);
    return edit;
}

// Creates the columns in the order given and installs the focus and row handlers. The module must
// exist, as the view is bound to cdsItem and its AfterOpen is set here.
void TTariffEntryForm::BuildLines(const std::vector<LineColumn>& columns)
{
    grdItem = new platform::ui::Grid(this);
    grdItem->setObjectName(QStringLiteral("grdItem"));
    tvItem = grdItem->CreateView();
    tvItem->setObjectName(QStringLiteral("tvItem"));
    tvItem->SetDataSet(&DataModule()->cdsItem);
    for (const LineColumn& c : columns) {
        const QString field = QLatin1String(c.field);
        GridColumn* column = tvItem->CreateColumn(field);
        column->setObjectName(QStringLiteral("tvItem") + field);
        column->SetCaption(QString::fromUtf16(c.caption));
        column->SetWidth(c.width);
        column->SetVisible(c.visible);
        column->SetReadOnly(c.readOnly);
        if (field == QLatin1String("SalPricePol"))
            column->SetEditorKind(platform::ui::EditorKind::CheckBox);
        if (field == QLatin1String("PartCode")) {
            column->SetEditorKind(platform::ui::EditorKind::Button);
            connect(column, &GridColumn::ButtonClick, this, [this](int) { Run([this] { PickLineItem(); }); });
        }
    }
    // The cast relies on the form's main layout being a QVBoxLayout, the one the constructor got
    // from MainLayout.
    static_cast<QVBoxLayout*>(layout())->addWidget(grdItem, 1);
    tvItem->installEventFilter(this);
    SetItemView(tvItem);
    connect(tvItem, &platform::ui::GridView::FocusedColumnChanged, this, [this](GridColumn*) {
        if (LineFocusSteers())
            FocusPartCodeColumn();
    });
    // The view has moved the dataset by the time the row signal comes.
    if (QItemSelectionModel* selection = tvItem->selectionModel())
        connect(selection, &QItemSelectionModel::currentRowChanged, this, [this] { LineRowChanged(); });
    // The handlers are put on again each time the dataset opens. If it is already open when the
    // module is prepared, PrepareModule calls HookLineFields itself.
    DataModule()->cdsItem.AfterOpen = [this](ClientDataSet&) { HookLineFields(); };
}

// Each handler passes value, text and error by reference, so the engine can correct the cell's
// value or refuse it with a message. The engine is captured by reference, which is why the
// destructor releases these handlers.
void TTariffEntryForm::HookCells()
{
    TTariffEntryDM& dm = Engine();
    HookItemLineCells(dm.cdsItem,
                      {{"PartCode", [&dm](Variant& v, QString& t, bool& e) { dm.ItemCodeEntered(v, t, e); }},
                       {"DiscRat", [&dm](Variant& v, QString& t, bool& e) { dm.LineRateEntered(v, t, e); }},
                       {"Price", [&dm](Variant& v, QString& t, bool& e) { dm.PriceEntered(v, t, e); }},
                       {"TaxID", [&dm](Variant& v, QString&, bool&) {
                            // Emptying the tax cell does not go to the engine, which would look an
                            // empty code up as 0.
                            if (!v.IsEmpty())
                                dm.TaxChanged(v);
                        }}});
}

void TTariffEntryForm::HookLineFields()
{
    HookCells();
    // A tax code chosen in the list: the line's and its breaks' tax.
    if (platform::Field* f = DataModule()->cdsItem.FindField(QStringLiteral("TaxID")))
        f->OnValidate = [this](platform::Field& field) {
            TTariffEntryDM& dm = Engine();
            // m_taxChanging stops a second round if TaxChanged leads back to this field. The null
            // test covers ClearLine, which clears TaxID along with the other fields.
            if (m_taxChanging || dm.Loading || field.IsNull())
                return;
            const QScopedValueRollback<bool> changing(m_taxChanging, true);
            dm.TaxChanged(field.Value());
        };
    // Shows "Y" as 是 and any other non-empty flag as 否, for display alone. Editing still gets the
    // raw flag, and an empty one stays empty.
    if (platform::Field* f = DataModule()->cdsItem.FindField(QStringLiteral("SubDisc")))
        f->OnGetText = [](platform::Field& field, QString& text, bool displayText) {
            const QString flag = field.AsString();
            text = !displayText || flag.isEmpty() ? flag
                   : flag == QLatin1String("Y")   ? QStringLiteral("是")
                                                  : QStringLiteral("否");
        };
}

// The twins differ in the key column, the base price column and two captions; the rest is shared.
// Each row gives field, caption, width, visible and read-only. Of the editable columns listed
// here, PartCode, DiscRat, Price and TaxID have handlers in HookCells, while Remark is free text
// without one.
void TTariffEntryForm::BuildTariffLines(const char* keyField, const LineColumn& basePrice, const char16_t* rateCaption,
                                        const char16_t* priceCaption)
{
    BuildLines({{keyField, u"", 40, false, true},
                {"ItNum", u"＃", 36, true, true},
                {"PartCode", u"存货编码", 100, true, false},
                {"PartDesc", u"存货描述", 160, true, true},
                {"UMName", u"计量单位", 64, true, true},
                basePrice,
                {"DiscRat", rateCaption, 70, true, false},
                {"Price", priceCaption, 90, true, false},
                {"TaxID", u"税", 50, true, false},
                {"TaxPrice", u"含税单价", 90, true, true},
                {"SubDisc", u"分量折扣", 64, true, true},
                {"MaxQty", u"数量", 70, false, true},
                {"SalPricLimit", u"最低限价", 80, true, true},
                {"SalPricePol", u"价格控制", 64, true, true},
                {"Remark", u"自由文本", 120, true, false}});
}

void TTariffEntryForm::ApplyFormats()
{
    // A price list's factor keeps its plain digits, a discount's percent
    // takes the percent format.
    const bool discount = Engine().Side().discount;
    FormatTariffColumns(tvItem, !discount, discount);
}

// The object type is set before the base class prepares the module. The state is updated last,
// when columns and handlers are in place.
void TTariffEntryForm::PrepareModule(bool& canShow)
{
    SetObjType(Engine().Side().objType);
    TBillEntryForm::PrepareModule(canShow);
    ApplyFormats();
    // The tax code from the shell's sales taxes, shown by its code.
    if (GridColumn* tax = tvItem->ColumnByFieldName(QStringLiteral("TaxID"))) {
        // Without a SalTax list from the shell the column keeps its plain editor.
        if (ClientDataSet* list = ShellList(QStringLiteral("SalTax"))) {
            platform::ui::EditorProperties p = tax->Properties();
            p.listDataSet = list;
            p.keyFieldNames = QStringLiteral("TaxID");
            p.listFieldNames = QStringLiteral("Tax;TaxDesc");
            p.resultFieldName = QStringLiteral("Tax");
            tax->SetEditorKind(platform::ui::EditorKind::LookupCombo);
            tax->SetProperties(p);
        }
    }
    if (DataModule()->cdsItem.Active())
        HookLineFields();
    UpdateState();
}

void TTariffEntryForm::UpdateState()
{
    // Guards against re-entry: a call that comes back here while the controls are being set is
    // dropped.
    if (m_stateUpdating)
        return;
    const QScopedValueRollback<bool> updating(m_stateUpdating, true);
    TBillEntryForm::UpdateState();
    if (!HasModule())
        return;
    TTariffEntryDM& dm = Engine();
    SetEditMode(dm.EditMode());
    // The same three conditions as in the engine's UpdateGridEditing; change both together, or the
    // grid will switch between the two answers.
    SetGridEditing(dm.StateCode() == 1 && dm.MayEdit() && !dm.IsBaseList());
    // The editor itself asks for a line with an item.
    if (sbSubDisc)
        sbSubDisc->setEnabled(EntryData::HasRow(dm.cdsEntry));
}

// Returns 0 without opening anything if the current line has no item, which is also Qt's result
// for a rejected dialog. Otherwise it returns what the editor's exec gives.
int TTariffEntryForm::ShowBreaks()
{
    TTariffEntryDM& dm = Engine();
    if (dm.LineCount() <= 0 || !dm.LineHasItem())
        return 0;
    // The editor is made on first use and then kept, so Setup has to hand it the current datasets
    // and mode each time.
    if (!m_breakEditor)
        m_breakEditor = MakeBreakEditor();
    // A list that may not be changed can still have its breaks viewed.
    const bool browse = !(dm.MayEdit() && dm.StateCode() == 1 && !dm.IsBaseList());
    m_breakEditor->Setup(dm.cdsEntry, dm.cdsItem, dm.cdsSubItem, browse);
    return m_breakEditor->exec();
}

// Checks everything that would refuse the choice before the picker opens, so the user does not
// search in vain. The break check has to be here because PickItem does not repeat it.
void TTariffEntryForm::PickLineItem()
{
    TTariffEntryDM& dm = Engine();
    if (!dm.CanEditNow())
        return;
    if (dm.LineHasBreaks()) {
        const QString w = EntryData::ItemWord();
        throw platform::Error(QStringLiteral("存在此") + w + QStringLiteral("的分量折扣，不能改变为其它") + w + QStringLiteral("！"));
    }
    // The picker is kept for later calls, and its condition is set once, when it is created.
    if (!m_itemPicker) {
        m_itemPicker = TQXCustomForm::Create<TSelSalPartForm>(this);
        m_itemPicker->SetCondition(QXDllExport::SysValues.FTCode);
    }
    if (m_itemPicker->exec() != QDialog::Accepted || m_itemPicker->KeyValue.IsEmpty())
        return;
    dm.PickItem(m_itemPicker->KeyValue.ToInt());
}

// Searches for lists that share the header's value in one field. A numeric field with text 12
// gives "field = 12", and text that is no number becomes 0; other values are quoted as text.
void TTariffEntryForm::ListForScope(const char* field, QWidget* editor, const QString& missing, bool numeric)
{
    TTariffEntryDM& dm = Engine();
    const QString value = EntryData::TextOf(dm.cdsEntry, field).trimmed();
    if (value.isEmpty()) {
        if (editor && editor->isVisible())
            editor->setFocus();
        QXUtils::ShowInformation(missing);
        return;
    }
    dm.FindWithText(QLatin1String(field) + QStringLiteral(" = ") +
                    (numeric ? QString::number(value.toInt()) : EntryData::Quoted(value)));
}

// Sends the user to the first empty header field that can take focus, in the order of
// GridEntryFields. Below edit mode 2 the list cannot be changed, so nothing is asked for.
bool TTariffEntryForm::FocusEmptyHeader()
{
    if (EditMode() < 2)
        return false;
    const ClientDataSet& e = DataModule()->cdsEntry;
    for (const auto& [field, editor] : GridEntryFields()) {
        if (EntryData::TextOf(e, field).trimmed().isEmpty() && editor && editor->isVisible() && editor->isEnabled()) {
            editor->setFocus();
            return true;
        }
    }
    return false;
}

// Tells whether the cursor may be moved for the user: never during a load or on a list that is
// just viewed, where free movement has to stay possible.
bool TTariffEntryForm::LineFocusSteers() const
{
    if (!HasModule() || !tvItem)
        return false;
    TTariffEntryDM& dm = Engine();
    return !dm.Loading && dm.cdsItem.Active() && dm.StateCode() == 1 && dm.MayEdit() && !dm.IsBaseList();
}

// Keeps the cursor off rows without an ItNum. With rows 1 to 3 numbered and row 4 not, a move from
// 2 to 4 goes back to 2. If row 2 no longer exists or has lost its number, the last numbered row
// is taken.
void TTariffEntryForm::LineRowChanged()
{
    if (m_movingRow || !LineFocusSteers())
        return;
    ClientDataSet& lines = Engine().cdsItem;
    const int row = lines.RecNo();
    const int itNum = lines.FieldByName(QStringLiteral("ItNum")).Index();
    // ValueAt counts records from 0 while RecNo counts from 1, hence the subtraction.
    const auto numbered = [&lines, itNum](int recNo) { return !lines.ValueAt(recNo - 1, itNum).IsEmpty(); };
    if (row < 1 || lines.State() == platform::dsInsert) {
        // A row being inserted is where the cursor is meant to be.
        FocusPartCodeColumn();
        return;
    }
    if (!numbered(row)) {
        // Back to the row it came from; after a reload that row may be
        // gone: the last numbered one.
        int target = m_lastLine >= 1 && m_lastLine <= lines.RecordCount() && numbered(m_lastLine) ? m_lastLine : 0;
        for (int r = lines.RecordCount(); target == 0 && r >= 1; --r)
            if (numbered(r))
                target = r;
        // With no numbered row at all, target stays 0 and the cursor is left where it is.
        if (target > 0 && target != row) {
            // SetRecNo can raise the row signal again; m_movingRow makes that nested call return.
            const QScopedValueRollback<bool> moving(m_movingRow, true);
            lines.SetRecNo(target);
        }
        return;
    }
    // Remembered for numbered rows alone, so it is always a row the cursor could return to at that
    // moment.
    m_lastLine = row;
    FocusPartCodeColumn();
}

bool TTariffEntryForm::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the focus event from the grid once an empty header field has taken the
    // focus. HasModule must be asked before Engine, which dereferences the module.
    if (watched == tvItem && event->type() == QEvent::FocusIn && HasModule() && !Engine().Loading && FocusEmptyHeader())
        return true;
    return TBillEntryForm::eventFilter(watched, event);
}
