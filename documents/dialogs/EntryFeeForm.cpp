/*
 * Edits a document's fees in a grid with one row per fee item, padded with blank rows that carry
 * negative ids. The constructor loads the item list once; SetDocument then has to supply the fee
 * lines and currency before a showing, which copies the document's amounts into the grid rows.
 * Entering an amount or picking a tax recalculates the row's tax and local amounts. OK writes the
 * rows back to the document as a whole and leaves fee sums and tax differences for the caller.
 * During such bulk work m_moving silences the scroll handlers and m_posting the tax handler.
 */
#include "documents/dialogs/EntryFeeForm.h"

#include "client/QXListDataDM.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/dialogs/DialogParts.h"
#include "documents/dialogs/DocArithmetic.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/ServerConnection.h"
#include "platform/data/Field.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

// Used for the first fill: 8 fee items get 3 blank rows. FitRowsToGrid later adapts the number to
// the grid's height and may go below this.
constexpr int MinRows = 11;

// The fields a fee row and a document fee line share; the document's line
// may name the remark Remark and the tax rate TaxPrcnt.
const char* const CopiedFields[] = {"ExpnsDesc", "LineTotal", "LineTotalFC", "DistrbMthd", "TaxID",
                                    "TaxPercent", "TaxSum",    "TaxSumFC",    "ExpnsCode",  "ExpnsName"};

// The shared name is tried first and the document's other name after it. A null result means the
// document has no such field, and CopyRow then skips it.
Field* DocField(ClientDataSet& doc, const char* name)
{
    if (Field* f = doc.FindField(QLatin1String(name)))
        return f;
    if (qstrcmp(name, "ExpnsDesc") == 0)
        return doc.FindField(QStringLiteral("Remark"));
    if (qstrcmp(name, "TaxPercent") == 0)
        return doc.FindField(QStringLiteral("TaxPrcnt"));
    return nullptr;
}

// Neither edits nor posts, so the target row must already be in edit or insert state. Towards the
// document, code and name are copied as well. Writing TaxID into a fee row would start the tax
// lookup, which is why FormShow holds m_posting around its calls.
void CopyRow(ClientDataSet& from, ClientDataSet& to, bool fromDocument)
{
    for (const char* name : CopiedFields) {
        ClientDataSet& doc = fromDocument ? from : to;
        ClientDataSet& fee = fromDocument ? to : from;
        Field* d = DocField(doc, name);
        Field* f = fee.FindField(QLatin1String(name));
        if (!d || !f)
            continue;
        if (fromDocument) {
            // The item's code and name stay those of the fee list.
            if (qstrcmp(name, "ExpnsCode") != 0 && qstrcmp(name, "ExpnsName") != 0)
                f->SetValue(d->Value());
        } else {
            d->SetValue(f->Value());
        }
    }
}

// Expects the row in edit or insert state and leaves the item's id, code and name. The
// distribution method and the tax rate get set values, N and 0, instead of null.
void ClearFeeRow(ClientDataSet& fee)
{
    for (const char* name : {"ExpnsDesc", "LineTotal", "LineTotalFC", "TaxID", "TaxSum", "TaxSumFC"})
        fee.FieldByName(QLatin1String(name)).SetValue(Variant::Null());
    fee.FieldByName(QStringLiteral("DistrbMthd")).SetAsString(QStringLiteral("N"));
    DocArithmetic::Set(fee, "TaxPercent", Decimal());
}

// Line numbers 1, 2 and 5 give 6, so gaps are not filled, and an empty dataset gives 1. The search
// moves the cursor, so the caller must not have a new row open.
int NextLineNum(ClientDataSet& doc)
{
    const Field* num = doc.FindField(QStringLiteral("LineNum"));
    if (!num)
        return 0;
    int top = 0;
    for (doc.First(); !doc.Eof(); doc.Next())
        top = qMax(top, num->AsInteger());
    return top + 1;
}

