// The source pickers' engine: the document picker and the line picker on
// their SourcePickerKind.

#include "documents/entry/SourcePickers.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/common/doctools/PartLineRules.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using platform::ui::GridColumn;

namespace SourcePickers {

// Builds the read-only grid that both pickers use and registers it with the form. Columns are
// created in the order of the list, so the column indexes in SourcePickerKind (docNameColumn,
// lineQtyColumn and the others) count positions in that same list; reordering it means changing
// them too.
platform::ui::GridView* MakeGrid(TDocFindForm* form, QVBoxLayout* layout, ClientDataSet* data, const char* key,
                                 const std::vector<SourcePickerColumn>& columns, bool multiSelect)
{
    auto* grid = new platform::ui::Grid(form);
    grid->setObjectName(QStringLiteral("grdData"));
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("tvData"));
    view->SetDataSet(data);
    view->SetKeyFieldNames(QLatin1String(key));
    view->SetEditing(false);
    view->SetRowSelect(true);
    view->SetMultiSelect(multiSelect);
    view->SetDataRowHeight(18);
    for (const SourcePickerColumn& c : columns) {
        GridColumn* column = view->CreateColumn(QLatin1String(c.field));
        column->setObjectName(QStringLiteral("tvData") + QLatin1String(c.field));
        column->SetCaption(c.caption);
        column->SetWidth(c.width);
        column->SetVisible(c.visible);
    }
    layout->addWidget(grid, 1);
    // The base form gets the grid, the view and the data set here, before the first LoadData,
    // which is called without naming them.
    form->AttachGrid(grid);
    form->SetGridView(view);
    form->SetMainDataSet(data);
    return view;
}

TQXBitBtn* Button(QWidget* parent, QHBoxLayout* row, const QString& caption, const char* name)
{
    auto* b = new TQXBitBtn(parent);
    b->SetCaption(caption);
    b->setObjectName(QLatin1String(name));
    // In a dialog an auto-default button would also be clicked by Enter, so Enter in the search
    // box would press a button besides starting the search.
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}

QLabel* TitleLabel(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("lbTitle"));
    // The label's font is copied and only made bold, so its family and size stay as they were.
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace SourcePickers

namespace {

using namespace SourcePickers;

// Runs a step of a dialog and shows its failure.
template <class Step>
void Guarded(Step step)
{
    // These steps run from Qt signals and events, through which an exception must not pass. Only
    // platform::Error is turned into a message; other exceptions are not caught here.
    try {
        step();
    } catch (const platform::Error& e) {
        QXUtils::ShowErrorInfo(e.Message());
    }
}

GridColumn* ColumnAt(platform::ui::GridView* view, int index)
{
    // A negative index says that this kind of picker has no such column. The result is then null,
    // and the callers test for it.
    return index >= 0 ? view->Columns(index) : nullptr;
}

} // namespace

// ------------------------------------------------------------------ documents

