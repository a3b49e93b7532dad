// TPurReqokMForm: loading one requisition line, its quotations and past
// prices, taking them into the line, and sending the confirmed sourcing.

#include "modules/buyneeds/PurReqokMForm.h"

#include "client/QXListDataDM.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/dialogs/DialogParts.h"
#include "documents/entry/BillEntryForm.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/SelSupplierForm.h"
#include "modules/buyneeds/PurRequestDM.h"
#include "platform/core/Decimal.h"
#include "platform/core/ErrorText.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;
using platform::ui::GridColumn;

namespace {

// Shows one requisition line in a dialog and lets the buyer settle its supplier, price, date,
// office and buyer. Showing the form runs the load: the line is fetched by RowID, then its
// quotations, price history and buyers, which all depend on values in that line. Double-clicks,
// the supplier picker and typed text all write into the same bound data set, so the editors and
// the final check see one state. Confirming posts that data set, checks it, applies it in a server
// transaction and copies the result into the opener's list. The loading and read-only flags decide
// which of these steps may change the line.
constexpr int EditorHeight = 22;

// These are references to the EntryData functions, used as short names. Exact gives a Decimal, so
// price times quantity is not worked out in binary floating point.
const auto& Exact = EntryData::ExactOf;
const auto& Whole = EntryData::IntOf;

// Trimming makes a code of nothing but spaces count as empty, which the checks in Confirm and the
// office test in OfficeChanged rely on.
QString Text(const ClientDataSet& ds, const char* name)
{
    return EntryData::TextOf(ds, name).trimmed();
}

bool HasRow(const ClientDataSet& ds)
{
    return EntryData::HasRow(ds);
}

// Passes the field's variant value rather than its display text, so no formatting gets into the
// stored value. The two names are separate because the history list calls the supplier name
// DocSuppName.
void Copy(ClientDataSet& to, const char* toField, const ClientDataSet& from, const char* fromField)
{
    to.FieldByName(QLatin1String(toField)).SetValue(from.FieldByName(QLatin1String(fromField)).Value());
}

// One grid column. An entry with only three values is shown, because visible defaults to true; a
// fourth value of false creates the column hidden.
struct Column {
    const char* field;
    const char* caption;
    int width;
    bool visible = true;
};

// Builds a read-only, row-select grid that takes the page's spare height, and returns the view
// because double-clicks are connected to it. The view's object name comes from the grid's by
// replacing the first three letters: "grdSource" becomes "tvSource", so the name passed in needs a
// three-letter prefix.
platform::ui::GridView* ListGrid(QWidget* page, QVBoxLayout* layout, const char* name, ClientDataSet* data,
                                 const char* key, std::initializer_list<Column> columns)
{
    auto* grid = new platform::ui::Grid(page);
    grid->setObjectName(QLatin1String(name));
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("tv") + QLatin1String(name).mid(3));
    view->SetDataSet(data);
    view->SetKeyFieldNames(QLatin1String(key));
    view->SetEditing(false);
    view->SetRowSelect(true);
    for (const Column& c : columns) {
        GridColumn* column = view->CreateColumn(QLatin1String(c.field));
        column->SetCaption(QString::fromUtf8(c.caption));
        column->SetWidth(c.width);
        column->SetVisible(c.visible);
    }
    layout->addWidget(grid, 1);
    return view;
}

} // namespace