platform::ui::GridColumn* Column(platform::ui::GridView& view, const char* field, const char* caption, int width,
                                 bool readOnly = false, bool visible = true)
{
    platform::ui::GridColumn* c = view.CreateColumn(QLatin1String(field));
    c->setObjectName(QStringLiteral("col") + QLatin1String(field));
    c->SetCaption(QString::fromUtf8(caption));
    c->SetWidth(width);
    c->SetReadOnly(readOnly);
    c->SetVisible(visible);
    return c;
}

// The field keeps the key while the cell shows the listed text. The properties are read, changed
// and set back as a whole, so settings not named here survive.
void Lookup(platform::ui::GridColumn& c, ClientDataSet* list, const QString& key, const QString& shown)
{
    c.SetEditorKind(platform::ui::EditorKind::LookupCombo);
    c.SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    platform::ui::EditorProperties p = c.Properties();
    p.listDataSet = list;
    p.keyFieldNames = key;
    p.listFieldNames = shown;
    p.showListHeader = false;
    p.immediatePost = true;
    c.SetProperties(p);
}

} // namespace

// The handlers are attached before FormCreate fills the rows, so the fill itself relies on
// m_moving to keep the scroll handlers out.
TEntryFeeForm::TEntryFeeForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("EntryFeeForm"));
    setWindowTitle(QStringLiteral("凭证费用"));
    auto* layout = new QVBoxLayout(this);
    lbTitle = DialogParts::TitleLabel(this, layout, QStringLiteral(" 在下面表格中输入各项费用："));

    cdsFee = CreateClientDataSet(QStringLiteral("cdsFee"));
    cdsFee->AddField(QStringLiteral("ExpnsID"), platform::FieldType::Integer);
    cdsFee->AddField(QStringLiteral("ExpnsCode"), platform::FieldType::WideString, 20);
    cdsFee->AddField(QStringLiteral("ExpnsName"), platform::FieldType::WideString, 100);
    cdsFee->AddField(QStringLiteral("DistrbMthd"), platform::FieldType::WideString, 8);
    for (const char* amount : {"LineTotal", "LineTotalFC", "TaxPercent", "TaxSum", "TaxSumFC"})
        cdsFee->AddField(QLatin1String(amount), platform::FieldType::BCD, 4);
    cdsFee->AddField(QStringLiteral("TaxID"), platform::FieldType::Integer);
    cdsFee->AddField(QStringLiteral("ExpnsDesc"), platform::FieldType::WideString, 200);
    cdsFee->CreateDataSet();
    cdsDistrbMthd = CreateClientDataSet(QStringLiteral("cdsDistrbMthd"));
    cdsDistrbMthd->SetProviderName(QStringLiteral("QX_BMListProperty"));
    cdsTax = CreateClientDataSet(QStringLiteral("cdsTax"));
    cdsTax->SetProviderName(QStringLiteral("QX_DMTax"));

    grdExpns = new platform::ui::Grid(this);
    grdExpns->setObjectName(QStringLiteral("grdExpns"));
    tvExpns = grdExpns->CreateView();
    tvExpns->setObjectName(QStringLiteral("tvExpns"));
    tvExpns->SetDataSet(cdsFee);
    tvExpns->SetShowFooter(true);
    Column(*tvExpns, "ExpnsName", "费用项", 110, true);
    Lookup(*Column(*tvExpns, "DistrbMthd", "分摊方法", 100), cdsDistrbMthd, QStringLiteral("PropValue"),
           QStringLiteral("Remark"));
    // Local-currency columns start hidden; their values are worked out from the document-currency
    // amount by AmountEntered and SetRowTax.
    Column(*tvExpns, "LineTotal", "金额(本币)", 90, false, false);
    platform::ui::GridColumn* amount = Column(*tvExpns, "LineTotalFC", "金额", 90);
    amount->SetSummary(platform::ui::SummaryKind::Sum);
    Column(*tvExpns, "TaxID", "税", 80);
    Column(*tvExpns, "TaxPercent", "税率 %", 60, true);
    Column(*tvExpns, "TaxSum", "税额(本币)", 80, true, false);
    Column(*tvExpns, "TaxSumFC", "税额", 80, true);
    Column(*tvExpns, "ExpnsDesc", "备注", 160);
    layout->addWidget(grdExpns, 1);
    AttachGrid(grdExpns);
    SetGridView(tvExpns);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnOk = DialogParts::BottomButton(this, bottom, QStringLiteral("确定"), QStringLiteral("btnOk"), true);
    btnCancel = DialogParts::BottomButton(this, bottom, QStringLiteral("取消"), QStringLiteral("btnCancel"), false);
    layout->addLayout(bottom);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });

    // Typed text goes to AmountEntered instead of straight into the field, so that method also has
    // to store the amount itself.
    cdsFee->FieldByName(QStringLiteral("LineTotalFC")).OnSetText = [this](Field&, const QString& text) {
        AmountEntered(text.trimmed().isEmpty() ? Variant::Null() : Variant(text));
    };
    // Rows copied from the document bring their stored rate and tax along. Without the flag each
    // copied TaxID would query the server and recalculate them.
    cdsFee->FieldByName(QStringLiteral("TaxID")).OnChange = [this](Field& f) {
        if (!m_posting)
            TaxPicked(f.Value());
    };
    cdsFee->BeforeScroll = [this](ClientDataSet&) { FeeBeforeScroll(); };
    cdsFee->AfterScroll = [this](ClientDataSet&) { FeeAfterScroll(); };
    resize(760, 340);
    FormCreate();
}

