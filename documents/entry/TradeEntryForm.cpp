// TTradeEntryForm (documents/entry/TradeEntryForm.h): the frame of the
// trade entry forms of both sides — building, editor forwarding, line grid
// looks and focus, required fields, layout — and the print command.

#include "documents/entry/TradeEntryForm.h"

#include "client/QXListDataDM.h"
#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "documents/entry/EntryModule.h"
#include "framework/QXDialogForms.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using platform::ui::CurrencyEdit;
using platform::ui::GridColumn;
using platform::ui::LookupComboBox;
using platform::ui::TextEdit;

namespace {

// The columns of one three-column row take 3 x 275 = 825 pixels. HeaderWidth is 22 more than that,
// and SpacerWidth hands out only what a client area has beyond HeaderWidth. A change to
// ColumnWidth therefore needs HeaderWidth changed with it, or the last column runs past the right
// edge.
constexpr int HeaderWidth = 847;
constexpr int ColumnWidth = 275;
// Text colours of the line grid. LineStyle uses the first for colour kind 1 and the second for
// kind 2, as LineColourKind returns them.
const QColor PartlyProcessed(0, 0, 255);
const QColor Processed(128, 128, 128);

// Reads a field as trimmed text and answers an empty string when the field is missing, the set has
// no row or the value is null. The required-field and focus checks build on this, so a value made
// only of blanks counts as not entered.
QString Text(const ClientDataSet& ds, const char* field)
{
    const Field* f = ds.FindField(QLatin1String(field));
    return f && EntryData::HasRow(ds) && !f->IsNull() ? f->AsString().trimmed() : QString();
}

QWidget* Panel(QWidget* parent, const QString& name)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    return panel;
}

// Answers the panel's grid layout and creates it on first use, so callers may add rows without
// caring who comes first. The panel must not carry another kind of layout, since Qt does not
// install a second one on a widget.
QGridLayout* GridOf(QWidget* panel)
{
    if (auto* grid = qobject_cast<QGridLayout*>(panel->layout()))
        return grid;
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setVerticalSpacing(3);
    return grid;
}

// The first free row of a column's grid (an empty grid counts one row).
int NextRow(const QGridLayout* grid)
{
    // Both cells are tested because AddRow may leave column 0 empty when there is no caption. The
    // first row added gets 0; after it the count is still 1, but a cell is taken, so the next row
    // gets 1.
    const bool empty = grid->rowCount() == 1 && !grid->itemAtPosition(0, 0) && !grid->itemAtPosition(0, 1);
    return empty ? 0 : grid->rowCount();
}

} // namespace

// Creates no widgets. The frame comes with BuildFrame, and until then m_frameBuilt keeps the event
// handlers, UpdateState and CanSave from touching widgets that do not exist yet.
TTradeEntryForm::TTradeEntryForm(const TradeFrameSide& side, QWidget* parent) : TDocEntryForm(parent), m_side(side) {}

TTradeEntryForm::~TTradeEntryForm()
{
    ReleaseFrame();
}

// Takes the frame down once; the cleared flag turns a second call into a no-op, so it may run
// before the destructor calls it again. The signals of the application, the line view and its
// selection are cut first, because their handlers read the data module. The module is deleted
// last, after the line grid has been released from it. The widgets still exist here, as Qt deletes
// child widgets only in the base destructor.
void TTradeEntryForm::ReleaseFrame()
{
    if (m_frameBuilt) {
        // No signal reaches the module while it goes.
        m_frameBuilt = false;
        disconnect(qApp, nullptr, this, nullptr);
        tvItem->disconnect(this);
        if (QItemSelectionModel* selection = tvItem->selectionModel())
            selection->disconnect(this);
        ReleaseLineGrid();
        DeleteDataModule();
    }
}

TDocEntryDM* TTradeEntryForm::TradeModule() const
{
    return DataModule();
}

// ------------------------------------------------------------------ building helpers

LookupComboBox* TTradeEntryForm::Lookup(QWidget* parent, const char* name, const char* field)
{
    return Bound<LookupComboBox>(parent, name, field);
}

// Ticked stands for true and unticked for false in the header field. The module must exist
// already, since the binding takes the address of its cdsEntry; the same holds for the whole
// header, page and footer building.
platform::ui::CheckBox* TTradeEntryForm::BoundCheck(QWidget* parent, const char* name, const char* field,
                                                  const QString& caption)
{
    auto* box = new platform::ui::CheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->SetValueChecked(Variant(true));
    box->SetValueUnchecked(Variant(false));
    box->SetDataBinding(&TradeModule()->cdsEntry, QLatin1String(field));
    return box;
}

// A box that only displays. Mouse events pass through it, so a click cannot change what
// ShowProgress has set, and it still avoids the grey look of a disabled box.
QCheckBox* TTradeEntryForm::ProgressBox(QWidget* parent, const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    return box;
}