TSelRefDocForm::TSelRefDocForm(const SourcePickerKind& kind, QWidget* parent) : TDocFindForm(parent), m_kind(kind)
{
    setObjectName(QStringLiteral("SelRefdocForm"));
    setWindowTitle(kind.dialogCaption.isEmpty() ? kind.docPickerTitle : kind.dialogCaption);
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    // Provider and command are only starting values: nothing is opened in the constructor, and
    // Load sets both anew for the checked kind.
    cdsData->SetProviderName(kind.docPickerProvider);
    cdsData->SetCommandText(QStringLiteral("TOP 50 WHERE 1=1 ORDER BY DocDate"));
    OrderText = kind.pickOrder;

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lbTitle = TitleLabel(this, kind.docPickerTitle);
    top->addWidget(lbTitle);
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("查找内容"), this));
    edValue = new QLineEdit(this);
    edValue->setObjectName(QStringLiteral("edValue"));
    edValue->setFixedWidth(180);
    connect(edValue, &QLineEdit::returnPressed, this, [this] { Guarded([this] { Search(); }); });
    top->addWidget(edValue);
    layout->addLayout(top);

    auto* kinds = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    // The radio buttons are added in the order of the kinds, so radios[i] stands for kinds[i].
    // CheckedKind relies on this.
    for (const SourceKind& k : kind.kinds) {
        auto* radio = new QRadioButton(k.caption, this);
        radio->setObjectName(k.radio);
        group->addButton(radio);
        kinds->addWidget(radio);
        radios << radio;
        // Qt emits clicked for a user's click but not for setChecked, so SetCheckedIndex changes
        // the kind without loading.
        connect(radio, &QRadioButton::clicked, this, [this] { Guarded([this] { Load(); }); });
    }
    kinds->addStretch(1);
    layout->addLayout(kinds);
    // With a single kind there is nothing to choose. Its button is hidden but still made and
    // checked, so CheckedIndex works the same way.
    if (kind.kinds.size() < 2)
        for (QRadioButton* radio : std::as_const(radios))
            radio->setVisible(false);
    // This must follow the loop above, because an index without a button is ignored.
    SetCheckedIndex(kind.startKind);

    tvData = MakeGrid(this, layout, cdsData, "DocEntry", kind.docColumns, true);
    // The name column is required: docNameColumn is used without a test for a negative index. Load
    // later points this column to another field, depending on the kind.
    colName = tvData->Columns(kind.docNameColumn);
    colName->SetCaption(kind.findPartnerCaption);
    // A double click on an empty grid would otherwise reach Choose, find no entry and close the
    // dialog as cancelled.
    connect(tvData, &QAbstractItemView::doubleClicked, this, [this] {
        if (cdsData->Active() && !cdsData->IsEmpty())
            Guarded([this] { Choose(); });
    });

    auto* buttons = new QHBoxLayout;
    btnSelectAll = Button(this, buttons, QStringLiteral("全选"), "btnSelectAll");
    btnUnselectAll = Button(this, buttons, QStringLiteral("全清"), "btnUnselectAll");
    buttons->addStretch(1);
    btnOk = Button(this, buttons, kind.okCaption, "btnOk");
    btnCancel = Button(this, buttons, QStringLiteral("取消"), "btnCancel");
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { tvData->SelectAllRows(); });
    connect(btnUnselectAll, &QPushButton::clicked, this, [this] { tvData->ClearSelection(); });
    // Choose throws when the selected documents have different partners; Guarded shows that
    // message and leaves the dialog open for another selection.
    connect(btnOk, &QPushButton::clicked, this, [this] { Guarded([this] { Choose(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    layout->addLayout(buttons);
    resize(820, 420);
}

// Gives the position of the checked button, or startKind when none is checked, for instance when
// startKind had no button to check.
int TSelRefDocForm::CheckedIndex() const
{
    for (int i = 0; i < radios.size(); ++i) {
        if (radios[i]->isChecked())
            return i;
    }
    return m_kind.startKind;
}

const SourceKind& TSelRefDocForm::CheckedKind() const
{
    // The index is used unchecked, so the kind list must not be empty and startKind must lie
    // inside it.
    return m_kind.kinds[static_cast<std::size_t>(CheckedIndex())];
}

void TSelRefDocForm::SetCheckedIndex(int index)
{
    // An index out of range is ignored and the checked button stays. Callers that need the other
    // kind's rows must call Load themselves.
    if (index >= 0 && index < radios.size())
        radios[index]->setChecked(true);
}

// Builds the condition from the kind's own search fields, or from a default list when it has none.
// An empty text gives an empty condition, which finds every document the other conditions allow.
QString TSelRefDocForm::SearchCondition(const QString& text) const
{
    if (text.isEmpty())
        return QString();
    using Match = TSelListForm::Match;
    // This is a copy, so removing the office fields below does not change the kind for later
    // searches.
    QList<TSelListForm::SearchField> fields = m_kind.search;
    if (fields.isEmpty()) {
        fields = {{m_kind.docPartnerName, Match::Contains}, {m_kind.partnerCode, Match::Equals}};
        if (m_kind.searchOffices)
            fields << TSelListForm::SearchField{QStringLiteral("OGCode"), Match::Begins}
                   << TSelListForm::SearchField{QStringLiteral("SOCode"), Match::Begins};
        fields << TSelListForm::SearchField{QStringLiteral("DocNum"), Match::Contains}
               << TSelListForm::SearchField{QStringLiteral("StatusDesc"), Match::Contains};
        if (m_kind.searchOffices)
            fields << TSelListForm::SearchField{QStringLiteral("Remark"), Match::Contains};
    }
    // The office fields go out of either list when the checked kind has no such columns; a
    // condition naming them would then refer to columns its rows do not have.
    if (!CheckedKind().officeColumns)
        fields.removeIf([](const TSelListForm::SearchField& f) {
            return f.field == QLatin1String("OGCode") || f.field == QLatin1String("SOCode");
        });
    return TSelListForm::BuildSearchCondition(fields, text);
}

// Points the data set and the grid to the checked kind and fetches its documents. Provider,
// conditions, order and column fields are set before LoadData, so that the rows arrive for the
// right kind and show in the right columns.
void TSelRefDocForm::Load()
{
    setEnabled(false);
    // The destructor enables the form again on every way out, also when LoadData throws; otherwise
    // the user could not even cancel.
    struct Enable {
        QWidget* w;
        ~Enable() { w->setEnabled(true); }
    } enable{this};
    const SourceKind& kind = CheckedKind();
    // The rows of the previous kind are closed first, since the new provider may deliver other
    // fields.
    cdsData->Close();
    cdsData->SetCommandText(QString());
    cdsData->SetProviderName(kind.docProvider);
    ExtraWhereText = CopyMode ? m_kind.copyCondition : kind.docCondition;
    // Copy mode has its own order. Otherwise the checked kind's docOrder counts, and when that is
    // empty the picker's common pickOrder.
    OrderText = CopyMode                   ? m_kind.copyOrder
                : kind.docOrder.isEmpty() ? m_kind.pickOrder
                                          : kind.docOrder;
    colName->SetFieldName(kind.nameFromSource ? QStringLiteral("SourceName") : m_kind.docPartnerName);
    // Visibility is worked out from the column list each time, so a column hidden for one kind
    // comes back when the next kind does not hide it.
    for (const SourcePickerColumn& c : m_kind.docColumns)
        if (platform::ui::GridColumn* column = tvData->ColumnByFieldName(QLatin1String(c.field)))
            column->SetVisible(c.visible && !kind.hiddenDocColumns.contains(QLatin1String(c.field)));
    // A negative index means there is no date column to switch. An empty dateField restores the
    // column's original field, which matters after a kind that used another one.
    if (m_kind.docDateColumn >= 0) {
        const QString field = kind.dateField.isEmpty()
                                  ? QLatin1String(m_kind.docColumns[static_cast<std::size_t>(m_kind.docDateColumn)].field)
                                  : kind.dateField;
        tvData->Columns(m_kind.docDateColumn)->SetFieldName(field);
    }
    LoadData(true);
}

void TSelRefDocForm::Search()
{
    // The typed text takes effect only here. Searching with an empty box clears the condition and
    // loads the list without it.
    WhereText = SearchCondition(edValue->text());
    Load();
}

// Turns the selected documents into a condition on DocEntry and a remark listing their numbers,
// then closes the dialog. The partner test comes first, so a refused selection leaves ChosenValue
// and RemarkText untouched.
void TSelRefDocForm::Choose()
{
    if (!OnePartnerField.isEmpty() && cdsData->Active()) {
        const QList<Variant> partners = tvData->SelectedValues(OnePartnerField);
        // Comparing with the first partner is enough to find a mix: C1, C1, C2 fails at the third.
        // An empty or single selection passes.
        for (const Variant& partner : partners)
            if (partner.ToString() != partners.first().ToString())
                throw platform::Error(OnePartnerText);
    }
    RemarkText = CheckedKind().remarkPrefix;
    QStringList entries;
    if (cdsData->Active()) {
        // Both lists follow the same selection, so index i means the same document in each. Prefix
        // P with numbers 101 and 102 gives the remark "P101, 102, ", with the last separator kept.
        const QList<Variant> chosen = tvData->SelectedValues(QStringLiteral("DocEntry"));
        const QList<Variant> numbers = tvData->SelectedValues(QStringLiteral("DocNum"));
        for (int i = 0; i < chosen.size(); ++i) {
            entries << QString::number(chosen[i].ToInt());
            RemarkText += numbers.value(i).ToString() + QStringLiteral(", ");
        }
    }
    if (CopyMode)
        RemarkText.clear();
    // Without a selected document OK ends like cancel, and ChosenValue keeps the empty text that
    // showEvent gave it.
    if (entries.isEmpty()) {
        reject();
        return;
    }
    // Entries 5 and 9 give " DocEntry IN (5,9) ". They went through ToInt, so they need no
    // quoting, and the outer spaces let the text be joined to other conditions.
    ChosenValue = QStringLiteral(" DocEntry IN (") + entries.join(u',') + QStringLiteral(") ");
    accept();
}

void TSelRefDocForm::showEvent(QShowEvent* event)
{
    // A spontaneous event comes from the window system, such as restoring a minimized window, and
    // must not reload the list and lose the selection. Clearing ChosenValue keeps an earlier
    // choice from being read again when a reused picker is cancelled.
    if (!event->spontaneous()) {
        ChosenValue.clear();
        Guarded([this] { Load(); });
        tvData->setFocus();
    }
    TDocFindForm::showEvent(event);
}

// ------------------------------------------------------------------ lines

TSelRefItForm::TSelRefItForm(const SourcePickerKind& kind, QWidget* parent) : TDocFindForm(parent), m_kind(kind)
{
    setObjectName(QStringLiteral("SelRefitForm"));
    setWindowTitle(kind.dialogCaption.isEmpty() ? kind.linePickerTitle : kind.dialogCaption);
    TopText.clear();
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(kind.linePickerProvider);
    cdsData->SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY DocEntry, ItNum"));
    OrderText = QStringLiteral("DocEntry, ItNum, DocIt");

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lbTitle = TitleLabel(this, kind.linePickerTitle);
    top->addWidget(lbTitle);
    top->addStretch(1);
    top->addWidget(new QLabel(kind.partnerWord + u':', this));
    lbPartner = new QLabel(QStringLiteral("无"), this);
    lbPartner->setObjectName(QStringLiteral("lbPartner"));
    top->addWidget(lbPartner);
    layout->addLayout(top);

    tvData = MakeGrid(this, layout, cdsData, "RowID", kind.lineColumns, true);
    // The quantity column is required, while the other three may be absent and are then null.
    colQty = tvData->Columns(kind.lineQtyColumn);
    colPrice = ColumnAt(tvData, kind.linePriceColumn);
    colAmount = ColumnAt(tvData, kind.lineAmountColumn);
    colFreeTxt = ColumnAt(tvData, kind.lineFreeTextColumn);
    if (!QXDllExport::SysDecimal.QuantitiesFormat.isEmpty())
        colQty->SetDisplayFormat(QXDllExport::SysDecimal.QuantitiesFormat);
    // The format is attached after every open and by the column's current field name, so a field
    // chosen with SetAmountColumn before loading gets it too.
    if (colPrice || colAmount) {
        // Prices and amounts in their row's currency format.
        cdsData->AfterOpen = [this](ClientDataSet& ds) {
            for (GridColumn* column : {colPrice, colAmount}) {
                if (!column)
                    continue;
                if (Field* f = ds.FindField(column->FieldName()))
                    f->OnGetText = RowFormatText;
            }
        };
    }

    auto* buttons = new QHBoxLayout;
    ckWH = new QCheckBox(QStringLiteral("仅显示当前仓库存货"), this);
    ckWH->setObjectName(QStringLiteral("ckWH"));
    ckWH->setChecked(true);
    buttons->addWidget(ckWH);
    ckMakeEnter = new QCheckBox(QStringLiteral("仅显示未清下线物料"), this);
    ckMakeEnter->setObjectName(QStringLiteral("ckMakeEnter"));
    ckMakeEnter->setVisible(false);
    buttons->addWidget(ckMakeEnter);
    rbImportRate = new QRadioButton(QStringLiteral(" 导入汇率"), this);
    rbImportRate->setObjectName(QStringLiteral("rbImportRate"));
    rbCurrentRate = new QRadioButton(QStringLiteral(" 使用当前汇率"), this);
    rbCurrentRate->setObjectName(QStringLiteral("rbCurrentRate"));
    rbImportRate->setChecked(true);
    // With the choice of rates the warehouse box is cleared as well as hidden, or it would filter
    // rows without the user seeing why. Without that choice rbImportRate stays checked, so
    // UseCurrentRate answers false.
    if (kind.rateChoice) {
        ckWH->setChecked(false);
        ckWH->setVisible(false);
        buttons->addWidget(rbImportRate);
        buttons->addWidget(rbCurrentRate);
    } else {
        rbImportRate->setVisible(false);
        rbCurrentRate->setVisible(false);
    }
    btnSelectAll = Button(this, buttons, QStringLiteral("全选"), "btnSelectAll");
    btnUnselectAll = Button(this, buttons, QStringLiteral("全清"), "btnUnselectAll");
    buttons->addStretch(1);
    btnOk = Button(this, buttons, kind.okCaption, "btnOk");
    btnCancel = Button(this, buttons, QStringLiteral("取消"), "btnCancel");
    connect(ckWH, &QCheckBox::clicked, this, [this] { ApplyWarehouseFilter(); });
    // This box reloads because its condition is part of the query, while the warehouse box only
    // filters the rows already fetched.
    connect(ckMakeEnter, &QCheckBox::clicked, this, [this] { Guarded([this] { Load(); }); });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { tvData->SelectAllRows(); });
    connect(btnUnselectAll, &QPushButton::clicked, this, [this] { tvData->ClearSelection(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { Choose(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    layout->addLayout(buttons);
    resize(860, 440);
}

// Call this before Load: the adjustments for open quantities run only when the field set here is
// OpenQty. The caption is kept so that SetupPartColumns can put it back.
void TSelRefItForm::SetQtyColumn(const QString& field, const QString& caption)
{
    colQty->SetFieldName(field);
    colQty->SetCaption(caption);
    m_qtyCaption = caption;
}

void TSelRefItForm::SetupPartColumns()
{
    // The base may set captions of its own, so the chosen quantity caption is applied after it.
    TDocFindForm::SetupPartColumns();
    if (!m_qtyCaption.isEmpty())
        colQty->SetCaption(m_qtyCaption);
}

QString TSelRefItForm::QtyField() const
{
    return colQty->FieldName();
}

void TSelRefItForm::SetAmountColumn(const QString& field)
{
    if (colAmount)
        colAmount->SetFieldName(field);
}

QString TSelRefItForm::AmountField() const
{
    return colAmount ? colAmount->FieldName() : QString();
}

void TSelRefItForm::OfferMadeFilter(bool offered)
{
    // The flag is tested along with the box in Load, so withdrawing the offer ends the condition
    // even if the hidden box is still checked.
    m_madeFilter = offered;
    ckMakeEnter->setVisible(offered);
}

void TSelRefItForm::ShowPrices(bool shown)
{
    for (GridColumn* column : {colPrice, colAmount}) {
        if (column)
            column->SetVisible(shown);
    }
    // The free text column takes the place of the prices: it shows only while they are hidden.
    if (colFreeTxt)
        colFreeTxt->SetVisible(!shown);
}

bool TSelRefItForm::UseCurrentRate() const
{
    return rbCurrentRate->isChecked();
}

// Lowers OpenQty by OpenOut in the fetched rows, so 10 open with 4 out shows 6. It does nothing
// unless OpenLessOut is set, the grid shows OpenQty and both fields exist.
void TSelRefItForm::LessOpenOut()
{
    if (!OpenLessOut || QtyField() != QLatin1String("OpenQty") || !cdsData->Active())
        return;
    Field* open = cdsData->FindField(QStringLiteral("OpenQty"));
    const Field* out = cdsData->FindField(QStringLiteral("OpenOut"));
    if (!open || !out)
        return;
    // The picker's own copy: nothing of this goes to the server.
    const bool readOnly = open->ReadOnly();
    // The field may be read-only as delivered, so the flag is lifted for the walk and its former
    // value restored at the end.
    open->SetReadOnly(false);
    cdsData->DisableControls();
    for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
        const platform::Decimal less = PartLineRules::Exact(out);
        if (less.IsZero())
            continue;
        cdsData->Edit();
        PartLineRules::Store(*open, PartLineRules::Exact(open) - less);
        cdsData->Post();
    }
    // Merging makes the adjusted values the data set's unchanged state, so no pending changes
    // remain from the walk.
    cdsData->MergeChangeLog();
    cdsData->First();
    cdsData->EnableControls();
    open->SetReadOnly(readOnly);
}

// Adds OpenPurQty to OpenQty and carries the amounts along. With OpenQty 10, OpenPurQty 5, Price
// 2, OpenSumFC 20 and ExchRate 7 the row becomes 15, 30 and OpenSum 210. It runs after LessOpenOut
// and works on the quantity that one left.
void TSelRefItForm::PlusOpenPurchase()
{
    if (!OpenPlusPurchase || QtyField() != QLatin1String("OpenQty") || !cdsData->Active())
        return;
    Field* open = cdsData->FindField(QStringLiteral("OpenQty"));
    const Field* purchase = cdsData->FindField(QStringLiteral("OpenPurQty"));
    if (!open || !purchase)
        return;
    Field* sumFC = cdsData->FindField(QStringLiteral("OpenSumFC"));
    Field* sum = cdsData->FindField(QStringLiteral("OpenSum"));
    const Field* price = cdsData->FindField(QStringLiteral("Price"));
    const Field* rate = cdsData->FindField(QStringLiteral("ExchRate"));
    // The picker's own copy: nothing of this goes to the server.
    std::vector<std::pair<Field*, bool>> writable;
    // Each field's own read-only flag is remembered, since they may differ; amount fields the rows
    // do not have are passed over.
    for (Field* f : {open, sumFC, sum})
        if (f) {
            writable.emplace_back(f, f->ReadOnly());
            f->SetReadOnly(false);
        }
    cdsData->DisableControls();
    for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
        const platform::Decimal more = PartLineRules::Exact(purchase);
        if (more.IsZero())
            continue;
        cdsData->Edit();
        PartLineRules::Store(*open, PartLineRules::Exact(open) + more);
        if (sumFC && price) {
            // Only the added quantity is priced here, so the rest of OpenSumFC stays as delivered.
            // OpenSum is then worked out anew from the whole amount, which rounds once and not per
            // part.
            const platform::Decimal fc = PartLineRules::Exact(sumFC) + more * PartLineRules::Exact(price);
            PartLineRules::Store(*sumFC, fc);
            if (sum && rate)
                PartLineRules::Store(*sum, (fc * PartLineRules::Exact(rate)).Round(QXDllExport::SysValues.CurDigit));
        }
        cdsData->Post();
    }
    cdsData->MergeChangeLog();
    cdsData->First();
    cdsData->EnableControls();
    for (const auto& [f, readOnly] : writable)
        f->SetReadOnly(readOnly);
}

// Lowers MakeEnter by DeliveryQty whichever quantity column is shown: 8 made and 3 delivered
// leaves 5, while 2 made and 3 delivered leaves 0.
void TSelRefItForm::LessDelivered()
{
    if (!MadeLessDelivered || !cdsData->Active())
        return;
    Field* made = cdsData->FindField(QStringLiteral("MakeEnter"));
    const Field* delivered = cdsData->FindField(QStringLiteral("DeliveryQty"));
    if (!made || !delivered)
        return;
    // The picker's own copy: nothing of this goes to the server.
    const bool readOnly = made->ReadOnly();
    made->SetReadOnly(false);
    cdsData->DisableControls();
    for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
        const platform::Decimal less = PartLineRules::Exact(delivered);
        // An empty MakeEnter stays empty, so a line with nothing reported is not shown as 0.
        if (less.IsZero() || made->IsNull())
            continue;
        platform::Decimal left = PartLineRules::Exact(made) - less;
        if (left.Sign() < 0)
            left = platform::Decimal();
        cdsData->Edit();
        PartLineRules::Store(*made, left);
        cdsData->Post();
    }
    cdsData->MergeChangeLog();
    cdsData->First();
    cdsData->EnableControls();
    made->SetReadOnly(readOnly);
}

void TSelRefItForm::ApplyWarehouseFilter()
{
    // A checked box without a FilterText filters nothing, so the full list stays visible.
    const bool on = ckWH->isChecked() && !FilterText.isEmpty();
    cdsData->SetFilter(FilterText);
    cdsData->SetFiltered(on);
    // Switching the filter on selects the rows that remain; switching it off does not select the
    // rows that reappear.
    if (ckWH->isChecked())
        tvData->SelectAllRows();
    // The hint appears when the open data set shows no row, also when only the filter hides them,
    // and is cleared otherwise.
    ShowNoDataHint(cdsData->Active() && cdsData->IsEmpty() ? QStringLiteral("[:D]") : QString());
    tvData->setFocus();
}

// Fetches the lines, adjusts their quantities, filters them and selects what is left. The order
// matters: the adjustments need the fetched rows, and the selection must come after the filter.
void TSelRefItForm::Load()
{
    // The filter is off while the rows are adjusted, so the walks also reach rows of other
    // warehouses. Their quantities are then right when the user later clears the box.
    cdsData->SetFiltered(false);
    // Either side may be empty on an order line (nothing reported, nothing
    // delivered yet).
    ExtraWhereText = m_madeFilter && ckMakeEnter->isChecked()
                         ? QStringLiteral("COALESCE(MakeEnter, 0) - COALESCE(DeliveryQty, 0) > 0")
                         : QString();
    LoadData(true);
    LessOpenOut();
    PlusOpenPurchase();
    LessDelivered();
    cdsData->SetFilter(FilterText);
    cdsData->SetFiltered(ckWH->isChecked() && !FilterText.isEmpty());
    // The lines start out selected, so a user who wants them all only has to press OK.
    tvData->SelectAllRows();
    tvData->setFocus();
}

QList<Variant> TSelRefItForm::SelectedRowIDs() const
{
    return tvData->SelectedValues(QStringLiteral("RowID"));
}

void TSelRefItForm::Choose()
{
    // The test is on the rows shown, not on the selection, so the dialog can be accepted with
    // nothing selected; the caller must expect an empty SelectedRowIDs.
    if (!cdsData->Active() || cdsData->IsEmpty())
        reject();
    else
        accept();
}

void TSelRefItForm::showEvent(QShowEvent* event)
{
    TDocFindForm::showEvent(event);
    // After the base's show, so that the selection of every row is made on
    // the rows the shown view holds.
    if (!event->spontaneous())
        Guarded([this] { Load(); });
}