TPurReqokMForm::TPurReqokMForm(QWidget* parent) : TEditDialogForm(parent)
{
    setObjectName(QStringLiteral("PurReqokMForm"));
    setWindowTitle(QStringLiteral("采购需求货源确认"));
    resize(760, 520);
    // The table holds addresses of the member pointers, so the loop can fill in the members
    // themselves. It has to run before the editors are built, since they bind to cdsData. Nothing
    // is opened here; that waits until the dialog is shown and RowID is known.
    const struct {
        ClientDataSet** ds;
        const char* name;
        const char* provider;
    } sets[] = {{&cdsData, "cdsData", "QX_PURDocRequisitionList"},
                {&cdsSource, "cdsSource", "QX_BMListPurSource"},
                {&cdsHPrice, "cdsHPrice", "QX_PURHistoryPrice"},
                {&cdsBuyer, "cdsBuyer", "QX_BMListBuyer"},
                {&cdsPublic, "cdsPublic", "QX_BMListSupplier"}};
    for (const auto& s : sets) {
        *s.ds = CreateClientDataSet(QLatin1String(s.name));
        (*s.ds)->SetRemoteServer(QXDllExport::ShellConnection);
        (*s.ds)->SetProviderName(QLatin1String(s.provider));
    }

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral(" 采购需求货源确认"), this);
    title->setObjectName(QStringLiteral("lbTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);

    auto* editors = new QGridLayout;
    editors->setHorizontalSpacing(6);
    editors->setVerticalSpacing(3);
    int row = 0;
    int col = 0;
    // Lays out two captioned editors per grid row. The caption goes to column col * 2 and the
    // editor to the one after it, so the third call lands in row 1, columns 0 and 1. With a second
    // widget the two share the editor cell at a 1 to 2 stretch.
    const auto place = [&](const QString& caption, QWidget* editor, QWidget* beside = nullptr) {
        auto* label = new QLabel(caption, this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        editors->addWidget(label, row, col * 2);
        if (beside) {
            auto* pair = new QHBoxLayout;
            pair->addWidget(editor, 1);
            pair->addWidget(beside, 2);
            editors->addLayout(pair, row, col * 2 + 1);
        } else {
            editors->addWidget(editor, row, col * 2 + 1);
        }
        if (++col == 2) {
            col = 0;
            ++row;
        }
    };
    // Creates a text editor bound to a field of the line. Those made read-only here stay so for
    // good, because SetReadOnly switches only the four editors the buyer may change.
    const auto text = [this](const char* name, const char* field, bool readOnly) {
        auto* edit = new platform::ui::TextEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setFixedHeight(EditorHeight);
        edit->SetDataBinding(cdsData, QLatin1String(field));
        if (readOnly) {
            edit->SetReadOnly(true);
            QXFrame::SetTag(edit, 1);
        }
        return edit;
    };
    place(QStringLiteral("采购申请号"), text("edDocNum", "DocNum", true));
    // The plant by its name from the shell's plant list (bound on show).
    edFTCode = new platform::ui::LookupComboBox(this);
    edFTCode->setObjectName(QStringLiteral("edFTCode"));
    edFTCode->setFixedHeight(EditorHeight);
    edFTCode->SetDataBinding(cdsData, QStringLiteral("FTCode"));
    edFTCode->SetShowListHeader(false);
    edFTCode->SetReadOnly(true);
    QXFrame::SetTag(edFTCode, 1);
    place(QStringLiteral("需求场所"), edFTCode);
    place(QStringLiteral("存货编码"), text("edPartCode", "PartCode", true));
    place(QStringLiteral("存货描述"), text("edItDesc", "ItDesc", true));
    place(QStringLiteral("请购数量"), text("edQty", "Qty", true), text("edUMName", "UMName", true));
    place(QStringLiteral("需求日期"), text("edDemDate", "DemDate", true));
    place(QStringLiteral("用途"), text("edUseDesc", "UseDesc", true));
    place(QStringLiteral("建议单价"), text("edPrice", "Price", true));
    // The supplier can be set in two ways: typed text goes through the field's OnSetText hook to
    // SuppCodeEntered, and the ellipsis button opens PickSupplier. The name beside it is read-only
    // and follows the code.
    edSuppCode = text("edSuppCode", "SuppCode", false);
    edSuppCode->AddButton(platform::ui::EditButtonKind::Ellipsis);
    edSuppName = text("edSuppName", "SuppName", true);
    place(QStringLiteral("供应商"), edSuppCode, edSuppName);
    edPurPrice = new platform::ui::CurrencyEdit(this);
    edPurPrice->setObjectName(QStringLiteral("edPurPrice"));
    edPurPrice->setFixedHeight(EditorHeight);
    edPurPrice->SetDataBinding(cdsData, QStringLiteral("PurPrice"));
    place(QStringLiteral("确认单价"), edPurPrice);
    edPurDate = new platform::ui::DateEdit(this);
    edPurDate->setObjectName(QStringLiteral("edPurDate"));
    edPurDate->setFixedHeight(EditorHeight);
    edPurDate->SetDataBinding(cdsData, QStringLiteral("PurDate"));
    // The date is not typed in. Within this dialog SourceChosen is what writes it; otherwise it
    // keeps the value loaded with the line.
    edPurDate->SetReadOnly(true);
    QXFrame::SetTag(edPurDate, 1);
    place(QStringLiteral("建购日期"), edPurDate);
    edPOCode = new platform::ui::LookupComboBox(this);
    edPOCode->setObjectName(QStringLiteral("edPOCode"));
    edPOCode->setFixedHeight(EditorHeight);
    edPOCode->SetDataBinding(cdsData, QStringLiteral("POCode"));
    edPOCode->SetShowListHeader(false);
    place(QStringLiteral("采购部门"), edPOCode);
    edBuyer = new platform::ui::LookupComboBox(this);
    edBuyer->setObjectName(QStringLiteral("edBuyer"));
    edBuyer->setFixedHeight(EditorHeight);
    edBuyer->SetDataBinding(cdsData, QStringLiteral("BuyerID"));
    edBuyer->SetShowListHeader(false);
    // The buyer list is bound once, here, because its data set belongs to the dialog;
    // OfficeChanged reopens that set for each office. The plant and office lists come from the
    // shell and are bound on each showing.
    TBillEntryForm::BindList(edBuyer, cdsBuyer, "BuyerID", "BuyerName");
    place(QStringLiteral("采购员"), edBuyer);
    layout->addLayout(editors);

    pcPages = new QTabWidget(this);
    pcPages->setObjectName(QStringLiteral("pcPages"));
    auto* sourcePage = new QWidget(pcPages);
    auto* sourceLayout = new QVBoxLayout(sourcePage);
    auto* sourceBar = new QHBoxLayout;
    sourceBar->addWidget(new QLabel(QStringLiteral("存货的最近采购询价记录:"), sourcePage));
    sourceBar->addStretch(1);
    cbShowAll = new QCheckBox(QStringLiteral("显示失效供应商报价"), sourcePage);
    cbShowAll->setObjectName(QStringLiteral("cbShowAll"));
    sourceBar->addWidget(cbShowAll);
    sourceLayout->addLayout(sourceBar);
    // VarLead is hidden, yet SourceChosen needs it for the purchase date. It reads the data set
    // and not the grid, so hiding a column does not affect the calculation.
    tvSource = ListGrid(sourcePage, sourceLayout, "grdSource", cdsSource, "SourceID",
                        {{"SuppCode", "供应商", 90},
                         {"SuppName", "供应商描述", 150},
                         {"UMName", "计量单位", 60},
                         {"Qty", "数量", 70},
                         {"Price", "单价", 80},
                         {"ValidFrom", "生效日期", 85},
                         {"ValidTo", "失效日期", 85},
                         {"FixLead", "交货期", 60},
                         {"VarLead", "变动提前期", 60, false},
                         {"Source", "确认", 40, false}});
    pcPages->addTab(sourcePage, QStringLiteral("货源清单"));
    auto* historyPage = new QWidget(pcPages);
    auto* historyLayout = new QVBoxLayout(historyPage);
    historyLayout->addWidget(new QLabel(QStringLiteral("存货的最近采购订单价格列表:"), historyPage));
    tvHPrice = ListGrid(historyPage, historyLayout, "grdHPrice", cdsHPrice, "RowID",
                        {{"SuppCode", "供应商", 90},
                         {"DocSuppName", "供应商名称", 150},
                         {"DocDate", "采购日期", 85},
                         {"UMName", "计量单位", 60},
                         {"Qty", "数量", 70},
                         {"Price", "单价", 80},
                         {"TaxPrice", "含税单价", 80},
                         {"CreditLevel", "信用等级", 70},
                         {"RowID", "RowID", 60, false},
                         {"FreeTxt", "自由文本", 60, false},
                         {"ItCur", "币种", 40, false},
                         {"FormatStr", "格式", 40, false},
                         {"DeciDigit", "小数位", 40, false},
                         {"PurPricLimit", "限价", 60, false}});
    pcPages->addTab(historyPage, QStringLiteral("历史价格"));
    layout->addWidget(pcPages, 1);
    // Set as an AfterOpen handler so that the price formatting is attached on each reopening. A
    // price field the provider does not deliver is skipped.
    cdsHPrice->AfterOpen = [](ClientDataSet& ds) {
        for (const char* name : {"Price", "TaxPrice"})
            if (Field* f = ds.FindField(QLatin1String(name)))
                f->OnGetText = DialogParts::RowFormatText;
    };

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnOk = DialogParts::BottomButton(this, bottom, QStringLiteral("确认"), QStringLiteral("btnOk"), true);
    btnCancel = DialogParts::BottomButton(this, bottom, QStringLiteral("取消"), QStringLiteral("btnCancel"), false);
    layout->addLayout(bottom);

    // Turns a member function into a slot that runs through DialogParts::Guarded. The steps can
    // throw, as Confirm does for a missing value, and Qt does not support exceptions leaving a
    // slot.
    const auto guarded = [this](void (TPurReqokMForm::*step)()) { return DialogParts::Guarded(this, [this, step] { (this->*step)(); }); };
    connect(btnOk, &QPushButton::clicked, this, guarded(&TPurReqokMForm::Confirm));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Uses clicked rather than toggled, so only a user's click reloads the quotations, not a
    // change of the box made in code.
    connect(cbShowAll, &QCheckBox::clicked, this, guarded(&TPurReqokMForm::LoadSources));
    connect(tvSource, &QAbstractItemView::doubleClicked, this, guarded(&TPurReqokMForm::SourceChosen));
    connect(tvHPrice, &QAbstractItemView::doubleClicked, this, guarded(&TPurReqokMForm::HistoryChosen));
    connect(edSuppCode, &platform::ui::CustomEdit::ButtonClick, this, guarded(&TPurReqokMForm::PickSupplier));
    connect(edPOCode, &platform::ui::LookupComboBox::EditValueChanged, this, guarded(&TPurReqokMForm::OfficeChanged));
    // Installed before the first Open in LoadLine, so the hooks are there whenever a line is on
    // screen. Typed supplier codes and prices arrive trimmed at their handlers, which also set the
    // dependent fields: supplier ID and name, or the line total.
    cdsData->AfterOpen = [this](ClientDataSet& ds) {
        if (Field* f = ds.FindField(QStringLiteral("SuppCode")))
            f->OnSetText = [this](Field&, const QString& t) { SuppCodeEntered(t.trimmed()); };
        if (Field* f = ds.FindField(QStringLiteral("PurPrice")))
            f->OnSetText = [this](Field&, const QString& t) { PurPriceEntered(t.trimmed()); };
    };
}

TPurReqokMForm::~TPurReqokMForm()
{
    // The picker exists only once the supplier button has been used; deleting null does nothing.
    // Deleting a QObject also takes it out of its parent's child list, so the base destructor
    // cannot free it a second time.
    delete m_supplierPicker;
}

// Switches the four editors the buyer may change; the others are read-only from the constructor.
// The flag is kept as well, because double-clicks, the supplier button and Confirm bypass these
// editors and test it themselves.
void TPurReqokMForm::SetReadOnly(bool on)
{
    m_readOnly = on;
    SetEditMode(on ? emBrowse : emInsert);
    for (QWidget* editor : std::initializer_list<QWidget*>{edSuppCode, edPurPrice, edPOCode, edBuyer})
        if (auto* edit = qobject_cast<platform::ui::CustomEdit*>(editor))
            edit->SetReadOnly(on);
}

// Gives 0 when no line is loaded. LoadSources then queries for part 0, and HistoryChosen takes 0
// as having nothing to write to.
int TPurReqokMForm::PartID() const
{
    return HasRow(*cdsData) ? Whole(*cdsData, "PartID") : 0;
}

// Starts an edit only from the browse state, so a step that follows another unposted change
// continues the same edit.
void TPurReqokMForm::EnsureEdit()
{
    if (cdsData->State() == platform::dsBrowse)
        cdsData->Edit();
}

// ------------------------------------------------------------------ loading

void TPurReqokMForm::showEvent(QShowEvent* event)
{
    TEditDialogForm::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Reloading then would throw away what the buyer has entered so far.
    if (event->spontaneous())
        return;
    // An exception must not leave a Qt event handler, so a failed load is reported here and the
    // dialog stays up.
    try {
        LoadLine();
    } catch (...) {
        platform::ui::ReportCurrentException(this);
    }
}

void TPurReqokMForm::LoadLine()
{
    // Set before the lists are bound and the line is opened, because these can change the office
    // editor's value and so call OfficeChanged. While the flag is on, that method leaves the
    // stored buyer alone. The rollback object restores the flag even when a query throws.
    const QScopedValueRollback<bool> loading(m_loading, true);
    pcPages->setCurrentIndex(0);
    if (ClientDataSet* plants = TBillEntryForm::ShellList(QStringLiteral("Plant")))
        TBillEntryForm::BindList(edFTCode, plants, "FTCode", "FTName");
    if (ClientDataSet* offices = TBillEntryForm::ShellList(QStringLiteral("POCode")))
        TBillEntryForm::BindList(edPOCode, offices, "POCode", "POName");
    cdsData->Close();
    cdsData->SetCommandText(QStringLiteral("WHERE RowID = ") + EntryData::Quoted(RowID));
    cdsData->Open();
    // Must follow the opening of the line, since the filter takes its part number from there.
    LoadSources();
    cdsHPrice->Close();
    // With a line, at most 100 past prices in status AC or CL are read, newest first. Without one,
    // the condition -1 = 1 is never true, so the set opens empty but still has its columns.
    cdsHPrice->SetCommandText(
        (HasRow(*cdsData) ? QStringLiteral("TOP 100 WHERE PartID = %1 AND (DocStatus = 'AC' OR DocStatus = 'CL') ").arg(PartID())
                          : QStringLiteral("WHERE -1 = 1 ")) +
        QStringLiteral(" ORDER BY DocDate Desc"));
    cdsHPrice->Open();
    // Called directly so that the buyer list matches the loaded office even if the editor
    // signalled no change.
    OfficeChanged();
    edSuppCode->setFocus();
}

// Reloads the quotations of the current part, oldest inquiry first. For part 17 with the box
// unticked the command is "WHERE PartID = 17 AND Source = 1 ORDER BY AskDate"; ticking it drops
// the Source condition. The leading space of each piece keeps the words apart.
void TPurReqokMForm::LoadSources()
{
    cdsSource->Close();
    cdsSource->SetCommandText(QStringLiteral("WHERE PartID = %1").arg(PartID()) +
                              (cbShowAll->isChecked() ? QString() : QStringLiteral(" AND Source = 1")) +
                              QStringLiteral(" ORDER BY AskDate"));
    cdsSource->Open();
}

void TPurReqokMForm::OfficeChanged()
{
    const QString office = HasRow(*cdsData) ? Text(*cdsData, "POCode") : QString();
    // Closed before the office is tested, so an empty office leaves no buyers of the previous one
    // to choose from.
    cdsBuyer->Close();
    if (!office.isEmpty()) {
        cdsBuyer->SetCommandText(QStringLiteral("WHERE POCode = ") + EntryData::Quoted(office) +
                                 QStringLiteral(" ORDER BY BuyerCode"));
        cdsBuyer->Open();
    }
    // The return comes after the buyers are reopened: during loading the list is still needed to
    // show the stored buyer's name, but the line itself must not change.
    if (m_loading || !HasRow(*cdsData))
        return;
    EnsureEdit();
    Field& buyer = cdsData->FieldByName(QStringLiteral("BuyerID"));
    if (office.isEmpty())
        buyer.Clear();
    else if (HasRow(*cdsBuyer)) {
        // The list is sorted by BuyerCode, so the default is the buyer with the lowest code in the
        // office.
        cdsBuyer->First();
        buyer.SetValue(cdsBuyer->FieldByName(QStringLiteral("BuyerID")).Value());
    }
}

// ------------------------------------------------------------------ choices

void TPurReqokMForm::SourceChosen()
{
    // Takes the selected quotation into the line: price, total, supplier and, where possible,
    // purchase date. The edit is left unposted, so the buyer can go on changing the line; Confirm
    // posts it.
    if (m_readOnly || !HasRow(*cdsSource) || !HasRow(*cdsData))
        return;
    ClientDataSet& line = *cdsData;
    EnsureEdit();
    const Decimal price = Exact(*cdsSource, "Price");
    // Price and total are always written together. With a quantity of 12.5, a price of 3.333 and a
    // CurDigit of 2, the product 41.6625 is stored as 41.66.
    line.FieldByName(QStringLiteral("PurPrice")).SetValue(price.ToVariant());
    line.FieldByName(QStringLiteral("PurItTotal"))
        .SetValue((Exact(line, "Qty") * price).Round(QXDllExport::SysValues.CurDigit).ToVariant());
    for (const char* name : {"SupplierID", "SuppCode", "SuppName"})
        Copy(line, name, *cdsSource, name);
    // The purchase date is worked out from the demand date, the quotation's fixed and variable
    // lead times and the line's quantity. Without a demand date there is nothing to count from,
    // and the line's present date stays.
    const Field& dem = line.FieldByName(QStringLiteral("DemDate"));
    if (!dem.IsNull())
        line.FieldByName(QStringLiteral("PurDate"))
            .SetValue(Variant(platform::DateTime::FromDate(TPurRequestDM::LeadTimeDate(
                dem.AsDateTime().Date(), Whole(*cdsSource, "FixLead"), Whole(*cdsSource, "VarLead"), Exact(line, "Qty")))));
}

// Takes a past purchase into the line. Unlike SourceChosen it leaves the purchase date alone and
// posts at once.
void TPurReqokMForm::HistoryChosen()
{
    if (m_readOnly || !HasRow(*cdsHPrice) || PartID() == 0)
        return;
    ClientDataSet& line = *cdsData;
    EnsureEdit();
    // The price comes from LocalPrice, worked out from the whole history row, and is not simply
    // the Price shown in the grid. The total must use this same value.
    const Decimal local = TPurRequestDM::LocalPrice(*cdsHPrice);
    line.FieldByName(QStringLiteral("PurPrice")).SetValue(local.ToVariant());
    line.FieldByName(QStringLiteral("PurItTotal"))
        .SetValue((local * Exact(line, "Qty")).Round(QXDllExport::SysValues.CurDigit).ToVariant());
    Copy(line, "SupplierID", *cdsHPrice, "SupplierID");
    Copy(line, "SuppCode", *cdsHPrice, "SuppCode");
    Copy(line, "SuppName", *cdsHPrice, "DocSuppName");
    line.Post();
}

void TPurReqokMForm::PickSupplier()
{
    if (m_readOnly || !HasRow(*cdsData))
        return;
    // Created on first use and kept, so later clicks reuse the same picker. The destructor frees
    // it.
    if (!m_supplierPicker)
        m_supplierPicker = TQXCustomForm::Create<TSelSupplierForm>(this);
    // Accepting is not enough: the picker's list may be empty, and then there is no row to copy
    // from.
    if (m_supplierPicker->exec() != QDialog::Accepted || !HasRow(*m_supplierPicker->cdsData))
        return;
    EnsureEdit();
    for (const char* name : {"SupplierID", "SuppCode", "SuppName"})
        Copy(*cdsData, name, *m_supplierPicker->cdsData, name);
}

void TPurReqokMForm::SuppCodeEntered(const QString& text)
{
    ClientDataSet& line = *cdsData;
    EnsureEdit();
    // Clears ID, code and name together, so that no ID of the old supplier stays behind an empty
    // code.
    if (text.isEmpty()) {
        for (const char* name : {"SupplierID", "SuppCode", "SuppName"})
            line.FieldByName(QLatin1String(name)).Clear();
        line.Post();
        return;
    }
    // The typed text is matched as a prefix and one row is taken. Typing "A1" searches for codes
    // like 'A1%', and the full code found replaces what was typed.
    cdsPublic->Close();
    cdsPublic->SetCommandText(QStringLiteral("Top 1 WHERE SuppCode Like ") + EntryData::Quoted(text + QLatin1Char('%')));
    cdsPublic->Open();
    // Thrown before any supplier field is written, so the line keeps its previous supplier when
    // the code is refused.
    if (!HasRow(*cdsPublic))
        throw platform::Error(QStringLiteral("输入供应商代码错误。"));
    for (const char* name : {"SupplierID", "SuppCode", "SuppName"})
        Copy(line, name, *cdsPublic, name);
    line.Post();
}

// Keeps the total in step with a typed price: 2.50 at a quantity of 4 gives 10, and an empty text
// clears both fields. An empty price is stored as null, not zero, which is what Confirm tests for.
void TPurReqokMForm::PurPriceEntered(const QString& text)
{
    ClientDataSet& line = *cdsData;
    EnsureEdit();
    if (text.isEmpty()) {
        line.FieldByName(QStringLiteral("PurPrice")).Clear();
        line.FieldByName(QStringLiteral("PurItTotal")).Clear();
        return;
    }
    const Decimal price = Decimal::FromVariant(Variant(text));
    line.FieldByName(QStringLiteral("PurPrice")).SetValue(price.ToVariant());
    line.FieldByName(QStringLiteral("PurItTotal"))
        .SetValue((Exact(line, "Qty") * price).Round(QXDllExport::SysValues.CurDigit).ToVariant());
}

// ------------------------------------------------------------------ confirm

void TPurReqokMForm::Fail(QWidget* editor, const QString& text)
{
    editor->setFocus();
    throw platform::Error(text);
}

void TPurReqokMForm::Confirm()
{
    if (m_readOnly || !HasRow(*cdsData)) {
        reject();
        return;
    }
    ClientDataSet& line = *cdsData;
    // An open edit has to be posted before the checks and the sending, since only posted changes
    // are in the change log that is applied.
    if (line.State() != platform::dsBrowse)
        line.Post();
    if (Text(line, "SuppCode").isEmpty())
        Fail(edSuppCode, QStringLiteral("必须选择") + EntryData::ItemWord() + QStringLiteral("供应商。"));
    if (line.FieldByName(QStringLiteral("PurDate")).IsNull())
        Fail(edPurDate, QStringLiteral("必须输入建购日期。"));
    // Tests for null only, so a confirmed price of zero counts as entered.
    if (line.FieldByName(QStringLiteral("PurPrice")).IsNull())
        Fail(edPurPrice, QStringLiteral("必须输入确认单价。"));
    if (Text(line, "POCode").isEmpty())
        Fail(edPOCode, QStringLiteral("必须选择采购部门。"));
    if (line.FieldByName(QStringLiteral("BuyerID")).IsNull())
        Fail(edBuyer, QStringLiteral("必须选择采购员。"));
    // The checks stand outside this block on purpose: their own texts must reach the buyer and not
    // be replaced by the general message below.
    try {
        QXDllExport::ServerTransaction transaction;
        QXDllExport::ApplyUpdatesChecked(line, false);
        transaction.Commit();
        // Reached only after the commit. If applying fails, the change log keeps the pending
        // change, so the buyer can correct the line and confirm again.
        line.MergeChangeLog();
        CopyIntoList();
    } catch (const std::exception& e) {
        QXUtils::ShowWarningInfo(QXDllExport::SysValues.DesignModule ? platform::MessageOf(e)
                                                                     : QStringLiteral("数据已被使用，或其他用户已修改数据。"));
        // The failure has already been shown, so it is not thrown on; returning before accept
        // keeps the dialog open with its values.
        return;
    }
    accept();
}

void TPurReqokMForm::CopyIntoList()
{
    // Without a list, or when the line is no longer in it, there is nothing to refresh and the
    // save still stands. Locate also moves the list's current row to this line.
    if (!ListData || !HasRow(*ListData) || !ListData->Locate(QStringLiteral("RowID"), Variant(RowID)))
        return;
    ListData->Edit();
    // Matches by field name from the list's side, so columns this dialog does not load, and
    // read-only ones, keep their values.
    for (int i = 0; i < ListData->FieldCount(); ++i) {
        Field& to = ListData->Fields(i);
        const Field* from = cdsData->FindField(to.FieldName());
        if (from && !to.ReadOnly())
            to.SetValue(from->Value());
    }
    // The list shows the buyer by name while the line is edited through BuyerID, so the name is
    // taken from the editor's displayed text. This follows the loop so that it has the last word
    // over a copied Buyer field.
    if (Field* buyer = ListData->FindField(QStringLiteral("Buyer")))
        buyer->SetAsString(edBuyer->DisplayText());
    ListData->Post();
    // These values are already on the server. Merging the log stops the list from treating the
    // copied row as a change still to be sent.
    ListData->MergeChangeLog();
}