TEntryFeeForm::~TEntryFeeForm() = default;

// The fee items are read here once per form, so an item added later appears when a new form is
// built.
void TEntryFeeForm::FormCreate()
{
    const int percent = DocArithmetic::SessionDigits().percent;
    // Two percent digits give the format 0.##, none gives 0.
    if (platform::ui::GridColumn* rate = tvExpns->ColumnByFieldName(QStringLiteral("TaxPercent")))
        rate->SetDisplayFormat(percent > 0 ? QStringLiteral("0.") + QString(percent, u'#') : QStringLiteral("0"));
    // Appending moves the cursor onto blank rows, and FeeAfterScroll would otherwise jump back
    // from them during the fill.
    const QScopedValueRollback<bool> moving(m_moving, true);
    cdsDistrbMthd->SetRemoteServer(QXDllExport::AppServer);
    cdsDistrbMthd->SetCommandText(QStringLiteral("WHERE (PropType = 'FeeDistrbMthd') ORDER BY PropType, SortNo"));
    cdsDistrbMthd->Open();
    // Just the server is set here; TaxPicked opens this dataset for one tax at a time.
    cdsTax->SetRemoteServer(QXDllExport::AppServer);
    ClientDataSet items;
    items.SetRemoteServer(QXDllExport::AppServer);
    items.SetProviderName(QStringLiteral("QX_BMListExpns"));
    items.SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY ExpnsCode, ExpnsID"));
    items.Open();
    // Rows 1 to m_realCount are the fee items and the blank rows follow them. The scroll handlers
    // and FitRowsToGrid depend on that order.
    m_realCount = 0;
    for (items.First(); !items.Eof(); items.Next()) {
        cdsFee->Append();
        cdsFee->FieldByName(QStringLiteral("ExpnsID")).SetValue(items.FieldByName(QStringLiteral("ExpnsID")).Value());
        cdsFee->FieldByName(QStringLiteral("ExpnsCode")).SetValue(items.FieldByName(QStringLiteral("ExpnsCode")).Value());
        cdsFee->FieldByName(QStringLiteral("ExpnsName")).SetValue(items.FieldByName(QStringLiteral("ExpnsName")).Value());
        ClearFeeRow(*cdsFee);
        cdsFee->Post();
        ++m_realCount;
    }
    while (cdsFee->RecordCount() < MinRows)
        AppendBlankRow();
    cdsFee->MergeChangeLog();
    cdsFee->First();
}

