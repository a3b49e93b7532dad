// TTariffBreakForm: the break editor's layout, its rows and the chain.

#include "modules/tariffbooks/TariffBreakForm.h"

#include "controls/QXPriceRules.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/tariffbooks/TariffEntryDM.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;
using platform::ui::GridColumn;

void FormatTariffColumns(platform::ui::GridView* view, bool quantities, bool percents)
{
    if (!view)
        return;
    // A view without one of the named columns is simply passed over, so grids with different
    // columns can share these lists.
    const auto format = [view](std::initializer_list<const char*> fields, const QString& text) {
        if (text.isEmpty())
            return;
        for (const char* name : fields)
            if (GridColumn* c = view->ColumnByFieldName(QLatin1String(name)))
                c->SetDisplayFormat(text);
    };
    format({"SalBasePrice", "SalPrice", "Price", "TaxPrice", "SalPricLimit"}, QXDllExport::SysValues.CurFormat);
    if (quantities)
        format({"MinQty", "MaxQty"}, QXDllExport::SysDecimal.QuantitiesFormat);
    if (percents)
        format({"DiscRat"}, QXDllExport::SysDecimal.PercentFormat);
}

const BreakKind& BreakKind::PriceList()
{
    // The form keeps a reference to its kind, not a copy. A function-local static lives until the
    // program ends, so the reference stays valid for every editor.
    static const BreakKind kind{QStringLiteral("价目表数量折扣"), QStringLiteral("PLItemSub"), QStringLiteral("PLItem"),
                                QStringLiteral("折扣数量不能等于零！"), true, false, false};
    return kind;
}

const BreakKind& BreakKind::Discount()
{
    // This kind sets formatsAll to false, so its editor formats only the price columns. A new row
    // starts with the line's own SalPrice and DiscRat.
    static const BreakKind kind{QStringLiteral("价目折扣表数量折扣"), QStringLiteral("DiscItemSub"),
                                QStringLiteral("DiscItem"), QStringLiteral("最小数量不能等于零！"), false, true, true,
                                QStringLiteral("SalPrice"), false};
    return kind;
}

const BreakKind& BreakKind::BasePrice()
{
    // SalBasePrice as the base field switches the read-only base column and its caption, the base
    // used for pricing, and the second pricing step in AddBreak.
    static const BreakKind kind{QStringLiteral("基础价目表数量折扣"), QStringLiteral("PLItemSub"), QStringLiteral("PLItem"),
                                QStringLiteral("最小数量不能等于零！"), true, true, false, QStringLiteral("SalBasePrice")};
    return kind;
}

