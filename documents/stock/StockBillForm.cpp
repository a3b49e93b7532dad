// TStockBillForm: the toolbar, header panels, shared header editors, line
// and summary grids, cell handlers, numbering and line focus of the stock
// issue entry forms.

#include "documents/stock/StockBillForm.h"

#include "client/QXListDataDM.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "documents/entry/EntryModule.h"
#include "documents/stock/InvEntryDM.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using platform::ui::CheckBox;
using platform::ui::GridColumn;
using platform::ui::LookupComboBox;

TStockBillForm::TStockBillForm(QWidget* parent) : TBillEntryForm(parent) {}

TStockBillForm::~TStockBillForm()
{
    if (HasModule())
        ReleaseLineCells(DataModule()->cdsItem);
}

TInvEntryDM& TStockBillForm::StockDM() const
{
    return static_cast<TInvEntryDM&>(*DataModule());
}

// ------------------------------------------------------------------ small parts

QString TStockBillForm::Trimmed(const ClientDataSet& ds, const char* field)
{
    const Field* f = ds.FindField(QLatin1String(field));
    return f && EntryData::HasRow(ds) ? f->AsString().trimmed() : QString();
}

void TStockBillForm::FinishSetup(bool withPrices, QWidget* firstControl)
{
    HookLineFields(withPrices);
    SetLineDisplayMode(1);
    UpdateNumbering();
    SetFirstControl(firstControl);
}

void TStockBillForm::BuildHeaderPanels(QVBoxLayout* layout, QGridLayout*& left, QGridLayout*& right)
{
    plHeader = new QWidget(this);
    plHeader->setObjectName(QStringLiteral("plHeader"));
    auto* row = new QHBoxLayout(plHeader);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    plLeft = new QWidget(plHeader);
    plLeft->setObjectName(QStringLiteral("plLeft"));
    plLeft->setFixedWidth(HeaderColumnWidth);
    plSpacer = new QWidget(plHeader);
    plSpacer->setObjectName(QStringLiteral("plSpacer"));
    plSpacer->setFixedWidth(0);
    plRight = new QWidget(plHeader);
    plRight->setObjectName(QStringLiteral("plRight"));
    plRight->setFixedWidth(HeaderColumnWidth);
    row->addWidget(plLeft);
    row->addWidget(plSpacer);
    row->addWidget(plRight);
    row->addStretch(1);
    const auto grid = [](QWidget* panel) {
        auto* g = new QGridLayout(panel);
        g->setContentsMargins(0, 0, 0, 0);
        g->setHorizontalSpacing(6);
        g->setVerticalSpacing(3);
        g->setColumnMinimumWidth(0, 76);
        g->setColumnStretch(1, 1);
        return g;
    };
    left = grid(plLeft);
    right = grid(plRight);
    layout->addWidget(plHeader);
}