// The id is worked out before Append raises the row count: with 8 items and 2 blank rows it is
// -(10 - 8 + 1) = -3. Being negative, it tells a blank row from an item throughout this form.
void TEntryFeeForm::AppendBlankRow()
{
    const int id = -(cdsFee->RecordCount() - m_realCount + 1);
    cdsFee->Append();
    cdsFee->FieldByName(QStringLiteral("ExpnsID")).SetAsInteger(id);
    cdsFee->Post();
}

// Keeps a pointer to expns, so that dataset has to outlive the form's use of it, while the
// header's values are copied. FormShow reads them, so a change made while the form is open does
// not reach the grid's formats.
void TEntryFeeForm::SetDocument(platform::ClientDataSet& expns, const platform::ClientDataSet& header, const QString& kind)
{
    DocExpns = &expns;
    Kind = kind;
    DeciDigit = DocArithmetic::DocDigits(header);
    FormatStr = DocArithmetic::Text(header, "FormatStr");
    DocRate = DocArithmetic::RateOf(header, "DocRate");
    const platform::Field* entry = header.FindField(QStringLiteral("DocEntry"));
    DocEntry = entry ? entry->Value() : platform::Variant::Null();
}

// Takes effect in the grid at the next showing, where FormShow sets the editing state; btnOkClick
// reads it at once.
void TEntryFeeForm::SetReadOnly(bool flag)
{
    m_readOnly = flag;
}

int TEntryFeeForm::VisibleRowCount() const
{
    const int frame = grdExpns->frameWidth() * 2;
    const int rows = grdExpns->height() - frame - tvExpns->HeaderHeight() - tvExpns->FooterHeight();
    return qMax(1, rows / qMax(1, tvExpns->DataRowHeight()));
}

// Sizes the grid to whole rows and fills it with blank ones. With 260 pixels of room and rows of
// 25, ten rows fit and 10 pixels are left, so the form grows by 15 and shows eleven. The grid gets
// that growth because it holds the stretch in the layout.
void TEntryFeeForm::FitRowsToGrid()
{
    const int rowHeight = qMax(1, tvExpns->DataRowHeight());
    const int frame = grdExpns->frameWidth() * 2;
    const int room = grdExpns->height() - frame - tvExpns->HeaderHeight() - tvExpns->FooterHeight();
    int visible = qMax(1, room / rowHeight);
    // A partial row: the form grows by what it misses.
    if (const int rest = room % rowHeight; rest > 0 && room > 0) {
        resize(width(), height() + rowHeight - rest);
        ++visible;
    }
    // Without this, Last would land on a blank row and FeeAfterScroll would move back to an item,
    // so the loop below would stop at once.
    const QScopedValueRollback<bool> moving(m_moving, true);
    const DialogParts::ControlsOff off(*cdsFee);
    {
        // Blank rows go from the end until the rows fit. Fee items are never deleted: with 20
        // items and room for 9, all 20 stay and the grid scrolls.
        cdsFee->Last();
        while (cdsFee->RecordCount() > m_realCount && cdsFee->RecordCount() > visible &&
               cdsFee->FieldByName(QStringLiteral("ExpnsID")).AsInteger() < 0) {
            cdsFee->Delete();
            cdsFee->Last();
        }
        while (cdsFee->RecordCount() < visible)
            AppendBlankRow();
        cdsFee->MergeChangeLog();
        cdsFee->First();
    }
}

void TEntryFeeForm::DoShow()
{
    FitRowsToGrid();
}