QLabel* TTradeEntryForm::Caption(QWidget* parent, const QString& text, const char* name)
{
    auto* label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Puts caption and editor into the same new row, caption in column 0 and editor in column 1. A
// null caption leaves column 0 empty, so the editor stays aligned with those above it.
void TTradeEntryForm::AddRow(QWidget* panel, QWidget* caption, QWidget* editor)
{
    QGridLayout* grid = GridOf(panel);
    const int row = NextRow(grid);
    if (caption)
        grid->addWidget(caption, row, 0);
    grid->addWidget(editor, row, 1);
}

void TTradeEntryForm::AddRow(QWidget* panel, const QString& caption, QWidget* editor)
{
    AddRow(panel, Caption(panel, caption), editor);
}

void TTradeEntryForm::AddStripEditor(QWidget* page, QHBoxLayout* strip, const QString& caption, QWidget* editor)
{
    strip->addWidget(Caption(page, caption));
    editor->setFixedWidth(180);
    strip->addWidget(editor);
}

void TTradeEntryForm::AddWide(QWidget* panel, QWidget* widget)
{
    QGridLayout* grid = GridOf(panel);
    grid->addWidget(widget, NextRow(grid), 0, 1, 2);
}

// The box is ticked unless the state is empty, "N" or "0". The text depends only on "Y": that
// gives the partly text, and everything else the done text. So "Y" shows a tick with partly, "N"
// no tick with done, and another code such as "C" a tick with done.
void TTradeEntryForm::ShowProgress(QCheckBox* box, const QString& state, const QString& partly, const QString& done)
{
    const bool none = state.isEmpty() || state == QLatin1String("N") || state == QLatin1String("0");
    box->setChecked(!none);
    box->setText(state == QLatin1String("Y") ? partly : done);
}

// May be called without a module and then answers an empty string, which callers treat the same
// way as a value not entered.
QString TTradeEntryForm::HeaderText(const char* field) const
{
    return HasModule() ? Text(TradeModule()->cdsEntry, field) : QString();
}

// Looks up a list the shell keeps under this name. A list that is not there, or a lookup that
// throws, gives null instead of stopping the form; ListOf takes null as the sign to leave the
// editor without a list.
ClientDataSet* TTradeEntryForm::ShellList(const QString& name)
{
    if (!QXDllExport::ListData)
        return nullptr;
    try {
        return QXDllExport::ListData->DataSourceByName(name).DataSet();
    } catch (const std::exception&) {
        return nullptr;
    }
}

void TTradeEntryForm::ListOf(LookupComboBox* editor, ClientDataSet* list, const char* key, const char* shown)
{
    if (!editor || !list)
        return;
    editor->SetListDataSet(list);
    editor->SetKeyFieldNames(QLatin1String(key));
    editor->SetListFieldNames(QLatin1String(shown));
}

void TTradeEntryForm::ColumnList(GridColumn* column, ClientDataSet* list, const char* key, const char* shown)
{
    platform::ui::SetListColumn(column, list, key, shown);
}

// Sets the display format on the line grid's columns only. An empty format changes nothing and a
// field without a column is skipped, so one field list can serve forms with different columns.
void TTradeEntryForm::ColumnFormats(std::initializer_list<const char*> fields, const QString& format)
{
    if (format.isEmpty() || !tvItem)
        return;
    for (const char* field : fields) {
        if (GridColumn* column = tvItem->ColumnByFieldName(QLatin1String(field)))
            column->SetDisplayFormat(format);
    }
}

// Carries out a user command and turns a platform::Error, the way the module's rules refuse
// something, into a warning box. Without it such an error would leave a Qt slot as an exception.
// Other exception types are not caught here and pass on to the caller.
void TTradeEntryForm::Run(const std::function<void()>& step)
{
    try {
        step();
    } catch (const platform::Error& e) {
        QXUtils::ShowWarningInfo(e.Message());
    }
}

// Appends a button to the toolbar, so the order of the calls is the order on screen. plToolbar and
// m_toolbarRow must exist, which is why BuildFrame creates both before it calls AddToolButtons.
TQXSpeedButton* TTradeEntryForm::AddToolButton(const char* name, const QString& caption, int minWidth)
{
    auto* b = new TQXSpeedButton(plToolbar);
    b->setObjectName(QLatin1String(name));
    b->SetCaption(caption);
    b->setFixedHeight(24);
    b->setMinimumWidth(minWidth);
    m_toolbarRow->addWidget(b);
    const QString n = QLatin1String(name);
    // The object name decides which member keeps the button; three of the names come from the
    // side's description. A button with another name is only returned, and the caller has to
    // connect it. Members of buttons a form does not create are tested for null in BindEvents and
    // UpdateState.
    TQXSpeedButton** known = n == QLatin1String("btnMEnter")       ? &btnMEnter
                             : n == QLatin1String("btnMPrice")     ? &btnMPrice
                             : n == QLatin1String("btnInsertRow")  ? &btnInsertRow
                             : n == QLatin1String("btnDeleteRow")  ? &btnDeleteRow
                             : n == QLatin1String("btnCopyRow")    ? &btnCopyRow
                             : n == QLatin1String("btnImportRow")  ? &btnImportRow
                             : n == QLatin1String(m_side.partnerImportButton) ? &btnPartnerImport
                             : n == QLatin1String(m_side.partnerListButton)   ? &sbListForPartner
                             : n == QLatin1String(m_side.officeListButton)    ? &sbListForOffice
                                                                              : nullptr;
    if (known)
        *known = b;
    return b;
}

// Renames the plant and warehouse columns in a finished column list. Only the pointers are stored
// and they are read later by BuildLineGrids, so the texts must live that long; string literals do.
void TTradeEntryForm::CaptionPlaces(std::vector<LineColumn>& columns, const char16_t* plant, const char16_t* warehouse)
{
    for (LineColumn& c : columns) {
        if (QLatin1String(c.field) == QLatin1String("FTCode"))
            c.caption = plant;
        else if (QLatin1String(c.field) == QLatin1String("WHName"))
            c.caption = warehouse;
    }
}

// Puts the column list together in the order the grid shows it: head, ten properties, ten factors,
// the shared amounts, then the three blocks of the caller. BuildLineGrids creates the columns in
// exactly this order, for the lines and for the summary.
std::vector<TTradeEntryForm::LineColumn> TTradeEntryForm::TradeLineColumns(
    std::initializer_list<LineColumn> head, const char16_t* rateCaption, const char16_t* feeCaption,
    std::initializer_list<LineColumn> afterAmounts, std::initializer_list<LineColumn> own,
    std::initializer_list<LineColumn> rest)
{
    std::vector<LineColumn> c(head);
    static const char16_t* const props[] = {u"属性 0", u"属性 1", u"属性 2", u"属性 3", u"属性 4",
                                            u"属性 5", u"属性 6", u"属性 7", u"属性 8", u"属性 9"};
    static const char16_t* const factors[] = {u"因子 0", u"因子 1", u"因子 2", u"因子 3", u"因子 4",
                                              u"因子 5", u"因子 6", u"因子 7", u"因子 8", u"因子 9"};
    static const char* const propFields[] = {"DefProp0", "DefProp1", "DefProp2", "DefProp3", "DefProp4",
                                             "DefProp5", "DefProp6", "DefProp7", "DefProp8", "DefProp9"};
    static const char* const factorFields[] = {"Factor0", "Factor1", "Factor2", "Factor3", "Factor4",
                                               "Factor5", "Factor6", "Factor7", "Factor8", "Factor9"};
    for (int i = 0; i < 10; ++i)
        c.push_back({propFields[i], props[i], 80, false, false});
    for (int i = 0; i < 10; ++i)
        c.push_back({factorFields[i], factors[i], 70, false, false});
    // Unlike the tables above this one is not static, because two captions come from the caller. A
    // static table would keep the captions of the first call for every later form.
    const LineColumn amounts[] = {
        {"PackQty", u"辅助数量", 70, false, false},        {"PackUMName", u"辅助单位", 64, false, true},
        {"PackUMRate", u"每辅助单位数量", 96, false, false}, {"Qty", u"数量", 80, false, false},
        {"UMName", u"计量单位", 64, false, true},          {"ItCur", u"币种", 50, true, false},
        {"ExchRate", rateCaption, 60, true, false},        {"InfPrice", u"灵通价", 70, false, false},
        {"FeePrice", feeCaption, 70, false, false},        {"FixPrice", u"无折扣价格", 80, false, false},
        {"DiscPrcnt", u"折扣 %", 60, false, false},        {"Price", u"单价", 80, false, false},
        {"TaxID", u"税", 50, false, false},                {"TaxPrcnt", u"税率", 50, false, true},
        {"TaxPrice", u"含税单价", 80, false, false},       {"ItTotal", u"金额(本币)", 90, false, true},
        {"ItTotalFC", u"金额", 90, false, false},          {"TaxTotal", u"含税金额(本币)", 96, false, true},
        {"TaxTotalFC", u"含税金额", 90, false, false},
    };
    c.insert(c.end(), std::begin(amounts), std::end(amounts));
    c.insert(c.end(), afterAmounts.begin(), afterAmounts.end());
    c.insert(c.end(), own.begin(), own.end());
    c.insert(c.end(), rest.begin(), rest.end());
    return c;
}

// Inserts behind the first column with that field name, or at the end when there is none. In the
// shared list, inserting after "Qty" puts the new column between Qty and UMName. The names are
// compared as text, not as pointers.
void TTradeEntryForm::InsertColumnAfter(std::vector<LineColumn>& columns, const char* after, const LineColumn& column)
{
    const auto at = std::find_if(columns.begin(), columns.end(),
                                 [after](const LineColumn& c) { return qstrcmp(c.field, after) == 0; });
    columns.insert(at == columns.end() ? columns.end() : at + 1, column);
}

// ------------------------------------------------------------------ building

void TTradeEntryForm::BuildFrame()
{
    // One style object stands for each colour kind and is shared by all lines of that kind.
    // LineStyle refits its font and background for every cell painted. The bold style marks the
    // current row of the summary.
    m_partlyStyle = new platform::ui::GridStyle(this);
    m_partlyStyle->SetTextColor(PartlyProcessed);
    m_doneStyle = new platform::ui::GridStyle(this);
    m_doneStyle->SetTextColor(Processed);
    m_boldStyle = new platform::ui::GridStyle(this);
    QFont bold = font();
    bold.setBold(true);
    m_boldStyle->SetFont(bold);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    plToolbar = Panel(this, QStringLiteral("plToolbar"));
    // With the ignored width the buttons do not force a minimum width on the form; a narrow form
    // cuts the toolbar off instead.
    plToolbar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    plToolbar->setFixedHeight(26);
    m_toolbarRow = new QHBoxLayout(plToolbar);
    m_toolbarRow->setContentsMargins(0, 0, 0, 0);
    AddToolButtons();
    m_toolbarRow->addStretch(1);
    layout->addWidget(plToolbar);
    plClient = Panel(this, QStringLiteral("plClient"));
    auto* client = new QVBoxLayout(plClient);
    client->setContentsMargins(0, 0, 0, 0);
    BuildHeader(client);
    BuildPages(client);
    BuildFooter(client);
    layout->addWidget(plClient, 1);
    // Runs after header, pages and footer, so the form's own controls can go into any of their
    // panels, and before the loop below closes the panels' grids.
    BuildMemberControls();
    for (QWidget* panel : {plHeaderLeft, plHeaderMid, plHeaderRight, plLogisticsLeft, plLogisticsMid, plLogisticsRight,
                           plFinanceLeft, plFinanceMid, plFinanceRight, plBottomLeft, plBottomMid, plBottomRight}) {
        // The stretch sits on the row below the last one and pushes the rows to the top. It also
        // raises the row count: with rows 0 to 3 in use it lands on row 4, and a row added
        // afterwards would get 5, below the stretch. All rows must therefore be in place before
        // this loop.
        QGridLayout* grid = GridOf(panel);
        grid->setRowStretch(grid->rowCount(), 1);
    }
    PlaceColumns(SpacerWidth(plClient->width()));
    // The header's plain text editors that may be typed into follow the
    // edit mode as the form base's other editors do (FollowEditMode).
    for (TextEdit* edit : findChildren<TextEdit*>()) {
        // The exact class is compared, so classes derived from TextEdit stay out. Read-only is
        // read now, while it still means "shown only" as set during building; later it also
        // changes with the edit mode. The document number is left out because
        // ShowNumberingControls decides about it.
        if (edit->metaObject() == &TextEdit::staticMetaObject && edit->IsDataBound() && !edit->ReadOnly() &&
            edit != edDocNum)
            m_modeTexts.push_back(edit);
    }
    BindEvents();
    // Set only when every widget the handlers use exists. Until then resizeEvent, UpdateState and
    // the line grid's handlers return early, and CanSave answers true. The same flag tells
    // ReleaseFrame that there is a frame to take down.
    m_frameBuilt = true;
    pcPage->setCurrentIndex(0);
    // Line display mode 1, named in the selector.
    EntryModule::EnsureStandardLayout(TradeModule()->cdsItShow);
    SetItemShowMode(1);
    SelectDisplayMode(1);
    SetFirstControl(edPartnerCode);
}

// Builds a holder with three columns and two spacers between them. "Header" gives plHeader,
// plHeaderLeft, plHeaderLMid, plHeaderMid, plHeaderRMid and plHeaderRight. The three columns come
// back through the reference parameters, so the caller's members are ready to be filled at once.
// The row is recorded in m_rows, without which PlaceColumns would not lay it out.
QWidget* TTradeEntryForm::ThreeColumns(QWidget* parent, const char* row, QWidget*& left, QWidget*& mid, QWidget*& right)
{
    const QString name = QStringLiteral("pl") + QLatin1String(row);
    QWidget* holder = Panel(parent, name);
    // The columns are placed by PlaceColumns: narrower than them, the row
    // is cut off at the right.
    holder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    left = Panel(holder, name + QStringLiteral("Left"));
    QWidget* leftSpacer = Panel(holder, name + QStringLiteral("LMid"));
    mid = Panel(holder, name + QStringLiteral("Mid"));
    QWidget* rightSpacer = Panel(holder, name + QStringLiteral("RMid"));
    right = Panel(holder, name + QStringLiteral("Right"));
    for (QWidget* p : {leftSpacer, rightSpacer}) {
        p->setFixedWidth(0);
        spacers.push_back(p);
    }
    for (QWidget* p : {left, mid, right})
        GridOf(p);
    m_rows.push_back({holder, left, leftSpacer, mid, rightSpacer, right});
    return holder;
}

// Lays out every recorded row by hand, as the holders have no layout. With a spacer of 100 the
// parts start at 0, 275, 375, 650 and 750, and the row ends at 1025. The tallest of the three
// columns sets the height of all, and the holder is fixed to it because nothing else tells the
// outer layout how high it is. Calling it again with another width is fine.
void TTradeEntryForm::PlaceColumns(int spacer)
{
    for (const ColumnRow& r : m_rows) {
        int height = 0;
        for (QWidget* p : {r.left, r.mid, r.right})
            height = std::max(height, p->sizeHint().height());
        int x = 0;
        for (QWidget* p : {r.left, r.leftSpacer, r.mid, r.rightSpacer, r.right}) {
            const int width = p == r.leftSpacer || p == r.rightSpacer ? spacer : ColumnWidth;
            p->setFixedWidth(width);
            p->setGeometry(x, 0, width, height);
            x += width;
        }
        r.holder->setFixedHeight(height);
    }
}

void TTradeEntryForm::BuildHeader(QVBoxLayout* layout)
{
    plHeader = ThreeColumns(plClient, "Header", plHeaderLeft, plHeaderMid, plHeaderRight);
    // The bound field names of the partner come from the module, while object names and captions
    // come from the side's description. The module must therefore exist before the header is
    // built.
    const TDocEntryDM::PartnerSide* partner = TradeModule()->Partner();
    edPartnerCode = Bound<platform::ui::ButtonEdit>(plHeaderLeft, m_side.partnerEditor, partner->codeField);
    edPartnerName = Bound<TextEdit>(plHeaderLeft, m_side.partnerNameEditor, partner->headerNameField);
    edPartnerName->SetReadOnly(true);
    edLinkMan = Lookup(plHeaderLeft, "edLinkMan", "LinkManID");
    edLinkPhone = Bound<TextEdit>(plHeaderLeft, "edLinkPhone", "LinkPhone");
    edPayTerm = Lookup(plHeaderLeft, "edPayTerm", "PayTerm");
    edPayTermText = Bound<platform::ui::ButtonEdit>(plHeaderLeft, "edPayTermText", "PayTermText");
    edPayTermText->SetReadOnly(true);
    edPartnerBalance = Bound<TextEdit>(plHeaderLeft, m_side.balanceEditor, partner->balanceField);
    edPartnerBalance->SetReadOnly(true);
    // Shown, never typed into: drawn in the read-only style.
    for (platform::ui::CustomEdit* shown : std::initializer_list<platform::ui::CustomEdit*>{edPartnerName, edPayTermText, edPartnerBalance})
        shown->SetStyleController(GetReadStyle());
    // The partner code and the contact with their information buttons.
    const auto withButton = [this](QWidget* editor, TQXSpeedButton*& button, const char* name) {
        auto* holder = new QWidget(plHeaderLeft);
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        editor->setParent(holder);
        button = new TQXSpeedButton(holder);
        button->setObjectName(QLatin1String(name));
        button->SetCaption(QStringLiteral("…"));
        button->setFixedSize(22, EditorHeight);
        row->addWidget(editor, 1);
        row->addWidget(button);
        return holder;
    };
    QWidget* partnerRow = withButton(edPartnerCode, btnPartnerFile, m_side.partnerFileButton);
    QWidget* contactRow = withButton(edLinkMan, btnLinkMan, "btnLinkMan");
    btnPartnerFile->setToolTip(QString::fromUtf16(m_side.customer ? u"客户主文件" : u"供应商主文件"));
    btnLinkMan->setToolTip(QStringLiteral("显示联系人信息"));
    // The order of the pairs is the order of the rows. The first pair spells out the type that the
    // shorter braces after it are converted to.
    for (auto [caption, editor] :
         {std::pair<const char16_t*, QWidget*>{m_side.partnerCaption, partnerRow}, {u"名称", edPartnerName},
          {u"联系人", contactRow}, {u"电话", edLinkPhone}, {u"付款条款", edPayTerm},
          {u"条款说明", edPayTermText}, {m_side.balanceCaption, edPartnerBalance}})
        AddRow(plHeaderLeft, QString::fromUtf16(caption), editor);

    edPONum = Bound<TextEdit>(plHeaderMid, "edPONum", "PONum");
    edStaff = Lookup(plHeaderMid, m_side.staffEditor, m_side.staffField);
    edOffice = Lookup(plHeaderMid, m_side.officeEditor, m_side.officeField);
    for (auto [caption, editor] : {std::pair<const char16_t*, QWidget*>{m_side.partnerRefCaption, edPONum},
                                   {m_side.staffCaption, edStaff}, {m_side.officeCaption, edOffice}})
        AddRow(plHeaderMid, QString::fromUtf16(caption), editor);
    // The side's own rows land below the ones above, because AddRow appends. Only the strip place
    // gets a layout passed in; the header and footer places get null and work on the panel's grid.
    SideRows(SidePlace::HeaderMid, plHeaderMid, nullptr);

    edDocNum = Bound<TextEdit>(plHeaderRight, "edDocNum", "DocNum");
    cbHandWrtten = BoundCheck(plHeaderRight, "cbHandWrtten", "HandWrtten", QStringLiteral("手工编号"));
    edNumCa = Lookup(plHeaderRight, "edNumCa", "NumCa");
    // The caption is kept as a member because ShowNumberingControls hides it together with its
    // editor and the second label.
    lbNumCa = Caption(plHeaderRight, QStringLiteral("编号类别"), "lbNumCa");
    lbNumCa2 = new QLabel(plHeaderRight);
    lbNumCa2->setObjectName(QStringLiteral("lbNumCa2"));
    edDocDate = Bound<platform::ui::DateEdit>(plHeaderRight, "edDocDate", "DocDate");
    edDocCur = Lookup(plHeaderRight, "edDocCur", "DocCur");
    edDocRate = Bound<TextEdit>(plHeaderRight, "edDocRate", "DocRate");
    lbDocRate = Caption(plHeaderRight, QStringLiteral("汇率"), "lbDocRate");
    auto* number = new QWidget(plHeaderRight);
    auto* numberRow = new QHBoxLayout(number);
    numberRow->setContentsMargins(0, 0, 0, 0);
    numberRow->addWidget(edDocNum, 1);
    numberRow->addWidget(cbHandWrtten);
    AddRow(plHeaderRight, QStringLiteral("单号"), number);
    AddRow(plHeaderRight, lbNumCa, edNumCa);
    AddRow(plHeaderRight, nullptr, lbNumCa2);
    AddRow(plHeaderRight, DateCaption(), edDocDate);
    AddRow(plHeaderRight, QStringLiteral("币种"), edDocCur);
    AddRow(plHeaderRight, lbDocRate, edDocRate);
    layout->addWidget(plHeader);
}

void TTradeEntryForm::BuildPages(QVBoxLayout* layout)
{
    pcPage = new QTabWidget(plClient);
    pcPage->setObjectName(QStringLiteral("pcPage"));
    tsGeneral = Panel(pcPage, QStringLiteral("tsGeneral"));
    tsLogistics = Panel(pcPage, QStringLiteral("tsLogistics"));
    tsFinance = Panel(pcPage, QStringLiteral("tsFinance"));
    tsSum = Panel(pcPage, QStringLiteral("tsSum"));
    pcPage->addTab(tsGeneral, QStringLiteral("内容"));
    pcPage->addTab(tsLogistics, QStringLiteral("后勤"));
    pcPage->addTab(tsFinance, QStringLiteral("财务"));
    pcPage->addTab(tsSum, QStringLiteral("汇总"));

    auto* general = new QVBoxLayout(tsGeneral);
    general->setContentsMargins(2, 2, 2, 2);
    auto* strip = new QHBoxLayout;
    // The side's editors come first in the strip, the display mode selector after them, and the
    // stretch last, so that everything stays at the left.
    SideRows(SidePlace::Strip, tsGeneral, strip);
    edItShowOnly = new LookupComboBox(tsGeneral);
    edItShowOnly->setObjectName(QStringLiteral("edItShowOnly"));
    edItShowOnly->setFixedHeight(EditorHeight);
    AddStripEditor(tsGeneral, strip, QStringLiteral("内容列显示为"), edItShowOnly);
    strip->addStretch(1);
    general->addLayout(strip);
    // This also creates the summary grid under tsSum, although only the line grid is placed on
    // this page. The summary grid is put into its own page further down.
    BuildLineGrids(general);

    auto* logistics = new QVBoxLayout(tsLogistics);
    logistics->setContentsMargins(0, 0, 0, 0);
    plLogistics = ThreeColumns(tsLogistics, "Logistics", plLogisticsLeft, plLogisticsMid, plLogisticsRight);
    logistics->addWidget(plLogistics);
    logistics->addStretch(1);
    edShipToCode = Lookup(plLogisticsLeft, "edShipToCode", "ShipToID");
    edShipTo = Bound<platform::ui::ButtonEdit>(plLogisticsLeft, "edShipTo", "ShipTo");
    edBizTerm = Lookup(plLogisticsLeft, "edBizTerm", "BizTerm");
    edTrnspCode = Lookup(plLogisticsLeft, "edTrnspCode", "TrnspCode");
    for (auto [caption, editor] : {std::pair<const char16_t*, QWidget*>{u"发运至", edShipToCode}, {u"发运地址", edShipTo},
                                   {u"贸易条款", edBizTerm}, {u"运输方式", edTrnspCode}})
        AddRow(plLogisticsLeft, QString::fromUtf16(caption), editor);
    cbPrinted = BoundCheck(plLogisticsRight, "cbPrinted", "Printed", QStringLiteral("已打印"));
    cbPrinted->SetReadOnly(true);
    AddWide(plLogisticsRight, cbPrinted);

    auto* finance = new QVBoxLayout(tsFinance);
    finance->setContentsMargins(0, 0, 0, 0);
    plFinance = ThreeColumns(tsFinance, "Finance", plFinanceLeft, plFinanceMid, plFinanceRight);
    finance->addWidget(plFinance);
    finance->addStretch(1);
    edPayToCode = Lookup(plFinanceLeft, "edPayToCode", "PayToID");
    edPayTo = Bound<platform::ui::ButtonEdit>(plFinanceLeft, "edPayTo", "PayTo");
    edTaxDate = Bound<platform::ui::DateEdit>(plFinanceLeft, "edTaxDate", "TaxDate");
    edDueDate = Bound<platform::ui::DateEdit>(plFinanceLeft, "edDueDate", "DueDate");
    edCouTaxNo = Bound<TextEdit>(plFinanceLeft, "edCouTaxNo", "CouTaxNo");
    edCouTaxNo->SetReadOnly(true);
    edProject = Lookup(plFinanceLeft, "edProject", "Project");
    for (auto [caption, editor] : {std::pair<const char16_t*, QWidget*>{u"开票至", edPayToCode}, {u"开票地址", edPayTo},
                                   {u"计税日期", edTaxDate}, {u"起息日", edDueDate}, {u"税号", edCouTaxNo},
                                   {u"项目", edProject}})
        AddRow(plFinanceLeft, QString::fromUtf16(caption), editor);
    edPayMethod = Lookup(plFinanceRight, "edPayMethod", "PayMethod");
    // The lookup stays bound to the header field but is neither shown nor placed in the grid. The
    // user works with the button below, which opens the module's payment dialog.
    edPayMethod->setVisible(false);
    btnPayMethod = new TQXSpeedButton(plFinanceRight);
    btnPayMethod->setObjectName(QStringLiteral("btnPayMethod"));
    btnPayMethod->SetCaption(QStringLiteral("付款方式"));
    btnPayMethod->setFixedHeight(EditorHeight);
    ckIncludeTax = BoundCheck(plFinanceRight, "ckIncludeTax", "IncludeTax", QStringLiteral("计算税款"));
    AddWide(plFinanceRight, ckIncludeTax);
    AddWide(plFinanceRight, btnPayMethod);

    auto* sum = new QVBoxLayout(tsSum);
    sum->setContentsMargins(2, 2, 2, 2);
    sum->addWidget(grdSum, 1);
    layout->addWidget(pcPage, 1);
}

// Builds the line grid and the summary grid from the same LineColumns, so each line column has a
// partner with the same field name in the summary. PageChanged relies on that when it copies the
// columns' looks across. It also hands both views to the form base and connects the handlers that
// steer the focus.
void TTradeEntryForm::BuildLineGrids(QVBoxLayout* layout)
{
    TDocEntryDM& dm = *TradeModule();
    grdItem = new platform::ui::Grid(tsGeneral);
    grdItem->setObjectName(QStringLiteral("grdItem"));
    tvItem = grdItem->CreateView();
    tvItem->setObjectName(QStringLiteral("tvItem"));
    tvItem->SetDataSet(&dm.cdsItem);
    tvItem->SetKeyFieldNames(QStringLiteral("DocIt"));
    grdSum = new platform::ui::Grid(tsSum);
    grdSum->setObjectName(QStringLiteral("grdSum"));
    tvSum = grdSum->CreateView();
    tvSum->setObjectName(QStringLiteral("tvSum"));
    tvSum->SetDataSet(&dm.cdsSum);
    tvSum->SetEditing(false);
    // The summary is never the form's grid: the looks attach a grid and a
    // view tagged 0, and the line view's tag is its display mode, so an
    // untagged summary would become the form's line view.
    QXFrame::SetTag(grdSum, -1);
    QXFrame::SetTag(tvSum, -1);
    const QString footer = QStringLiteral(",0.######;-,0.######");
    const QStringList summed = {QStringLiteral("PackQty"), QStringLiteral("Qty"), QStringLiteral("ItTotal"),
                                QStringLiteral("ItTotalFC"), QStringLiteral("OpenQty"), QStringLiteral("OpenSum"),
                                QStringLiteral("OpenSumFC")};
    for (const LineColumn& c : LineColumns()) {
        const QString field = QLatin1String(c.field);
        for (platform::ui::GridView* view : {tvItem, tvSum}) {
            GridColumn* column = view->CreateColumn(field);
            column->setObjectName(view->objectName() + field);
            column->SetCaption(QString::fromUtf16(c.caption));
            column->SetWidth(c.width);
            column->SetVisible(!c.hidden);
            // The summary is computed, so its columns are read-only even where the line column can
            // be typed into.
            column->SetReadOnly(c.readOnly || view == tvSum);
            // The named fields get a footer total, and all columns whose name starts with "Factor"
            // join them by prefix.
            if (summed.contains(field) || field.startsWith(QLatin1String("Factor"))) {
                column->SetSummary(platform::ui::SummaryKind::Sum);
                column->SetSummaryFormat(footer);
            }
        }
    }
    tvItem->SetShowFooter(true);
    // The lines' yes/no columns show a check box, not the value's text.
    for (const char* field : {"SalPricePol", "PurPricePol", "OpenLock", "ToCustomer"})
        for (platform::ui::GridView* view : {tvItem, tvSum})
            if (GridColumn* column = view->ColumnByFieldName(QLatin1String(field)))
                column->SetEditorKind(platform::ui::EditorKind::CheckBox);
    // These columns get a button that opens a picker through LineButton. A column the form does
    // not have is skipped. The field name is captured by value, because the handler runs long
    // after the loop has ended.
    for (const char* field : {"PartCode", m_side.partNumField, "WHName"}) {
        GridColumn* column = tvItem->ColumnByFieldName(QLatin1String(field));
        if (!column)
            continue;
        column->SetEditorKind(platform::ui::EditorKind::Button);
        connect(column, &GridColumn::ButtonClick, this, [this, f = QString::fromLatin1(field)](int) { LineButton(f); });
    }
    layout->addWidget(grdItem, 1);
    lbFiller = new QLabel(tsGeneral);
    lbFiller->setObjectName(QStringLiteral("lbFiller"));
    lbFiller->setFixedHeight(0);
    layout->addWidget(lbFiller);
    AttachGrid(grdItem);
    SetItemView(tvItem);
    SetSumView(tvSum);
    // Draws the current summary row in bold. The record number counts from 1 and the view's rows
    // from 0, so record 3 is row 2.
    tvSum->OnGetContentStyle = [this](int row, const GridColumn*) -> platform::ui::GridStyle* {
        return TradeModule()->cdsSum.Active() && row == TradeModule()->cdsSum.RecNo() - 1 ? m_boldStyle : nullptr;
    };
    // A numbered line without an item and the filler rows steer the focus.
    connect(tvItem, &platform::ui::GridView::FocusedColumnChanged, this, [this](GridColumn*) {
        // The focus is left alone during building, while a document is loading and while the
        // module has its line events switched off. Otherwise moves made by the program would be
        // taken for the user's.
        if (m_frameBuilt && HasModule() && !TradeModule()->Loading() && TradeModule()->LineEvents())
            FocusFirstEmptyItemCell();
    });
    if (QItemSelectionModel* selection = tvItem->selectionModel())
        connect(selection, &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& now, const QModelIndex&) { LineRowChanged(now.row()); });
}