void TStockBillForm::MakeCommonEditors()
{
    ClientDataSet& e = DataModule()->cdsEntry;
    edFTCode = HeaderLookup(plLeft, "edFTCode", "FTCode");
    edWH = HeaderLookup(plLeft, "edWH", "WHCode");
    edCustos = HeaderLookup(plLeft, "edCustos", "CustosID");
    edDocDate = HeaderDateEdit(plRight);
    edNumCa = HeaderLookup(plRight, "edNumCa", "NumCa");
    edDocNum = HeaderText(plRight, "edDocNum", "DocNum");
    cbHandWrtten = new CheckBox(QStringLiteral("手工编号"), plRight);
    cbHandWrtten->setObjectName(QStringLiteral("cbHandWrtten"));
    cbHandWrtten->SetDataBinding(&e, QStringLiteral("HandWrtten"));
    edItShowOnly = new LookupComboBox(plRight);
    edItShowOnly->setObjectName(QStringLiteral("edItShowOnly"));
    edItShowOnly->setFixedHeight(EditorHeight);
    edItShowOnly->SetShowListHeader(false);
    QXFrame::SetTag(edItShowOnly, 1);   // a display choice, also on approved bills
    lbNumCa = HeaderLabel(plRight, QStringLiteral("序列"), "lbNumCa");

    connect(edFTCode, &LookupComboBox::EditValueChanged, this,
            [this] { StockDM().PlantChanged(StockDM().cdsEntry.FieldByName(QStringLiteral("FTCode")).AsString()); });
    connect(edWH, &LookupComboBox::EditValueChanged, this,
            [this] { StockDM().WarehouseChanged(StockDM().cdsEntry.FieldByName(QStringLiteral("WHCode")).AsString()); });
    connect(edNumCa, &LookupComboBox::EditValueChanged, this, [this] {
        const Field& numCa = StockDM().cdsEntry.FieldByName(QStringLiteral("NumCa"));
        if (!numCa.IsNull())
            StockDM().NumCaChanged(numCa.AsInteger());
    });
    connect(edDocDate, &platform::ui::DateEdit::EditValueChanged, this, [this] {
        const Field& docDate = StockDM().cdsEntry.FieldByName(QStringLiteral("DocDate"));
        if (!docDate.IsNull())
            StockDM().DocDateChanged(docDate.AsDateTime());
    });
    connect(cbHandWrtten, &CheckBox::EditValueChanged, this, [this] { HandNumberClicked(); });
    connect(edItShowOnly, &LookupComboBox::EditValueChanged, this, [this] {
        const Variant mode = edItShowOnly->EditValue();
        if (!mode.IsEmpty())
            SetLineDisplayMode(mode.ToInt());
    });
}

QHBoxLayout* TStockBillForm::NumberRow()
{
    auto* numberRow = new QHBoxLayout;
    numberRow->setSpacing(6);
    numberRow->addWidget(edDocNum, 1);
    numberRow->addWidget(cbHandWrtten);
    return numberRow;
}

int TStockBillForm::AddHeaderRows(QWidget* panel, QGridLayout* grid, std::initializer_list<HeaderRow> rows, int first)
{
    int at = first;
    for (const HeaderRow& row : rows) {
        grid->addWidget(row.label ? row.label : HeaderLabel(panel, QString::fromUtf16(row.caption), row.name), at, 0);
        if (row.layout)
            grid->addLayout(row.layout, at, 1);
        else
            grid->addWidget(row.editor, at, 1);
        ++at;
    }
    return at;
}

void TStockBillForm::BuildRightColumn(QGridLayout* right, const char16_t* dateCaption, std::initializer_list<HeaderRow> extra,
                                      platform::ui::TextEdit*& memo, TQXSpeedButton*& voucher,
                                      platform::ui::TextEdit*& remark)
{
    remark = HeaderText(plRight, "edRemark", "Remark");
    QHBoxLayout* memoRow = MemoRow(plRight, memo, voucher);
    int at = AddHeaderRows(plRight, right,
                           {{dateCaption, "lbDocDate", edDocDate},
                            {nullptr, nullptr, edNumCa, nullptr, lbNumCa},
                            {u"编号", "lbDocNum", nullptr, NumberRow()},
                            {u"内容列显示为", "lbItShowOnly", edItShowOnly}});
    at = AddHeaderRows(plRight, right, extra, at);
    AddHeaderRows(plRight, right, {{u"记帐摘要", "lbJrnlMemo", nullptr, memoRow}, {u"备注", "lbRemark", remark}}, at);
}

void TStockBillForm::ChainTabOrder(std::initializer_list<QWidget*> widgets)
{
    QWidget* before = nullptr;
    for (QWidget* w : widgets) {
        if (before)
            QWidget::setTabOrder(before, w);
        before = w;
    }
}

void TStockBillForm::FollowDepartment(LookupComboBox* dept)
{
    connect(dept, &LookupComboBox::EditValueChanged, this, [this, dept] {
        const Field& id = StockDM().cdsEntry.FieldByName(QStringLiteral("DeptID"));
        StockDM().DeptChanged(id.IsNull() || dept->DisplayText().isEmpty() ? -1 : id.AsInteger());
    });
}