TTariffBreakForm::TTariffBreakForm(const BreakKind& kind, QWidget* parent) : TChildDialogForm(parent), m_kind(kind)
{
    setObjectName(QStringLiteral("TariffBreakForm"));
    setWindowTitle(QStringLiteral("定义"));
    resize(640, 360);
    auto* layout = new QVBoxLayout(this);
    lbHeading = new QLabel(kind.heading, this);
    lbHeading->setObjectName(QStringLiteral("lbHeading"));
    QFont bold = lbHeading->font();
    bold.setBold(true);
    lbHeading->setFont(bold);
    layout->addWidget(lbHeading);
    grdItem = new platform::ui::Grid(this);
    grdItem->setObjectName(QStringLiteral("grdItem"));
    tvItem = grdItem->CreateView();
    tvItem->setObjectName(QStringLiteral("tvSubItem"));
    tvItem->SetDataSet(&cdsSubItem);
    struct Col {
        const char* field;
        const char* caption;
        int width;
        bool visible;
        bool readOnly;
    };
    const QString baseCaption =
        kind.basePriceField == QLatin1String("SalBasePrice") ? QStringLiteral("基础价格") : QStringLiteral("销售定价");
    // The base column has an empty caption in this table; the loop fills in baseCaption for it.
    // PartCode and UMName are created hidden.
    for (const Col& c : {Col{"ItNum", "＃", 36, true, true}, Col{"MinQty", "最小数量", 80, true, false},
                         Col{kind.basePriceField == QLatin1String("SalBasePrice") ? "SalBasePrice" : "SalPrice", "", 90,
                             true, true},
                         Col{"DiscRat", "折扣 %", 70, true, false}, Col{"Price", "折扣价格", 90, true, false},
                         Col{"TaxPrice", "折扣税价", 90, true, true}, Col{"FreeTxt", "自由文本", 140, true, false},
                         Col{"PartCode", "存货编码", 80, false, true}, Col{"UMName", "计量单位", 60, false, true}}) {
        GridColumn* column = tvItem->CreateColumn(QLatin1String(c.field));
        column->setObjectName(QStringLiteral("tvSubItem") + QLatin1String(c.field));
        column->SetCaption(c.caption[0] ? QString::fromUtf8(c.caption) : baseCaption);
        column->SetWidth(c.width);
        column->SetVisible(c.visible);
        column->SetReadOnly(c.readOnly);
    }
    FormatTariffColumns(tvItem, kind.formatsAll, kind.formatsAll);
    layout->addWidget(grdItem, 1);
    auto* buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char* name, const QString& caption) {
        auto* b = new TQXBitBtn(this);
        b->setObjectName(QLatin1String(name));
        b->SetCaption(caption);
        buttons->addWidget(b);
        return b;
    };
    btnAdd = button("btnAdd", QStringLiteral("添加"));
    btnDelete = button("btnDelete", QStringLiteral("删除"));
    buttons->addStretch(1);
    btnOk = button("btnOk", QStringLiteral("确认"));
    btnCancel = button("btnCancel", QStringLiteral("取消"));
    layout->addLayout(buttons);
    // The button steps can throw, for example from a refused post, and an exception must not leave
    // a Qt slot. This wrapper reports it and the dialog stays open.
    const auto run = [this](const std::function<void()>& step) {
        try {
            step();
        } catch (...) {
            platform::ui::ReportCurrentException(this);
        }
    };
    connect(btnAdd, &QPushButton::clicked, this, [this, run] { run([this] { AddBreak(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this, run] { run([this] { DeleteBreak(); }); });
    connect(btnOk, &QPushButton::clicked, this, [this, run] {
        run([this] {
            // Accept is virtual, so a derived editor can add its own saving. The dialog closes
            // only when it returns true.
            if (Accept())
                accept();
        });
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        Discard();
        reject();
    });
}

// Opens the editor on one line. Only the addresses of the three datasets are kept, so they must
// outlive the work in this dialog. It has to run before the dialog is shown, since the cursor, the
// filter and the cell hooks are made here.
void TTariffBreakForm::Setup(ClientDataSet& header, ClientDataSet& line, ClientDataSet& breaks, bool browse)
{
    m_header = &header;
    m_line = &line;
    m_breaks = &breaks;
    m_browse = browse;
    // Pending edits are posted first, so that the snapshot and the cursor below both start from
    // complete rows.
    EntryData::PostIf(line);
    EntryData::PostIf(breaks);
    m_partID = line.FieldByName(QStringLiteral("PartID")).AsInteger();
    // The snapshot covers the whole break dataset, not just this item's rows. Discard goes back to
    // it.
    m_before = breaks.TakeSnapshot();
    cdsSubItem.Close();
    cdsSubItem.CloneCursor(breaks, true);
    // For item 12 the filter reads "PartID = 12 AND MinQty <> 0". A row with quantity zero would
    // vanish from the grid, which is why AddBreak starts at 1 and MinQtyEntered refuses zero.
    cdsSubItem.SetFilter(QStringLiteral("PartID = %1 AND MinQty <> 0").arg(m_partID));
    cdsSubItem.SetFiltered(true);
    cdsSubItem.SetIndexFieldNames(QStringLiteral("ItNum"));
    lbHeading->setText(m_kind.heading + QStringLiteral("  ") + EntryData::TextOf(line, "PartDesc") +
                       QStringLiteral("  ") + EntryData::TextOf(line, "UMName"));
    tvItem->SetEditing(!browse);
    tvItem->SetRowSelect(browse);
    btnAdd->setEnabled(!browse);
    btnDelete->setEnabled(!browse);
    // The hooks sit on the cursor's fields, so they are set once it has been opened.
    HookCells();
}

// Routes typed text of three fields through the entry steps. Assigning OnSetText takes over the
// conversion, so the step itself must write the field; the hook stores nothing. Blank text reaches
// the step as null.
void TTariffBreakForm::HookCells()
{
    const auto hook = [this](const char* name, void (TTariffBreakForm::*step)(Variant&, QString&, bool&)) {
        if (Field* f = cdsSubItem.FindField(QLatin1String(name)))
            f->OnSetText = [this, step](Field&, const QString& text) {
                Variant value = text.trimmed().isEmpty() ? Variant::Null() : Variant(text.trimmed());
                QString errorText;
                bool error = false;
                (this->*step)(value, errorText, error);
                // A step reports a refusal through its flag and text, which suits direct callers;
                // for the grid it becomes an exception carrying the same text.
                if (error)
                    throw platform::Error(errorText);
            };
    };
    hook("MinQty", &TTariffBreakForm::MinQtyEntered);
    hook("DiscRat", &TTariffBreakForm::PercentEntered);
    hook("Price", &TTariffBreakForm::PriceEntered);
}

// These are record positions, not ItNum values. They hold only as long as the index, the filter
// and the row count stay the same.
QList<int> TTariffBreakForm::Rows()
{
    QList<int> rows;
    for (int r = 1; r <= cdsSubItem.RecordCount(); ++r)
        rows.append(r);
    return rows;
}

void TTariffBreakForm::AddBreak()
{
    if (m_browse || !m_line)
        return;
    // The row being edited is posted before the count is taken, so the new number is one past the
    // rows already there. Renumber keeps them at 1 to n, so with three rows the new one gets 4.
    EntryData::PostIf(cdsSubItem);
    const int rows = cdsSubItem.RecordCount();
    ClientDataSet& line = *m_line;
    cdsSubItem.Append();
    for (const char* name : {"PartID", "PartCode", "PartDesc", "MCID", "MCCode", "MCName", "SalPricePol", "SalPricLimit",
                             "TaxID", "TaxPrcnt", "SalBasePrice", "UMCode", "UMName", "PLCode"})
        EntryData::CopyIf(cdsSubItem, line, name);
    EntryData::CopyIf(cdsSubItem, line, "DiscCode");
    // The temporary Latin-1 text lives until the call ends. Keeping its constData pointer in a
    // variable would leave it dangling.
    EntryData::SetIf(cdsSubItem, m_kind.keyField.toLatin1().constData(),
                     Variant(QXDllExport::GetNewEntityID(m_kind.entityClass, true)));
    cdsSubItem.FieldByName(QStringLiteral("ItNum")).SetAsInteger(rows + 1);
    // Every new row starts at 1, so two rows added without changing the quantity are duplicates,
    // and Confirm turns them down.
    cdsSubItem.FieldByName(QStringLiteral("MinQty")).SetValue(Variant(1));
    EntryData::SetIf(cdsSubItem, "SubDisc", Variant(QStringLiteral("Y")));
    EntryData::SetIf(cdsSubItem, "MaxQty", Variant(0));
    if (!m_kind.emptyPercentFromHeader)
        EntryData::SetIf(cdsSubItem, "FlucRat", Variant(1));
    // Three cases: the base price editor takes the line's SalBasePrice, the price list's the
    // line's Price, and the discount's the line's SalPrice. In the first case
    // salPriceFromLinePrice isn't looked at.
    const char* salFrom = m_kind.basePriceField == QLatin1String("SalBasePrice")
                              ? "SalBasePrice"
                              : (m_kind.salPriceFromLinePrice ? "Price" : "SalPrice");
    EntryData::SetIf(cdsSubItem, "SalPrice", EntryData::ValueOf(line, salFrom));
    // The base price editor discounts from the line's Price, which it stores in the new row's
    // SalBasePrice. Later changes of percent or price start from this value.
    if (m_kind.basePriceField == QLatin1String("SalBasePrice"))
        EntryData::SetIf(cdsSubItem, "SalBasePrice", EntryData::ValueOf(line, "Price"));
    cdsSubItem.FieldByName(QStringLiteral("DiscRat"))
        .SetValue(m_kind.percentFromLine ? EntryData::ValueOf(line, "DiscRat") : Variant(0));
    TTariffEntryDM::RecalcBreak(cdsSubItem);
    // RecalcBreak runs for every kind; for the base price editor its Price and TaxPrice are then
    // replaced by values worked out from SalBasePrice, which needs the DiscRat set just above.
    if (m_kind.basePriceField == QLatin1String("SalBasePrice")) {
        const Decimal price = TTariffEntryDM::LessPercent(EntryData::ExactOf(cdsSubItem, "SalBasePrice"),
                                                          EntryData::ExactOf(cdsSubItem, "DiscRat"));
        cdsSubItem.FieldByName(QStringLiteral("Price")).SetValue(price.ToVariant());
        cdsSubItem.FieldByName(QStringLiteral("TaxPrice"))
            .SetValue(TTariffEntryDM::TaxOf(price, EntryData::ExactOf(cdsSubItem, "TaxPrcnt")).ToVariant());
    }
    // Posting makes the row count in RecordCount and take its place in the ItNum order. Edit then
    // reopens it for typing, so DeleteBreak meets it in edit state, not as an insert.
    cdsSubItem.Post();
    cdsSubItem.Edit();
}

// Gives the rows the numbers 1 to n without gaps, which the numbering in AddBreak relies on.
void TTariffBreakForm::Renumber()
{
    const int at = cdsSubItem.RecNo();
    // With the ItNum index active, each changed number could move its row under the loop, and rows
    // would be skipped or numbered twice. The index comes back after the last row.
    cdsSubItem.SetIndexFieldNames(QString());
    for (int r = 1; r <= cdsSubItem.RecordCount(); ++r) {
        cdsSubItem.SetRecNo(r);
        cdsSubItem.Edit();
        cdsSubItem.FieldByName(QStringLiteral("ItNum")).SetAsInteger(r);
        cdsSubItem.Post();
    }
    cdsSubItem.SetIndexFieldNames(QStringLiteral("ItNum"));
    // After the last row was deleted the old position may lie past the end; the cursor is then
    // left where it is.
    if (at >= 1 && at <= cdsSubItem.RecordCount())
        cdsSubItem.SetRecNo(at);
}

void TTariffBreakForm::DeleteBreak()
{
    if (m_browse || cdsSubItem.IsEmpty())
        return;
    // A row still being inserted isn't in the data yet, so cancelling removes it. A stored row is
    // posted first and then deleted.
    if (cdsSubItem.State() == platform::dsInsert) {
        cdsSubItem.Cancel();
    } else {
        EntryData::PostIf(cdsSubItem);
        cdsSubItem.Delete();
    }
    Renumber();
}

namespace {

// The base a row is priced from.
Decimal BaseOf(const ClientDataSet& row, const BreakKind& kind)
{
    return EntryData::ExactOf(row, kind.basePriceField.toLatin1().constData());
}

// Works out Price from the base and the row's current DiscRat, then TaxPrice from that Price.
// Callers that change the percent must write it to the row first.
void Reprice(ClientDataSet& row, const BreakKind& kind)
{
    EntryData::EnsureEdit(row);
    const Decimal price = TTariffEntryDM::LessPercent(BaseOf(row, kind), EntryData::ExactOf(row, "DiscRat"));
    row.FieldByName(QStringLiteral("Price")).SetValue(price.ToVariant());
    row.FieldByName(QStringLiteral("TaxPrice"))
        .SetValue(TTariffEntryDM::TaxOf(price, EntryData::ExactOf(row, "TaxPrcnt")).ToVariant());
}

} // namespace

void TTariffBreakForm::MinQtyEntered(Variant& value, QString& errorText, bool& error)
{
    // Empty and zero are refused alike, with the kind's own message, before the row is touched.
    if (value.IsEmpty() || Decimal::FromVariant(value).IsZero()) {
        error = true;
        errorText = m_kind.zeroQtyText;
        return;
    }
    EntryData::EnsureEdit(cdsSubItem);
    cdsSubItem.FieldByName(QStringLiteral("MinQty")).SetValue(Decimal::FromVariant(value).ToVariant());
}

void TTariffBreakForm::PercentEntered(Variant& value, QString&, bool&)
{
    // An empty percent becomes the header's DiscRat in the discount editor and 0 in the other two.
    // It must be replaced before the conversion to Decimal below.
    if (value.IsEmpty())
        value = m_kind.emptyPercentFromHeader && m_header ? EntryData::ValueOf(*m_header, "DiscRat") : Variant(0);
    EntryData::EnsureEdit(cdsSubItem);
    cdsSubItem.FieldByName(QStringLiteral("DiscRat")).SetValue(Decimal::FromVariant(value).ToVariant());
    Reprice(cdsSubItem, m_kind);
}

void TTariffBreakForm::PriceEntered(Variant& value, QString& errorText, bool& error)
{
    EntryData::EnsureEdit(cdsSubItem);
    // Clearing the price means going back to the calculated one: the row is priced again from its
    // percent, and the result is passed back in value.
    if (value.IsEmpty()) {
        Reprice(cdsSubItem, m_kind);
        value = cdsSubItem.FieldByName(QStringLiteral("Price")).Value();
        return;
    }
    const Decimal base = BaseOf(cdsSubItem, m_kind);
    // The percent is found by dividing by the base, so a zero base can't give one and the entry is
    // refused.
    if (base.IsZero()) {
        error = true;
        errorText = QStringLiteral("价格为零，不能由折扣价格计算折扣。");
        return;
    }
    const Decimal price = Decimal::FromVariant(value);
    cdsSubItem.FieldByName(QStringLiteral("Price")).SetValue(price.ToVariant());
    // With base 80 and price 60, 60 / 80 is 0.75, 1 - 0.75 is 0.25, and 25 goes to F. A price
    // above the base gives a negative percent: 100 on 80 gives -25. The typed price stays as
    // entered and isn't worked out again from the percent, so rounding the percent can't change
    // it.
    cdsSubItem.FieldByName(QStringLiteral("DiscRat"))
        .SetValue(TTariffEntryDM::F((Decimal::FromInteger(1) - Decimal::Divide(price, base, 12)) *
                                    Decimal::FromInteger(100))
                      .ToVariant());
    cdsSubItem.FieldByName(QStringLiteral("TaxPrice"))
        .SetValue(TTariffEntryDM::TaxOf(price, EntryData::ExactOf(cdsSubItem, "TaxPrcnt")).ToVariant());
}

bool TTariffBreakForm::Confirm()
{
    // In browse mode nothing could be changed, so the rows are neither posted nor chained.
    if (m_browse)
        return true;
    EntryData::PostIf(cdsSubItem);
    // ChainBreaks rewrites ItNum, so the index on that field is off while it runs. Rows() is
    // called after the switch, because its positions must match the order ChainBreaks sees. The
    // index returns before the duplicate test, so the grid is in order on both outcomes.
    cdsSubItem.SetIndexFieldNames(QString());
    const int duplicate = TTariffEntryDM::ChainBreaks(cdsSubItem, Rows(), *m_line);
    cdsSubItem.SetIndexFieldNames(QStringLiteral("ItNum"));
    // On a duplicate the snapshot is kept, so the user can correct the quantities or still cancel
    // everything.
    if (duplicate > 0) {
        QXUtils::ShowWarningInfo(QStringLiteral("数量折扣的最小数量重复！"));
        return false;
    }
    // The changes now stand, and the copy for undoing them is dropped.
    m_before = platform::DataSetSnapshot();
    return true;
}

void TTariffBreakForm::Discard()
{
    // An open insert or edit is cancelled first, so that no half-entered row is pending on the
    // cursor when the data beneath it is put back.
    if (cdsSubItem.State() != platform::dsBrowse)
        cdsSubItem.Cancel();
    // Undoes everything since Setup in one go: added, deleted and renumbered rows as well as
    // changed values. Before Setup there is no dataset to restore.
    if (m_breaks)
        m_breaks->RestoreSnapshot(m_before);
    m_before = platform::DataSetSnapshot();
}