void TTradeEntryForm::BuildFooter(QVBoxLayout* layout)
{
    plBottom = ThreeColumns(plClient, "Bottom", plBottomLeft, plBottomMid, plBottomRight);
    edRemark = Bound<TextEdit>(plBottomLeft, "edRemark", "Remark");
    edJrnlMemo = Bound<TextEdit>(plBottomLeft, "edJrnlMemo", "JrnlMemo");
    btnJrnlMemo = new TQXSpeedButton(plBottomLeft);
    btnJrnlMemo->setObjectName(QStringLiteral("btnJrnlMemo"));
    btnJrnlMemo->SetCaption(QStringLiteral("..."));
    btnJrnlMemo->setFixedSize(24, EditorHeight);
    // Stays hidden until UpdateState finds a JrnlID above 0 in the header, since the button opens
    // the linked voucher.
    btnJrnlMemo->setVisible(false);
    edDocType = Lookup(plBottomLeft, "edDocType", "DocType");
    edDocType->setVisible(false);
    auto* memo = new QWidget(plBottomLeft);
    auto* memoRow = new QHBoxLayout(memo);
    memoRow->setContentsMargins(0, 0, 0, 0);
    memoRow->addWidget(edJrnlMemo, 1);
    memoRow->addWidget(btnJrnlMemo);
    AddRow(plBottomLeft, QStringLiteral("备注"), edRemark);
    AddRow(plBottomLeft, QStringLiteral("日记账备注"), memo);
    SideRows(SidePlace::FooterLeft, plBottomLeft, nullptr);

    edNetTotal = Bound<CurrencyEdit>(plBottomRight, "edNetTotal", "NetTotalFC");
    edTaxSum = Bound<CurrencyEdit>(plBottomRight, "edTaxSum", "TaxSumFC");
    edDocTotal = Bound<CurrencyEdit>(plBottomRight, "edDocTotal", "DocTotalFC");
    edRounding = Bound<CurrencyEdit>(plBottomRight, "edRounding", "RoundingFC");
    edFeeSum = Bound<CurrencyEdit>(plBottomRight, "edFeeSum", "FeeSumFC");
    // The five totals are only displayed. CurrencyChanged sets their number format to that of the
    // document's currency, with edRounding as a possible exception.
    for (CurrencyEdit* edit : {edNetTotal, edTaxSum, edDocTotal, edRounding, edFeeSum}) {
        edit->SetReadOnly(true);
        edit->SetAlignment(Qt::AlignRight);
    }
    AddRow(plBottomRight, QStringLiteral("净额"), edNetTotal);
    AddRow(plBottomRight, QStringLiteral("税额"), edTaxSum);
    // The fee row's caption is the button of the fee dialog.
    btnFeeSum = new TQXSpeedButton(plBottomRight);
    btnFeeSum->setObjectName(QStringLiteral("btnFeeSum"));
    btnFeeSum->SetCaption(QStringLiteral("附加费用"));
    btnFeeSum->setFixedHeight(EditorHeight);
    btnFeeSum->setMinimumWidth(btnFeeSum->fontMetrics().horizontalAdvance(QStringLiteral("附加费用")) + 16);
    AddRow(plBottomRight, btnFeeSum, edFeeSum);
    AddRow(plBottomRight, QStringLiteral("舍入"), edRounding);
    AddRow(plBottomRight, QStringLiteral("总计"), edDocTotal);
    layout->addWidget(plBottom);
}