void TStockBillForm::ListForWarehouseCodes()
{
    const ClientDataSet& e = StockDM().cdsEntry;
    if (Trimmed(e, "WHCode").isEmpty()) {
        edWH->setFocus();
        QXUtils::ShowInformation(QStringLiteral("需要选择仓库！"));
        return;
    }
    StockDM().FindWithText(QStringLiteral("FTCode = %1 AND WHCode = %2")
                               .arg(EntryData::Quoted(Trimmed(e, "FTCode")), EntryData::Quoted(Trimmed(e, "WHCode"))));
}

bool TStockBillForm::HiddenColumn(const QString& field) const
{
    return field == QLatin1String("DocIt");
}

bool TStockBillForm::ButtonColumn(const QString& field) const
{
    return field == QLatin1String("PartCode") || field == QLatin1String("UMName") ||
           field == QLatin1String("PackUMName") || field.startsWith(u"DefProp");
}

void TStockBillForm::LineButtonClicked(const QString& field)
{
    TInvEntryDM& dm = StockDM();
    if (field == QLatin1String("PartCode")) {
        QString code;
        dm.PickItems(Trimmed(dm.cdsEntry, "FTCode"), Trimmed(dm.cdsEntry, "WHCode"), code);
    } else if (field == QLatin1String("UMName")) {
        dm.ChangeLineUnit();
    } else if (field == QLatin1String("PackUMName")) {
        dm.ChangePackUnit();
    } else if (field.startsWith(u"DefProp")) {
        dm.PickPropValue(field);
    }
}

void TStockBillForm::BuildLines(QVBoxLayout* layout, const std::vector<LineColumn>& columns)
{
    TInvEntryDM& dm = StockDM();
    const auto makeColumns = [this, &columns](platform::ui::GridView* view, bool editable) {
        for (const LineColumn& c : columns) {
            const QString field = QLatin1String(c.field);
            GridColumn* column = AddLineColumn(view, c.field, c.caption, c.width);
            if (HiddenColumn(field))
                column->SetVisible(false);
            column->SetReadOnly(!editable || ReadOnlyColumn(field));
            if (field == QLatin1String("InvUM") || field == QLatin1String("ItCur")) {
                platform::ui::EditorProperties p;
                const bool currency = field == QLatin1String("ItCur");
                p.listDataSet = ShellList(currency ? QStringLiteral("DocCur") : QStringLiteral("UM"));
                p.keyFieldNames = currency ? QStringLiteral("CurrCode") : QStringLiteral("UMCode");
                p.listFieldNames = currency ? QStringLiteral("CurrName") : QStringLiteral("UMName");
                if (p.listDataSet) {
                    column->SetEditorKind(platform::ui::EditorKind::LookupCombo);
                    column->SetProperties(p);
                }
            }
            if (!editable || !ButtonColumn(field))
                continue;
            AddLineButton(column, [this, field] { LineButtonClicked(field); });
        }
    };
    pcItems = new QTabWidget(this);
    pcItems->setObjectName(QStringLiteral("pcItems"));
    auto* content = new QWidget(pcItems);
    content->setObjectName(QStringLiteral("tsItem"));
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    grdItem = new platform::ui::Grid(content);
    grdItem->setObjectName(QStringLiteral("grdItem"));
    tvItem = grdItem->CreateView();
    tvItem->setObjectName(QStringLiteral("tvItem"));
    QXFrame::SetTag(tvItem, 1);   // the line display mode
    tvItem->SetDataSet(&dm.cdsItem);
    makeColumns(tvItem, true);
    tvItem->installEventFilter(this);
    connect(tvItem->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { LineFocused(); });
    contentLayout->addWidget(grdItem, 1);
    lbFiller = new QLabel(content);
    lbFiller->setObjectName(QStringLiteral("lbFiller"));
    lbFiller->setFixedHeight(0);
    contentLayout->addWidget(lbFiller);
    pcItems->addTab(content, QStringLiteral("内容"));

    tvSum = AddSummaryPage(pcItems, [&makeColumns](platform::ui::GridView* view) { makeColumns(view, false); });
    layout->addWidget(pcItems, 1);

    AttachGrid(grdItem);
    SetItemView(tvItem);
}