// Runs at each showing, as tax list, formats and amounts depend on the document set last. Both
// flags are held for the whole method because it walks and rewrites the rows.
void TEntryFeeForm::FormShow()
{
    const QXDllExport::WaitScope wait;
    const QScopedValueRollback<bool> moving(m_moving, true);
    const QScopedValueRollback<bool> posting(m_posting, true);
    // Kind P takes the purchase tax list and other kinds the sales one. Without ListData the
    // column gets no list.
    if (platform::ui::GridColumn* tax = tvExpns->ColumnByFieldName(QStringLiteral("TaxID"))) {
        ClientDataSet* list = nullptr;
        if (QXDllExport::ListData)
            list = QXDllExport::ListData
                       ->DataSourceByName(Kind == QLatin1String("P") ? QStringLiteral("PurTax") : QStringLiteral("SalTax"))
                       .DataSet();
        Lookup(*tax, list, QStringLiteral("TaxID"), QStringLiteral("Tax;TaxName"));
    }
    // Without a format from the header, 2 decimals give ,0.00.
    const QString format = FormatStr.isEmpty() ? QStringLiteral(",0.") + QString(qMax(0, DeciDigit), u'0') : FormatStr;
    for (const char* name : {"LineTotalFC", "TaxSumFC"}) {
        platform::ui::GridColumn* c = tvExpns->ColumnByFieldName(QLatin1String(name));
        c->SetDisplayFormat(format);
        c->SetSummaryFormat(format);
        platform::ui::EditorProperties p = c->Properties();
        p.decimalPlaces = DeciDigit;
        c->SetProperties(p);
    }
    // The tax the document's fees hold at opening; btnOkClick subtracts it to find what the dialog
    // changed.
    m_taxBefore = {};
    m_taxBeforeFC = {};
    {
        const DialogParts::ControlsOff off(*cdsFee);
        for (cdsFee->First(); !cdsFee->Eof(); cdsFee->Next()) {
            const int id = cdsFee->FieldByName(QStringLiteral("ExpnsID")).AsInteger();
            if (id <= 0)
                continue;
            cdsFee->Edit();
            // Locate moves the document's cursor and yields one line for the item. Items the
            // document lacks are cleared, so amounts from an earlier showing do not stay.
            if (DocExpns && DocExpns->Active() && DocExpns->Locate(QStringLiteral("ExpnsID"), Variant(id))) {
                CopyRow(*DocExpns, *cdsFee, true);
                m_taxBeforeFC += PartLineRules::Value(*DocExpns, "TaxSumFC");
                m_taxBefore += PartLineRules::Value(*DocExpns, "TaxSum");
            } else {
                ClearFeeRow(*cdsFee);
            }
            cdsFee->Post();
        }
        cdsFee->MergeChangeLog();
        cdsFee->First();
    }
    // Matches the cursor, which First has just put on the first row; the scroll handlers were
    // silent and could not record it.
    m_lastRealRow = 1;
    // With no fee items there are just blank rows, which must not take input.
    tvExpns->SetEditing(!m_readOnly && m_realCount > 0);
    QXDllExport::EndWait(true);
}

// Rows are fitted before they are filled, and both happen before the base class handles the event.
// Exceptions are reported here because they must not pass through Qt's event delivery; the form
// still opens.
void TEntryFeeForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        try {
            DoShow();
            FormShow();
        } catch (...) {
            platform::ui::ReportCurrentException(this);
        }
    }
    TChildDialogForm::showEvent(event);
}

// Remembers the item row being left, so that FeeAfterScroll can go back to it.
void TEntryFeeForm::FeeBeforeScroll()
{
    if (m_moving)
        return;
    const int row = cdsFee->RecNo();
    if (row >= 1 && row <= m_realCount)
        m_lastRealRow = row;
}