// ------------------------------------------------------------------ events

void TTradeEntryForm::BindEvents()
{
    TDocEntryDM& dm = *TradeModule();
    // A toolbar button this form did not create is null and is skipped. Each step runs through
    // Run, so a refusal by the module shows as a warning. The steps below that capture dm hold a
    // reference, so the module has to live as long as the buttons can be clicked.
    const auto click = [this](TQXSpeedButton* b, std::function<void()> step) {
        if (b)
            connect(b, &TQXSpeedButton::OnClick, this, [this, step] { Run(step); });
    };
    click(sbListForPartner, [this] { ListForPartner(); });
    click(sbListForOffice, [this] { ListForOffice(); });
    click(btnMEnter, [&dm] { dm.BatchInputPartnerItems(); });
    click(btnMPrice, [&dm] { dm.EnterBatchInfoPrice(); });
    click(btnInsertRow, [&dm] { dm.InsertLine(); });
    click(btnDeleteRow, [&dm] { dm.DeleteLine(); });
    click(btnCopyRow, [&dm] { dm.CopyLine(); });
    click(btnImportRow, [&dm] { dm.ImportLines(); });
    click(btnPartnerImport, [this, &dm] {
        if (m_side.customer)
            dm.PickCustomerItems();
        else
            dm.PickSupplierItems();
    });
    click(btnPayMethod, [&dm] { dm.ShowPayInfo(); });
    click(btnJrnlMemo, [&dm] { dm.OpenLinkedVoucher(); });
    click(btnFeeSum, [this] { EditFees(); });
    click(btnPartnerFile, [&dm] { dm.ShowPartnerMaster(); });
    click(btnLinkMan, [&dm] { dm.ShowPartnerContact(); });

    // Picking a partner changes the document, so it needs an editor that may be changed. The three
    // buttons below make no such test; edPayTermText is built read-only, and with the test its
    // dialog could not be opened at all.
    connect(edPartnerCode, &platform::ui::CustomEdit::ButtonClick, this, [this](int) {
        if (!edPartnerCode->EffectiveReadOnly())
            Run([this] { PickPartner(); });
    });
    connect(edPayTermText, &platform::ui::CustomEdit::ButtonClick, this,
            [this](int) { Run([this] { TradeModule()->ShowPayTermDialog(); }); });
    connect(edShipTo, &platform::ui::CustomEdit::ButtonClick, this,
            [this](int) { Run([this] { TradeModule()->ShowShipToAddress(); }); });
    connect(edPayTo, &platform::ui::CustomEdit::ButtonClick, this,
            [this](int) { Run([this] { TradeModule()->ShowPayToAddress(); }); });
    // Connects an editor to a rule of the module. Values that arrive while a document is loading
    // also count as changes and are ignored here, or opening a document would run its rules again
    // and overwrite stored values.
    const auto changed = [this](platform::ui::CustomEdit* editor, std::function<void(const Variant&)> step) {
        connect(editor, &platform::ui::CustomEdit::EditValueChanged, this, [this, editor, step] {
            if (HasModule() && !TradeModule()->Loading())
                Run([&] { step(editor->EditValue()); });
        });
    };
    // A cleared editor is passed on in its own way: the contact as -1, the payment term as
    // ClearedPayTerm. A cleared date is not passed on at all, so the document keeps its number.
    changed(edLinkMan, [this](const Variant& v) { TradeModule()->ApplyContact(v.IsEmpty() ? -1 : v.ToInt()); });
    changed(edPayTerm, [this](const Variant& v) { TradeModule()->ApplyPayTerm(v.IsEmpty() ? ClearedPayTerm : v.ToInt()); });
    changed(edDocDate, [this](const Variant& v) {
        if (!v.IsEmpty())
            TradeModule()->RenumberForDate(v);
    });
    changed(edDocCur, [this](const Variant&) { CurrencyChanged(); });
    connect(edItShowOnly, &platform::ui::CustomEdit::EditValueChanged, this, [this] {
        const Variant mode = edItShowOnly->EditValue();
        if (!mode.IsEmpty())
            Run([this, mode] { SelectDisplayMode(mode.ToInt()); });
    });
    // The clicked signal comes from the user's click and not when code ticks the box for a loaded
    // document, so merely showing a document does not renumber it. Ticking hides the numbering
    // category and opens the number for typing; the module is told only when a category is set and
    // the document can be edited.
    connect(cbHandWrtten, &QCheckBox::clicked, this, [this](bool on) {
        ShowNumberingControls(!on);
        edDocNum->setFocus();
        const QString numCa = HeaderText("NumCa");
        if (!numCa.isEmpty() && TradeModule()->CanEdit())
            Run([this, numCa] { TradeModule()->NumberingChanged(numCa.toInt()); });
    });
    connect(pcPage, &QTabWidget::currentChanged, this, [this](int index) { PageChanged(index); });
    // Entering the line grid of an editable document sends the focus to
    // the first empty header value the lines need.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now == tvItem && HasModule() && TradeModule()->CanEdit())
            FocusEmptyHeader();
    });

    // Runs on each opening of the header set. The module's own binding comes first, the handlers
    // here second and BindMemberHeader last. Each field has one handler of a kind, so a later
    // assignment replaces an earlier one and the form's own binding has the last word.
    dm.cdsEntry.AfterOpen = [this](ClientDataSet& e) {
        TradeModule()->BindHeaderEditors();
        // A typed customer code and a typed date run the module's rules.
        if (Field* code = e.FindField(QLatin1String(TradeModule()->Partner()->codeField))) {
            // Outside editing the text is stored as it is. While editing, the module's rule
            // decides, and this handler does not store anything itself. A refusal is thrown as
            // platform::Error with the rule's text, which stops the entry.
            code->OnSetText = [this](Field& field, const QString& text) {
                if (!TradeModule()->CanEdit()) {
                    field.SetAsString(text);
                    return;
                }
                Variant value(text);
                QString errorText;
                bool error = false;
                TradeModule()->PartnerCodeEntered(value, errorText, error);
                if (error)
                    throw platform::Error(errorText);
            };
        }
        if (Field* date = e.FindField(QStringLiteral("DocDate"))) {
            // SetDocDate writes the date itself: that write is not validated again.
            date->OnValidate = [this](Field& field) {
                if (m_settingDate || !TradeModule()->CanEdit() || TradeModule()->Loading())
                    return;
                // A typed date arrives here, the flag goes up, and SetDocDate writes DocDate,
                // which brings the call here a second time; the test above then ends it. The guard
                // restores the flag even when SetDocDate throws.
                const QScopedValueRollback<bool> guard(m_settingDate, true);
                TradeModule()->SetDocDate(field.Value());
            };
        }
        BindMemberHeader(e);
    };
    dm.cdsItem.AfterOpen = [this](ClientDataSet& lines) { BindLineCells(lines); };
    BindSideEvents();
}