void TStockBillForm::BindCommonLists()
{
    TInvEntryDM& dm = StockDM();
    BindList(edFTCode, ShellList(QStringLiteral("Plant")), "FTCode", "FTName");
    BindList(edWH, &dm.cdsWH, "WHCode", "WHName");
    BindList(edCustos, &dm.cdsCustos, "EmpID", "EmpName");
    BindList(edNumCa, &dm.cdsNumCa, "NumCa", "NumDesc");
    BindList(edItShowOnly, &dm.cdsItShow, "ItShow", "ItShowDesc");
}

void TStockBillForm::SetLineDisplayMode(int mode)
{
    ApplyLineDisplayMode(edItShowOnly, tvItem, mode);
}

// ------------------------------------------------------------------ line cells

void TStockBillForm::HookLineFields(bool withPrices)
{
    ClientDataSet& lines = StockDM().cdsItem;
    lines.AfterOpen = [this, withPrices](ClientDataSet& ds) {
        TInvEntryDM& dm = StockDM();
        using Handler = void (TBillEntryDM::*)(Variant&, QString&, bool&);
        std::vector<std::pair<const char*, Handler>> methods = {{"Qty", &TBillEntryDM::QtyChanged},
                                                                {"PackQty", &TBillEntryDM::PackQtyChanged},
                                                                {"PackUMRate", &TBillEntryDM::PackUMRateEntered}};
        if (withPrices) {
            methods.push_back({"Price", &TBillEntryDM::PriceChanged});
            methods.push_back({"ItTotal", &TBillEntryDM::ItTotalChanged});
        }
        std::vector<std::pair<const char*, CellHandler>> typed;
        for (const auto& [name, method] : methods)
            typed.push_back({name, [&dm, method](Variant& v, QString& t, bool& e) { (dm.*method)(v, t, e); }});
        typed.push_back({"PartCode", [&dm](Variant& v, QString& t, bool& e) { dm.PartCodeEntered(v, t, e); }});
        for (auto& cell : LineCells())
            typed.push_back(std::move(cell));
        HookItemLineCells(ds, typed);
        if (!withPrices)
            return;
        // Batch dates arrive as dates: the handler sees the value the cell
        // stored and sets both dates itself (once: not for its own writes).
        using DateHandler = void (TBillEntryDM::*)(Variant&, QString&, bool&);
        for (auto [name, handler] : {std::pair<const char*, DateHandler>{"BatchBegin", &TBillEntryDM::BatchBeginChanged},
                                     std::pair<const char*, DateHandler>{"BatchEnd", &TBillEntryDM::BatchEndChanged}}) {
            if (Field* f = ds.FindField(QLatin1String(name))) {
                f->OnValidate = [this, &dm, handler](Field& field) {
                    if (m_dateWriting)
                        return;
                    const QScopedValueRollback<bool> writing(m_dateWriting, true);
                    Variant value = field.Value();
                    QString errorText;
                    bool error = false;
                    (dm.*handler)(value, errorText, error);
                    if (error)
                        throw platform::Error(errorText);
                };
            }
        }
        // Prices in the line's own format.
        if (Field* f = ds.FindField(QStringLiteral("Price"))) {
            f->OnGetText = [this](Field& field, QString& text, bool displayText) {
                text = field.IsNull() ? QString() : field.AsString();
                const Field* format = field.DataSet()->FindField(QStringLiteral("FormatStr"));
                if (displayText && format && !format->AsString().isEmpty())
                    FormatNumberText(text, format->AsString());
            };
        }
    };
    if (lines.Active())
        lines.AfterOpen(lines);
}

// ------------------------------------------------------------------ state