// Keeps the user off the blank rows: going from row 3 to blank row 10 ends on row 3 again.
void TEntryFeeForm::FeeAfterScroll()
{
    if (m_moving || cdsFee->IsEmpty())
        return;
    if (cdsFee->FieldByName(QStringLiteral("ExpnsID")).AsInteger() > 0)
        return;
    // SetRecNo scrolls as well and would call both handlers again.
    const QScopedValueRollback<bool> moving(m_moving, true);
    // The bounds keep the target among the items. Without any items the cursor stays where it is.
    if (m_realCount > 0)
        cdsFee->SetRecNo(qBound(1, m_lastRealRow, m_realCount));
}

// An amount of 100 at a rate of 6.5 stores 650 as the local amount, and a 13 % tax adds 13 and
// 84.50. Local amount and tax are worked out from the amount as typed, not from its rounded form.
void TEntryFeeForm::AmountEntered(const Variant& value)
{
    ClientDataSet& f = *cdsFee;
    PartLineRules::EnsureEdit(f);
    const Decimal amount = DocArithmetic::Typed(value);
    // An empty or zero amount clears the four amounts but keeps tax and rate, so an amount entered
    // later is taxed as before.
    if (amount.IsZero()) {
        for (const char* name : {"LineTotalFC", "LineTotal", "TaxSumFC", "TaxSum"})
            f.FieldByName(QLatin1String(name)).SetValue(Variant::Null());
        return;
    }
    DocArithmetic::Set(f, "LineTotalFC", amount.Round(DeciDigit));
    DocArithmetic::Set(f, "LineTotal", (amount * Rate()).Round(DocArithmetic::SessionDigits().amounts));
    SetRowTax(PartLineRules::Value(f, "TaxPercent"), amount);
}

// A rate of 0 would turn the local amounts into 0, so it counts as 1.
Decimal TEntryFeeForm::Rate() const
{
    return DocRate.IsZero() ? DocArithmetic::One() : DocRate;
}

// The local tax comes from the rounded tax, so the two figures agree: 13 % of 99.99 is 12.9987,
// stored as 13.00, and at 6.5 gives 84.50, where the unrounded tax would give 84.49. The row must
// be in edit state.
void TEntryFeeForm::SetRowTax(const Decimal& percent, const Decimal& amountFC)
{
    const Decimal taxFC = Decimal::Divide(percent * amountFC, DocArithmetic::Hundred(), DeciDigit);
    DocArithmetic::Set(*cdsFee, "TaxSumFC", taxFC);
    DocArithmetic::Set(*cdsFee, "TaxSum", (taxFC * Rate()).Round(DocArithmetic::SessionDigits().amounts));
}

// Fetches the rate of the picked tax from the server; an id that is not found gives 0. The rate is
// stored even when the row has no amount yet, because AmountEntered reads it from the row later.
void TEntryFeeForm::TaxPicked(const Variant& taxID)
{
    if (DocArithmetic::Blank(taxID))
        return;
    ClientDataSet& f = *cdsFee;
    cdsTax->Close();
    cdsTax->SetCommandText(QStringLiteral("WHERE TaxID = %1").arg(taxID.ToInt()));
    cdsTax->Open();
    const Decimal rate = cdsTax->IsEmpty() ? Decimal() : PartLineRules::Value(*cdsTax, "TaxRate");
    PartLineRules::EnsureEdit(f);
    DocArithmetic::Set(f, "TaxPercent", rate);
    const Decimal amount = PartLineRules::Value(f, "LineTotalFC");
    if (amount.IsZero())
        return;
    SetRowTax(rate, amount);
}