// Binds the two advance payment fields to the module's rules; a header without one of them is
// skipped. With line events off or the document not editable, the text is stored directly. That
// lets the module write one of the fields itself without starting the rule again.
void TTradeEntryForm::BindAdvanceEditors(ClientDataSet& header)
{
    TDocEntryDM& dm = *TradeModule();
    const auto typed = [&dm](Field* f, void (TDocEntryDM::*rule)(Variant&, QString&, bool&)) {
        if (!f)
            return;
        f->OnSetText = [&dm, rule](Field& field, const QString& text) {
            if (!dm.LineEvents() || !dm.CanEdit()) {
                field.SetAsString(text);
                return;
            }
            Variant value(text);
            QString errorText;
            bool error = false;
            (dm.*rule)(value, errorText, error);
            if (error)
                throw platform::Error(errorText);
        };
    };
    typed(header.FindField(QStringLiteral("AdvanRat")), &TDocEntryDM::AdvanRatChanged);
    typed(header.FindField(QStringLiteral("AdvanceFC")), &TDocEntryDM::AdvanceFCChanged);
}

// Attaches the rules for typed line values each time the line set opens. The module's
// BindLineEditors comes first and BindMemberLines last, so the form replaces the module's handlers
// and a derived form can replace those set here.
void TTradeEntryForm::BindLineCells(ClientDataSet& lines)
{
    TDocEntryDM& dm = *TradeModule();
    dm.BindLineEditors();
    using Typed = std::function<void(Variant&, QString&, bool&)>;
    // Wraps a rule as the field's text handler: the typed text goes in as a Variant, and the error
    // flag with its text comes back out as a platform::Error. The handler does not store the text,
    // so writing the value is up to the rule. Fields the line set lacks are skipped.
    const auto bind = [&lines](const QString& name, Typed handler) {
        if (Field* f = lines.FindField(name)) {
            f->OnSetText = [handler](Field&, const QString& text) {
                Variant value(text);
                QString errorText;
                bool error = false;
                handler(value, errorText, error);
                if (error)
                    throw platform::Error(errorText);
            };
        }
    };
    bind(QStringLiteral("PartCode"), [this](Variant& v, QString& t, bool& e) { LineCodeEntered(v, t, e); });
    // The part and partner ids are read when the number is typed, not when the handler is bound,
    // because the current line and the partner change in between.
    bind(QLatin1String(m_side.partNumField), [this, &dm](Variant& v, QString& t, bool& e) {
        const int partID = dm.cdsItem.FieldByName(QStringLiteral("PartID")).AsInteger();
        const int partnerID = dm.cdsEntry.FieldByName(QLatin1String(dm.Partner()->idField)).AsInteger();
        if (m_side.customer)
            dm.CustomerPartNumEntered(v, t, e, partID, partnerID);
        else
            dm.SupplierPartNumEntered(v, t, e, partID, partnerID);
    });
    bind(QStringLiteral("BatchBegin"), [&dm](Variant& v, QString& t, bool& e) { dm.BatchBeginEntered(v, t, e); });
    bind(QStringLiteral("BatchEnd"), [&dm](Variant& v, QString& t, bool& e) { dm.BatchEndEntered(v, t, e); });
    // Each property needs its own handler, as the rule is told by name which of DefProp0 to
    // DefProp9 was typed. The name is captured by value for that reason.
    for (int i = 0; i < 10; ++i) {
        const QString name = QStringLiteral("DefProp%1").arg(i);
        bind(name, [&dm, name](Variant& v, QString& t, bool& e) { dm.PropValueEntered(name, v, t, e); });
    }
    // Plant and staff changes are followed up only while line events are on, so values the module
    // fills in by itself do not start the follow-up. An emptied staff field is ignored as well.
    if (Field* f = lines.FindField(QStringLiteral("FTCode")))
        f->OnChange = [this, &dm](Field&) {
            if (dm.LineEvents())
                LinePlantChanged();
        };
    if (Field* f = lines.FindField(QLatin1String(m_side.staffField)))
        f->OnChange = [this, &dm](Field& field) {
            if (dm.LineEvents() && !field.IsNull())
                LineStaffChanged(field.AsInteger());
        };
    if (Field* status = lines.FindField(QStringLiteral("ItStatus"))) {
        status->OnGetText = [](Field& field, QString& text, bool) {
            text = EntryData::LineStatusText(field.AsString());
        };
    }
    if (Field* rate = lines.FindField(QStringLiteral("ExchRate"))) {
        rate->OnGetText = [](Field& field, QString& text, bool displayText) {
            if (field.IsNull() || field.AsString().isEmpty()) {
                text.clear();
                return;
            }
            // A rate of exactly 1 is shown as 0, while 6.5 stays 6.5; only the text changes, not
            // the stored value. The shell's rate format applies to the display text, and the text
            // for editing stays a plain number. A null rate shows nothing.
            const double value = field.AsFloat() == 1.0 ? 0.0 : field.AsFloat();
            const QString format = QXDllExport::SysDecimal.RatesFormat;
            text = displayText && !format.isEmpty() ? platform::FieldFormat::FormatFloat(format, value)
                                                    : QString::number(value);
        };
    }
    for (const char* name : {"FixPrice", "Price", "TaxPrice"}) {
        if (Field* f = lines.FindField(QLatin1String(name))) {
            // Prices are formatted with the line's own FormatStr, not with a column format, so
            // lines can differ in their decimals. The text for editing is left unformatted so that
            // it can be read back as a number.
            f->OnGetText = [this](Field& field, QString& text, bool displayText) {
                text = field.IsNull() ? QString() : field.AsString();
                const Field* format = field.DataSet()->FindField(QStringLiteral("FormatStr"));
                if (displayText && format && !format->AsString().isEmpty())
                    FormatNumberText(text, format->AsString());
            };
        }
    }
    BindMemberLines(lines);
}