bool TStockBillForm::RunHeaderChecks(std::initializer_list<HeaderCheck> checks)
{
    for (const HeaderCheck& check : checks) {
        if (!check.empty)
            continue;
        QXDllExport::EndWait(true);
        check.editor->setFocus();
        QXUtils::ShowInformation(check.text);
        return false;
    }
    return true;
}

QHBoxLayout* TStockBillForm::MemoRow(QWidget* panel, platform::ui::TextEdit*& memo, TQXSpeedButton*& button)
{
    memo = HeaderText(panel, "edJrnlMemo", "JrnlMemo");
    button = new TQXSpeedButton(panel);
    button->setObjectName(QStringLiteral("btnJrnlMemo"));
    button->SetCaption(QStringLiteral("凭证"));
    button->setFixedSize(40, EditorHeight);
    connect(button, &TQXSpeedButton::OnClick, this, [this] { DataModule()->ShowVoucher(); });
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(memo, 1);
    row->addWidget(button);
    return row;
}

void TStockBillForm::ShowVoucherButton(TQXSpeedButton* button)
{
    const ClientDataSet& e = StockDM().cdsEntry;
    const Field* jrnl = EntryData::HasRow(e) ? e.FindField(QStringLiteral("JrnlID")) : nullptr;
    button->setVisible(jrnl && jrnl->AsInteger() > 0);
}

void TStockBillForm::FormatColumns(std::initializer_list<const char*> fields, const QString& format)
{
    if (format.isEmpty())
        return;
    for (platform::ui::GridView* view : {tvItem, tvSum}) {
        for (const char* name : fields) {
            if (GridColumn* c = view->ColumnByFieldName(QLatin1String(name)))
                c->SetDisplayFormat(format);
        }
    }
}

void TStockBillForm::FormatQuantityColumns(std::initializer_list<const char*> fields)
{
    FormatColumns(fields, QXDllExport::SysDecimal.QuantitiesFormat);
}

void TStockBillForm::FormatCurrencyColumns(std::initializer_list<const char*> fields)
{
    FormatColumns(fields, QXDllExport::SysValues.CurFormat);
}

void TStockBillForm::BuildItemColumns()
{
    TBillEntryForm::BuildItemColumns();
    MirrorSumColumns();
}

void TStockBillForm::UpdateNumbering()
{
    UpdateNumberEditors(lbNumCa, edNumCa, edDocNum);
}

void TStockBillForm::HandNumberClicked()
{
    UpdateNumbering();
    edDocNum->setFocus();
    const Field& numCa = DataModule()->cdsEntry.FieldByName(QStringLiteral("NumCa"));
    if (!numCa.IsNull())
        DataModule()->NumCaChanged(numCa.AsInteger());
}

void TStockBillForm::ListForWarehouse()
{
    if (edWH->DisplayText().trimmed().isEmpty()) {
        QXUtils::ShowInformation(QStringLiteral("需要选择仓库！"));
        edWH->setFocus();
        return;
    }
    const QString plant = DataModule()->cdsEntry.FieldByName(QStringLiteral("FTCode")).AsString();
    DataModule()->FindWithText(QStringLiteral("FTCode = %1 AND WHName = %2")
                                   .arg(EntryData::Quoted(plant), EntryData::Quoted(edWH->DisplayText())));
}

// ------------------------------------------------------------------ layout and focus

void TStockBillForm::resizeEvent(QResizeEvent* event)
{
    TBillEntryForm::resizeEvent(event);
    if (plSpacer)
        plSpacer->setFixedWidth(std::max(0, (event->size().width() - HeaderWidth) / 2));
    FitGridRows(grdItem, lbFiller);
}

bool TStockBillForm::FocusFirstEmpty(const std::vector<std::pair<QString, QWidget*>>& editors)
{
    const ClientDataSet& e = DataModule()->cdsEntry;
    if (!EntryData::HasRow(e))
        return false;
    for (const auto& [field, editor] : editors) {
        if (e.FieldByName(field).AsString().trimmed().isEmpty()) {
            editor->setFocus();
            // The line grid was entered: the status bar says why the focus
            // went back to the header.
            if (QXDllExport::ShellIntf)
                QXDllExport::ShellMessage(HeaderFirstText());
            return true;
        }
    }
    return false;
}