// Empties the document's fee amounts, writes the grid's fees over them and then deletes what
// stayed empty. In read-only use or without a document it closes as if cancelled.
void TEntryFeeForm::btnOkClick()
{
    if (m_readOnly || !DocExpns) {
        reject();
        return;
    }
    try {
        // A row still in edit is posted first, so its amount is part of the walk below.
        if (cdsFee->State() != platform::dsBrowse)
            cdsFee->Post();
        const QScopedValueRollback<bool> moving(m_moving, true);
        const QScopedValueRollback<bool> posting(m_posting, true);
        ClientDataSet& doc = *DocExpns;
        // All fee lines change or none: a failure puts them back.
        const platform::DataSetSnapshot before = doc.TakeSnapshot();
        // Declared outside the inner try, so the controls are still off while its catch restores
        // the snapshot, and on again before the error is shown.
        const DialogParts::ControlsOff feeOff(*cdsFee);
        const DialogParts::ControlsOff docOff(doc);
        try {
            // Every document fee line starts without an amount.
            for (doc.First(); !doc.Eof(); doc.Next()) {
                // Emptied and not deleted, so a fee that stays keeps its line, with its number and
                // the fields CopyRow does not carry.
                doc.Edit();
                doc.FieldByName(QStringLiteral("LineTotalFC")).SetValue(Variant::Null());
                doc.FieldByName(QStringLiteral("LineTotal")).SetValue(Variant::Null());
                doc.Post();
            }
            // The fee rows with an amount above 0.
            FeeSumFC = {};
            FeeSum = {};
            Decimal taxFC, tax;
            for (cdsFee->First(); !cdsFee->Eof(); cdsFee->Next()) {
                const int id = cdsFee->FieldByName(QStringLiteral("ExpnsID")).AsInteger();
                const Decimal amountFC = PartLineRules::Value(*cdsFee, "LineTotalFC");
                // Negative amounts count as none: the item's document line stays empty and is
                // deleted below.
                if (id <= 0 || amountFC.Sign() <= 0)
                    continue;
                if (doc.Locate(QStringLiteral("ExpnsID"), Variant(id))) {
                    doc.Edit();
                } else {
                    // Taken before Append, because the search for the highest number moves the
                    // cursor off the current row.
                    const int lineNum = NextLineNum(doc);
                    doc.Append();
                    doc.FieldByName(QStringLiteral("ExpnsID")).SetAsInteger(id);
                    // Keys the module's own insert handler left empty.
                    if (Field* num = doc.FindField(QStringLiteral("LineNum")); num && num->IsNull())
                        num->SetAsInteger(lineNum);
                    if (Field* key = doc.FindField(QStringLiteral("DocEntry")); key && key->IsNull() && !DocEntry.IsEmpty())
                        key->SetValue(DocEntry);
                }
                CopyRow(*cdsFee, doc, false);
                doc.Post();
                FeeSumFC += amountFC;
                FeeSum += PartLineRules::Value(*cdsFee, "LineTotal");
                taxFC += PartLineRules::Value(*cdsFee, "TaxSumFC");
                tax += PartLineRules::Value(*cdsFee, "TaxSum");
            }
            // Lines left without an amount go.
            doc.First();
            while (!doc.Eof()) {
                // After a delete the cursor already stands on the following line, so calling Next
                // as well would skip one.
                if (PartLineRules::Value(doc, "LineTotalFC").IsZero())
                    doc.Delete();
                else
                    doc.Next();
            }
            // The tax the fees changed, for the caller.
            TaxChangeFC = taxFC - m_taxBeforeFC;
            // If the fees held 13 of tax at opening and hold 20 now, the change is 7; it is
            // negative when taxed fees are removed.
            TaxChange = tax - m_taxBefore;
            cdsFee->First();
        } catch (...) {
            // Puts the document's lines back and passes the error on to the outer catch.
            doc.RestoreSnapshot(before);
            throw;
        }
    } catch (...) {
        // The form stays open with the entered rows, so the user can correct them and press OK
        // again.
        platform::ui::ReportCurrentException(this);
        return;
    }
    accept();
}

// Drops just the edit in progress. Rows posted earlier keep their values in cdsFee until the next
// showing reloads them, and the document has not been written to.
void TEntryFeeForm::btnCancelClick()
{
    if (cdsFee->State() != platform::dsBrowse)
        cdsFee->Cancel();
    reject();
}