void TTradeEntryForm::LineButton(const QString& field)
{
    // The column's field name chooses the picker, and an unknown name does nothing. The customer
    // flag decides between the customer's and the supplier's part numbers. The ids are taken from
    // the header and the current line at the moment of the click.
    Run([this, field] {
        TDocEntryDM& dm = *TradeModule();
        if (field == QLatin1String("PartCode")) {
            PickLineItems();
        } else if (field == QLatin1String(m_side.partNumField)) {
            const int partnerID = dm.cdsEntry.FieldByName(QLatin1String(dm.Partner()->idField)).AsInteger();
            const int partID = dm.cdsItem.FieldByName(QStringLiteral("PartID")).AsInteger();
            if (m_side.customer)
                dm.PickCustomerPart(partnerID, partID);
            else
                dm.PickSupplierPart(partnerID, partID);
        } else if (field == QLatin1String("WHName") || field == QLatin1String("WHCode")) {
            PickLineWarehouse();
        }
    });
}

void TTradeEntryForm::PageChanged(int index)
{
    if (!HasModule())
        return;
    QWidget* page = pcPage->widget(index);
    // Set on every page change, so leaving the summary clears it again. Print reads this flag to
    // decide whether the summary still has to be built.
    TradeModule()->SummaryViewActive = page == tsSum;
    if (page != tsSum)
        return;
    // The summary columns follow the line columns of the same field.
    for (int i = 0; i < tvItem->ColumnCount(); ++i) {
        const GridColumn* line = tvItem->Columns(i);
        if (GridColumn* sum = tvSum->ColumnByFieldName(line->FieldName())) {
            sum->SetCaption(line->Caption());
            sum->SetWidth(line->Width());
            sum->SetVisible(line->Visible());
            sum->SetIndex(line->Index());
        }
    }
    // The view is held still while the summary is rebuilt. Run turns a platform::Error into a
    // warning, so EndUpdate is reached in that case too and the view does not stay frozen.
    tvSum->BeginUpdate();
    Run([this] { TradeModule()->BuildLineSummary(); });
    tvSum->EndUpdate();
}

void TTradeEntryForm::LineRowChanged(int row)
{
    // m_movingRow is set while the code below moves the cursor itself; without this test that move
    // would be handled as one more row change.
    if (m_movingRow || !m_frameBuilt || !HasModule())
        return;
    TDocEntryDM& dm = *TradeModule();
    if (dm.Loading() || !dm.LineEvents() || !dm.cdsItem.Active())
        return;
    // Rows below the entry row (the first after the counted lines) are
    // filler: the cursor goes back to the row it came from.
    if (row > dm.LineCount() && m_lastRow >= 0 && m_lastRow <= dm.LineCount() &&
        m_lastRow < dm.cdsItem.RecordCount()) {
        const QScopedValueRollback<bool> guard(m_movingRow, true);
        dm.cdsItem.SetRecNo(m_lastRow + 1);
        return;
    }
    // Remembered only for rows that were accepted, so a jump into the filler does not overwrite
    // the row to return to.
    m_lastRow = row;
    FocusFirstEmptyItemCell();
}

// ------------------------------------------------------------------ commands

bool TTradeEntryForm::PartnerChosen(const QString& missingText)
{
    // Without a partner code the focus goes to its editor, the caller's text is shown and the
    // answer is false, so the command stops there.
    if (HeaderText(TradeModule()->Partner()->codeField).isEmpty()) {
        edPartnerCode->setFocus();
        QXUtils::ShowInformation(missingText);
        return false;
    }
    ClientDataSet& e = TradeModule()->cdsEntry;
    // Posts what has been typed into the header and goes straight back to editing, so the caller
    // reads posted values while the user can carry on. A header that is not being edited is left
    // alone.
    if (e.State() == platform::dsEdit || e.State() == platform::dsInsert) {
        e.Post();
        e.Edit();
    }
    return true;
}

void TTradeEntryForm::ListForPartner()
{
    if (!PartnerChosen(QString::fromUtf16(m_side.partnerMissing)))
        return;
    TDocEntryDM& dm = *TradeModule();
    // The partner's condition replaces the finder's search condition, so
    // closed documents are listed too.
    const QString idField = QLatin1String(dm.Partner()->idField);
    // The finder's old condition is cleared before the new text is set. For a partner with id 17
    // the text becomes the id field followed by " = 17". The id is a number and needs no quotes,
    // unlike the office value in ListForOffice, which goes through EntryData::Quoted.
    dm.SetFinderCondition(QString());
    dm.Finder()->WhereText = idField + QStringLiteral(" = ") + QString::number(dm.cdsEntry.FieldByName(idField).AsInteger());
    dm.FindDocument();
}

void TTradeEntryForm::EditFees()
{
    // Partner and currency must both be there before the fee dialog opens. They are checked in
    // this order, and the first one missing gets the focus and its message.
    if (HeaderText(TradeModule()->Partner()->codeField).isEmpty()) {
        edPartnerCode->setFocus();
        QXUtils::ShowInformation(QString::fromUtf16(m_side.feePartnerMissing));
        return;
    }
    if (HeaderText("DocCur").isEmpty()) {
        edDocCur->setFocus();
        QXUtils::ShowInformation(QStringLiteral("请选择币种！"));
        return;
    }
    TradeModule()->EditDocumentFees();
}

void TTradeEntryForm::ListForOffice()
{
    TDocEntryDM& dm = *TradeModule();
    // Only the office is needed here, not the partner, so PartnerChosen is not called and a header
    // being edited is not posted.
    const QString office = HeaderText(m_side.officeField);
    if (office.isEmpty()) {
        edOffice->setFocus();
        QXUtils::ShowInformation(QString::fromUtf16(m_side.officeMissing));
        return;
    }
    dm.SetFinderCondition(QString());
    dm.Finder()->WhereText = QLatin1String(m_side.officeField) + QStringLiteral(" = ") + EntryData::Quoted(office);
    dm.FindDocument();
}

void TTradeEntryForm::CurrencyChanged()
{
    TDocEntryDM& dm = *TradeModule();
    // The currency is read from the header, not from the editor. When it is empty, the rate's
    // visibility and the number formats stay as they were.
    const QString currency = HeaderText("DocCur");
    if (currency.isEmpty())
        return;
    const bool foreign = currency != QXDllExport::SysValues.SysCur;
    lbDocRate->setVisible(foreign);
    edDocRate->setVisible(foreign);
    // Must come before cdsPublic is read, because the currency's row with its FormatStr is taken
    // from there right afterwards. If no row is found, the old formats stay.
    dm.OpenCurrency(currency);
    const ClientDataSet& row = dm.cdsPublic;
    if (row.Active() && !row.IsEmpty()) {
        const QString format = Text(row, "FormatStr");
        ColumnFormats({"ItTotalFC", "TaxTotalFC", "OpenSumFC", "TaxSumFC", "DistrbSumFC", "GrosProfitFC"}, format);
        // The footer's totals in the document's currency.
        if (!format.isEmpty())
            for (CurrencyEdit* edit : {edNetTotal, edTaxSum, edDocTotal, edRounding, edFeeSum})
                if (edit != edRounding || RoundingFollowsCurrency)
                    edit->SetDisplayFormat(format);
    }
}