void TStockBillForm::LineFocused()
{
    if (m_lineFocusing || !HasModule())
        return;
    TInvEntryDM& dm = StockDM();
    ClientDataSet& lines = dm.cdsItem;
    if (dm.Loading || !dm.LineEventGuard || dm.Updating() || !lines.Active() || lines.State() == platform::dsInsert ||
        !EntryData::HasRow(lines))
        return;
    const QScopedValueRollback<bool> guard(m_lineFocusing, true);
    const Field* number = lines.FindField(QStringLiteral("ItNum"));
    if (number && (number->IsNull() || number->AsInteger() <= 0)) {
        // Not a line (a blank row below the entry row): the line focused
        // before stays focused.
        if (m_lineRecNo > 0 && m_lineRecNo <= lines.RecordCount() && m_lineRecNo != lines.RecNo())
            lines.SetRecNo(m_lineRecNo);
        return;
    }
    m_lineRecNo = lines.RecNo();
    // Not while the form is built (a grid that is not laid out yet would
    // scroll its first columns away).
    if (tvItem->isVisible())
        FocusPartCodeColumn();
}

void TStockBillForm::Activated()
{
    // The header starts at the form's left edge.
    if (plHeader)
        plHeader->move(layout() ? layout()->contentsMargins().left() : 0, plHeader->y());
}

bool TStockBillForm::event(QEvent* event)
{
    const bool handled = TBillEntryForm::event(event);
    if (event->type() == QEvent::WindowActivate)
        Activated();
    return handled;
}

bool TStockBillForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tvItem && event->type() == QEvent::FocusIn && HasModule() && !StockDM().Loading && FocusEmptyHeader())
        return true;
    return TBillEntryForm::eventFilter(watched, event);
}

void TStockBillForm::ListForDepartmentOf(LookupComboBox* dept)
{
    if (dept->DisplayText().trimmed().isEmpty()) {
        QXUtils::ShowInformation(QStringLiteral("需要选择部门！"));
        dept->setFocus();
        return;
    }
    const platform::Field& id = StockDM().cdsEntry.FieldByName(QStringLiteral("DeptID"));
    StockDM().FindWithText(QStringLiteral("DeptID = %1").arg(id.IsNull() ? 0 : id.AsInteger()));
}

void TStockBillForm::ShowPricesUnlessCosted(platform::ui::CheckBox* first, platform::ui::CheckBox* second)
{
    const ClientDataSet& e = StockDM().cdsEntry;
    bool costed = false;
    if (EntryData::HasRow(e))
        for (platform::ui::CheckBox* box : {first, second})
            if (const platform::Field* f = e.FindField(box->DataField()))
                costed = costed || f->AsBoolean();
    for (const char* name : {"Price", "ItTotal"})
        if (platform::ui::GridColumn* c = tvItem->ColumnByFieldName(QLatin1String(name)))
            c->SetVisible(!costed);
    MirrorSumColumns();
}

void TStockBillForm::CostBoxClicked(platform::ui::CheckBox* box, platform::ui::CheckBox* other, bool& clicking,
                                    bool draftOnly)
{
    TInvEntryDM& dm = StockDM();
    if (dm.Loading || clicking || (draftOnly && dm.StateCode() != 1) || !dm.cdsEntry.Active() || !EntryData::HasRow(dm.cdsEntry))
        return;
    const QScopedValueRollback<bool> guard(clicking, true);
    ClientDataSet& e = dm.cdsEntry;
    if (e.FieldByName(box->DataField()).AsBoolean()) {
        EntryData::EnsureEdit(e);
        e.FieldByName(other->DataField()).SetAsBoolean(false);
    }
    ShowPricesUnlessCosted(box, other);
}