// ------------------------------------------------------------------ set-up and state

void TTradeEntryForm::PrepareModule(bool& canShow)
{
    // The object type is set before the base prepares the module, so that the preparation already
    // works with this form's type.
    if (HasModule())
        SetObjType(ModuleObjType());
    TDocEntryForm::PrepareModule(canShow);
    if (!m_frameBuilt)
        return;
    // The line colours over the trade form's cell painter (installed by the
    // preparation): the painter's style, with the line's text colour.
    tvItem->OnGetContentStyle = [this](int row, const GridColumn* column) { return LineStyle(row, column); };
    const QXFrame::TSysValues& sys = QXDllExport::SysValues;
    const QXFrame::TSysDecimal& dec = QXDllExport::SysDecimal;
    // These are amounts in the system currency, so their format is fixed here. The columns ending
    // in FC get theirs from CurrencyChanged, as it depends on the document.
    ColumnFormats({"ItTotal", "TaxTotal", "OpenSum", "TaxSum", "DistrbSum", "GrossBuyPr", "SalPricLimit", "PurPricLimit", "GrosProfit"},
                  sys.CurFormat);
    ColumnFormats({"Qty", "PackQty", "OpenQty", "DeliveryQty", "InvoiceQty", "ReturnQty", "AllocatedQty", "RefDelivery",
                   "LoanNoteQty", "ToStocks", "DemQty", "ReceiveQty", "InOrder", "Factor1", "Factor2", "Factor3", "Factor4"},
                  dec.QuantitiesFormat);
    ColumnFormats({"DiscPrcnt", "GrosProfitPrcnt", "DemFluc"}, dec.PercentFormat);

    TDocEntryDM& dm = *TradeModule();
    ListOf(edDocType, &dm.cdsDocType, "DocType", "DocDesc");
    ListOf(edNumCa, &dm.cdsNumCa, "NumCa", "NumDesc");
    ListOf(edLinkMan, &dm.cdsLinkMan, "LinkManID", "ShowName");
    // The ship-to and pay-to editors share one address list and differ only in the header field
    // they are bound to.
    ListOf(edShipToCode, &dm.cdsAddress, "AddressID", "Relation");
    ListOf(edPayToCode, &dm.cdsAddress, "AddressID", "Relation");
    ListOf(edItShowOnly, &dm.cdsItShow, "ItShow", "ItShowDesc");
    // Set again now that the selector has its list, from which it takes the name shown for the
    // mode.
    SetItemShowMode(DisplayMode());
    ListOf(edDocCur, ShellList(QStringLiteral("DocCur")), "CurrCode", "CurrName");
    ListOf(edPayTerm, ShellList(QStringLiteral("PayTerm")), "PayTerm", "TermDesc");
    ListOf(edTrnspCode, ShellList(QStringLiteral("Trnsp")), "TrnspCode", "TrnspName");
    ListOf(edPayMethod, ShellList(QStringLiteral("PayMethod")), "PayMethod", "PayMethodName");
    ListOf(edBizTerm, ShellList(QStringLiteral("BizTerm")), "BizTerm", "BizTermName");
    ListOf(edProject, ShellList(QStringLiteral("Project")), "Project", "ProjectName");
    // Both views get the same lists, so a code appears under the same name in the summary as in
    // the lines. The two unit and the two document type columns each share one list.
    for (platform::ui::GridView* view : {tvItem, tvSum}) {
        ColumnList(view->ColumnByFieldName(QStringLiteral("ItCur")), ShellList(QStringLiteral("DocCur")), "CurrCode",
                   "CurrName");
        ColumnList(view->ColumnByFieldName(QStringLiteral("Project")), ShellList(QStringLiteral("Project")), "Project",
                   "ProjectName");
        ColumnList(view->ColumnByFieldName(QStringLiteral("FTCode")), ShellList(QStringLiteral("Plant")), "FTCode", "FTName");
        ColumnList(view->ColumnByFieldName(QStringLiteral("TaxID")), ShellList(QLatin1String(m_side.taxList)), "TaxID", "TaxDesc");
        for (const char* unit : {"SalUM", "PurUM"})
            ColumnList(view->ColumnByFieldName(QLatin1String(unit)), ShellList(QStringLiteral("UM")), "UMCode", "UMName");
        for (const char* type : {"TargetType", "BaseType"})
            ColumnList(view->ColumnByFieldName(QLatin1String(type)), ShellList(QStringLiteral("ObjType")), "ObjType",
                       "ObjName");
    }
    // Comes last, so that a side can add its own lists or replace those set above.
    PrepareSideLists();
}

void TTradeEntryForm::SetItemShowMode(int mode)
{
    if (edItShowOnly)
        edItShowOnly->SetEditValue(Variant(mode));
}

void TTradeEntryForm::DisplayModeAdded(int mode)
{
    // The columns shown become the new mode's: the view takes its number
    // (its layout file follows) and the selector shows it.
    if (ItemView())
        QXFrame::SetTag(ItemView(), mode);
    SetItemShowMode(mode);
}

// Covers the plain text editors BuildFrame collected. Write protection and drawing style are
// switched together, so an editor always looks the way it behaves.
void TTradeEntryForm::FollowEditMode()
{
    for (TextEdit* edit : m_modeTexts) {
        const bool writable = EditorWritable(edit, EditMode());
        edit->SetReadOnly(!writable);
        edit->SetStyleController(writable ? GetWriteStyle() : GetReadStyle());
    }
}

// Full editing needs an edit mode beyond browsing, a document state of at most 1 and access level
// 1 or 2. UpdateState enables the line buttons by it, and the document number can be typed only
// when it holds.
bool TTradeEntryForm::FullEditMode() const
{
    return HasModule() && EditMode() > emBrowse && TradeModule()->DocState() <= 1 &&
           (AccessLevel() == 1 || AccessLevel() == 2);
}

// Passing true means the number is assigned from a category: the category controls are visible and
// the number is read-only. Passing false opens the number, but only in full edit mode; a
// hand-numbered document that is merely being viewed stays protected. The style is chosen from the
// state just set, so that line has to come second.
void TTradeEntryForm::ShowNumberingControls(bool show)
{
    for (QWidget* w : std::initializer_list<QWidget*>{edNumCa, lbNumCa, lbNumCa2})
        w->setVisible(show);
    edDocNum->SetReadOnly(show || !FullEditMode());
    edDocNum->SetStyleController(edDocNum->ReadOnly() ? GetReadStyle() : GetWriteStyle());
}

void TTradeEntryForm::UpdateState()
{
    // The base sets the general state first; the lines below then correct it for single controls
    // and would be overwritten in the other order.
    TDocEntryForm::UpdateState();
    if (!HasModule() || !m_frameBuilt)
        return;
    const ClientDataSet& e = TradeModule()->cdsEntry;
    const bool full = FullEditMode();
    FollowEditMode();
    // The display mode is a matter of viewing and not part of the document, so it can be changed
    // in every state.
    edItShowOnly->SetReadOnly(false);
    for (TQXSpeedButton* b : {btnMEnter, btnMPrice, btnPartnerImport, btnDeleteRow, btnImportRow, btnInsertRow, btnCopyRow})
        if (b)
            b->setEnabled(full);
    // Without a header row the document counts as automatically numbered. This call stands before
    // the return below so that it also covers an empty form.
    ShowNumberingControls(!(EntryData::HasRow(e) && e.FieldByName(QStringLiteral("HandWrtten")).AsBoolean()));
    if (!EntryData::HasRow(e))
        return;
    btnJrnlMemo->setVisible(e.FieldByName(QStringLiteral("JrnlID")).AsInteger() > 0);
    const QString currency = Text(e, "DocCur");
    // Same test as in CurrencyChanged, for documents that are only displayed. Here an empty
    // currency hides the rate, while CurrencyChanged leaves it as it is.
    const bool foreign = !currency.isEmpty() && currency != QXDllExport::SysValues.SysCur;
    lbDocRate->setVisible(foreign);
    edDocRate->setVisible(foreign);
}

bool TTradeEntryForm::CanSave()
{
    if (!m_frameBuilt)
        return true;
    const ClientDataSet& e = TradeModule()->cdsEntry;
    // The fields are checked in the order RequiredFields gives them, and the first empty one ends
    // the saving, so the user gets one message at a time. Entries whose checked flag is off are
    // skipped.
    for (const RequiredField& check : RequiredFields()) {
        if (!check.checked || !Text(e, check.field).isEmpty())
            continue;
        QXDllExport::EndWait(true);
        // The page is turned before the focus is set, because an editor on a hidden tab page
        // cannot take the focus. The wait state is ended even earlier, so the warning does not
        // appear under a busy cursor.
        if (check.page)
            pcPage->setCurrentWidget(check.page);
        if (check.editor)
            check.editor->setFocus();
        QXUtils::ShowWarningInfo(QString::fromUtf16(check.warning));
        return false;
    }
    // A document without counted lines is refused. The entry row and the filler rows do not count,
    // so a grid that shows rows can still be empty in this sense.
    if (TradeModule()->LineCount() == 0) {
        QXDllExport::EndWait(true);
        pcPage->setCurrentWidget(tsGeneral);
        tvItem->setFocus();
        QXUtils::ShowInformation(QStringLiteral("凭证没有输入") + TradeModule()->ItemWord() + QStringLiteral("行。"));
        return false;
    }
    return true;
}

bool TTradeEntryForm::FocusEmptyHeader()
{
    const ClientDataSet& e = TradeModule()->cdsEntry;
    if (!EntryData::HasRow(e))
        return false;
    for (const auto& [field, editor] : FocusOrder()) {
        // Editors that are not visible are passed over, such as those on another tab page, since
        // the focus would be lost there. The answer says whether the focus was moved.
        if (editor && Text(e, field).isEmpty() && editor->isVisible()) {
            editor->setFocus();
            return true;
        }
    }
    return false;
}

// ------------------------------------------------------------------ looks

int TTradeEntryForm::LineColourKind(const Variant& qty, const Variant& openQty)
{
    // Compared as decimals, so no rounding error of floating point makes equal quantities differ.
    // Quantity 10 with 10 open gives 0, with 4 open gives 1, and with 0 open gives 2. Equality is
    // tested first, so a line with quantity 0 and nothing open gives 0 and keeps its normal
    // colour.
    const platform::Decimal q = PartLineRules::Exact(qty);
    const platform::Decimal open = PartLineRules::Exact(openQty);
    if (q == open)
        return 0;
    return open.IsZero() ? 2 : 1;
}

// Reads the two quantities by row number, because the row being painted is usually not the current
// record. A line set that lacks one of the fields gives 0, the normal look.
int TTradeEntryForm::LineColour(int row) const
{
    ClientDataSet& lines = TradeModule()->cdsItem;
    const Field* qty = lines.FindField(QStringLiteral("Qty"));
    const Field* open = lines.FindField(QStringLiteral("OpenQty"));
    if (!qty || !open)
        return 0;
    return LineColourKind(lines.ValueAt(row, qty->Index()), lines.ValueAt(row, open->Index()));
}

// Passes a changed request date on to the caller's function, but only while line events are on, so
// dates the module writes by itself do not start it. The function is moved into the field's
// handler and lives there.
void TTradeEntryForm::BindLineReqDate(ClientDataSet& lines, std::function<void(const Variant&)> changed)
{
    TDocEntryDM& dm = *TradeModule();
    if (Field* date = lines.FindField(QStringLiteral("ItReqDate")))
        date->OnValidate = [&dm, changed = std::move(changed)](Field& field) {
            if (dm.LineEvents())
                changed(field.Value());
        };
}

// Replaces the status text handler set in BindLineCells, so it has to be called after that one,
// for instance from BindMemberLines. With withdrawn set, the code "A" gets its own text; all other
// codes keep the usual one.
void TTradeEntryForm::ShowLineStatusText(ClientDataSet& lines, bool withdrawn)
{
    if (Field* status = lines.FindField(QStringLiteral("ItStatus")))
        status->OnGetText = [withdrawn](Field& field, QString& text, bool) {
            const QString code = field.AsString();
            text = withdrawn && code == QLatin1String("A") ? QStringLiteral("已撤销") : EntryData::LineStatusText(code);
        };
}

// Both buttons must exist, as they are used without a test. The change button needs access level 1
// and document state 3, and the row button appears only in full edit mode during an amendment.
void TTradeEntryForm::ShowOrderChangeButtons(TQXSpeedButton* change, TQXSpeedButton* rowCancel)
{
    const TDocEntryDM& dm = *TradeModule();
    change->setEnabled(AccessLevel() == 1 && dm.DocState() == 3);
    rowCancel->setVisible(FullEditMode() && dm.Amendment);
}

void TTradeEntryForm::UpdateOrderShellActions()
{
    if (!HasModule() || !QXDllExport::ShellIntf)
        return;
    const TDocEntryDM& dm = *TradeModule();
    const int state = dm.DocState();
    const bool entry = AccessLevel() == 1 || AccessLevel() == 2;
    // Cancelling is offered in document states 2 and 3 to access levels 1 and 2. During an
    // amendment the enter action is switched on and the save action off; otherwise these two are
    // left as they were.
    QXDllExport::ShellIntf->SetActionState(QStringLiteral("DataCancel"), entry && (state == 2 || state == 3), true);
    if (dm.Amendment) {
        QXDllExport::ShellIntf->SetActionState(QStringLiteral("sbEnter"), true, true);
        QXDllExport::ShellIntf->SetActionState(QStringLiteral("sbSave"), false, true);
    }
}

int TTradeEntryForm::OrderLineColour(int row) const
{
    ClientDataSet& lines = TradeModule()->cdsItem;
    const Field* status = lines.FindField(QStringLiteral("ItStatus"));
    const Field* qty = lines.FindField(QStringLiteral("Qty"));
    // A line with status "A" is treated as having nothing open, whatever OpenQty says: quantity 5
    // gives kind 2, and quantity 0 gives 0.
    if (status && qty && lines.ValueAt(row, status->Index()).ToString() == QLatin1String("A"))
        return LineColourKind(lines.ValueAt(row, qty->Index()), Variant(0));
    // The qualified name calls this class's own method, so a derived LineColour can forward to
    // OrderLineColour without the two calling each other endlessly.
    return TTradeEntryForm::LineColour(row);
}

platform::ui::GridStyle* TTradeEntryForm::LineStyle(int row, const GridColumn* column)
{
    platform::ui::GridStyle* base = PaintItemCell(row, column);
    ClientDataSet& lines = TradeModule()->cdsItem;
    // The entry row and the filler rows below the counted lines have no processing state and keep
    // the painter's style.
    if (!lines.Active() || row < 0 || row >= lines.RecordCount() || row >= TradeModule()->LineCount())
        return base;
    const int kind = LineColour(row);
    if (kind == 0)
        return base;
    // The style object is shared, so font and background are either copied from the painter's
    // style or reset; otherwise a cell would inherit them from the one painted before. The result
    // holds only until the next call. The text colour is always that of the kind, not the
    // painter's.
    platform::ui::GridStyle* colour = kind == 1 ? m_partlyStyle : m_doneStyle;
    if (base && base->HasFont())
        colour->SetFont(base->Font());
    else
        colour->ResetFont();
    if (base && base->HasColor())
        colour->SetColor(base->Color());
    else
        colour->ResetColor();
    return colour;
}

// Splits the width beyond HeaderWidth evenly between the two spacers. A client area of 1047 gives
// 100 for each, while 800 would give a negative value and so gives 0; the row is then cut off at
// the right.
int TTradeEntryForm::SpacerWidth(int clientWidth)
{
    return std::max(0, (clientWidth - HeaderWidth) / 2);
}

void TTradeEntryForm::FitGridRows()
{
    if (!tvItem || !lbFiller)
        return;
    const int rowHeight = std::max(1, QXFrame::CGridDataRowHeight > 0 ? QXFrame::CGridDataRowHeight : 18);
    // The filler's height is added back in, because grid and filler share the same space. Without
    // that, each call would start from a different total and the result would shift from one
    // resize to the next.
    int m = grdItem->height() + lbFiller->height() - QXFrame::CGridHeaderHeight - 2 - QXFrame::HScrollBarHeight;
    if (tvItem->ShowFooter())
        m -= QXFrame::CGridFooterHeight;
    m = std::max(0, m);
    // With 400 pixels left and rows of 18, the grid holds 22 rows using 396 pixels and the filler
    // takes the remaining 4, so no row is cut in half at the bottom. The module is told 22 as its
    // minimum row count and can fill up with empty rows.
    lbFiller->setFixedHeight(m % rowHeight);
    if (HasModule())
        TradeModule()->SetMinRowCount(m / rowHeight);
}

void TTradeEntryForm::resizeEvent(QResizeEvent* event)
{
    TDocEntryForm::resizeEvent(event);
    // Resize events can arrive before the frame is built, when there are no columns or grid to
    // fit.
    if (!m_frameBuilt)
        return;
    PlaceColumns(SpacerWidth(plClient ? plClient->width() : event->size().width()));
    FitGridRows();
}

// ------------------------------------------------------------------ print

void TTradeEntryForm::Print()
{
    TDocEntryDM* module = TradeModule();
    if (!module)
        return;
    TDocEntryDM& dm = *module;
    // What is printed must be what is stored.
    if (EntryData::HasRow(dm.cdsEntry)) {
        // Posts values still sitting in open editors first, or the test for changes below would
        // miss them and an outdated document would be printed.
        dm.PostPendingEdits();
        if (dm.IsModified(true)) {
            // This step runs when the user agrees to save. It goes through the same checks as a
            // normal save, clearing the old validation text first so that only messages of this
            // run count. A validation text alone is enough to refuse, even if ValidateForSave
            // answers true. Success is judged by the document no longer being modified, not by
            // Save returning.
            const SaveAnswer answer = AskSave([this, &dm] {
                dm.ValidationText.clear();
                if (!CanSave())
                    return false;
                const bool valid = dm.ValidateForSave();
                if (!valid || !dm.ValidationText.isEmpty()) {
                    if (!dm.ValidationText.isEmpty())
                        QXUtils::ShowWarningInfo(dm.ValidationText);
                    return false;
                }
                Save();
                return !dm.IsModified(true);
            });
            // Any other answer, including a declined or failed save, ends the command without
            // printing.
            if (answer != SaveAnswer::Saved)
                return;
        }
    }
    // Created only after the save question, so the user does not answer a dialog in the wait
    // state. The scope object ends that state on every way out of the method.
    const QXDllExport::WaitScope wait;
    try {
        // The summary packet is current.
        if (!dm.SummaryViewActive)
            dm.BuildLineSummary();
        // The packets handed to the print run.
        HandPacketsToPrinting();
    } catch (const std::exception& failure) {
        // Print does not go through Run, and this block also catches standard exceptions that are
        // not a platform::Error, so a failure while preparing the packets is reported as a
        // warning.
        QXUtils::ShowWarningInfo(EntryData::MessageOf(failure));
    }
}
