// TTariffEntryDM: the shared engine of price lists and discounts: state,
// lines keyed by the greatest key + 1, item entry, tax, breaks and the
// break chain.

#include "modules/tariffbooks/TariffEntryDM.h"

#include "controls/QXPriceRules.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/entry/BillEntryForm.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/remote/ServerConnection.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"

#include <QScopedValueRollback>

#include <algorithm>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

// Keeps one open tariff list consistent while the user types: the header, its item lines and the
// lines' quantity breaks. UpdateStateCode works out what may be edited, and item, tax and expiry
// entry ask CanEditNow before they touch a row. A chosen item arrives in cdsPublic, is copied into
// the current line and is priced by the twin's RecalcLinePrice. Breaks are matched to their line
// by PartID, which is why an item may stand on one line and may not be swapped while it has
// breaks. While m_entering is set, nested item and tax entry returns at once.
int CurDigit()
{
    return QXDllExport::SysValues.CurDigit;
}

int PercentDigits()
{
    return QXDllExport::SysDecimal.Percent;
}

Decimal Exact(const ClientDataSet& ds, const char* name)
{
    return EntryData::ExactOf(ds, name);
}

// A dataset without the field is passed over silently, so the caller gets no sign that nothing was
// stored. The value leaves Decimal here and reaches the field as a double.
void SetExact(ClientDataSet& ds, const char* name, const Decimal& value)
{
    if (Field* f = ds.FindField(QLatin1String(name)))
        f->SetValue(Variant(value.ToDouble()));
}

} // namespace

const TariffSide& TariffSide::PriceList()
{
    // The values are positional and must follow the member order of TariffSide. noListText and
    // discount are left out and keep their defaults. The object is a function static because the
    // engine holds it by reference for its whole life.
    static const TariffSide side{8020,
                                 QStringLiteral("销售价目表"),
                                 QStringLiteral("QX_DefPriceList"),
                                 QStringLiteral("QX_DefPriceListIt"),
                                 QStringLiteral("QX_DefPriceListSubIt"),
                                 QStringLiteral("PLCode"),
                                 QStringLiteral("PLItem"),
                                 QStringLiteral("PLItemSub")};
    return side;
}

const TariffSide& TariffSide::Discount()
{
    // This side sets discount, which UpdateStateCode reads for the base list's status word and the
    // form reads for its column formats.
    static const TariffSide side{8030,
                                 QStringLiteral("价目表折扣"),
                                 QStringLiteral("QX_DefPriceDisc"),
                                 QStringLiteral("QX_DefPriceDiscIt"),
                                 QStringLiteral("QX_DefPriceDiscSubIt"),
                                 QStringLiteral("DiscCode"),
                                 QStringLiteral("DiscItem"),
                                 QStringLiteral("DiscItemSub"),
                                 QStringLiteral("没有查找价目表！"),
                                 true};
    return side;
}

// The side is kept as a reference, so it must outlive the module; the two static sides do. The
// dataset handlers are set here, before a list is loaded, so that lines get their keys and breaks
// follow their line from the start.
TTariffEntryDM::TTariffEntryDM(QObject* owner, const TariffSide& side)
    : TBillEntryDM(owner, side.objType), m_side(side)
{
    cdsEntry.SetProviderName(side.headerProvider);
    cdsItem.SetProviderName(side.lineProvider);
    cdsNavigation.SetProviderName(side.headerProvider);
    cdsSubItem.SetRemoteServer(QXDllExport::AppServer);
    cdsSubItem.SetProviderName(side.breakProvider);
    KeyField = side.keyField;
    LineKeyField = side.lineKeyField;
    AutoNumber = false;
    // Lines in the order they were made (a new key is the greatest + 1).
    cdsItem.SetIndexFieldNames(side.lineKeyField);
    // For a price list this gives "PLCode <> 1", which keeps the base list out of browsing.
    NavigationRestriction = side.keyField + QStringLiteral(" <> 1");
    NavigationOrder = QStringLiteral(" ORDER BY ") + side.keyField;
    RegisterDataSets({&cdsEntry, &cdsItem, &cdsSubItem});
    cdsItem.AfterInsert = [this](ClientDataSet&) { LineInserted(); };
    cdsItem.BeforeDelete = [this](ClientDataSet&) { LineDeleting(); };
    cdsSubItem.BeforeApplyUpdates = [this](ClientDataSet&, Variant&) { BreaksBeforeApply(); };
}

TTariffEntryDM::~TTariffEntryDM() = default;

// ------------------------------------------------------------------ numbers

Decimal TTariffEntryDM::R(const Decimal& value)
{
    return value.Round(CurDigit());
}

Decimal TTariffEntryDM::F(const Decimal& value)
{
    return value.Round(PercentDigits());
}

// With two price digits, 19.99 at 13 % is 22.5887 and comes back as 22.59.
Decimal TTariffEntryDM::TaxOf(const Decimal& price, const Decimal& taxPrcnt)
{
    return QXUtils::TaxedPrice(price, taxPrcnt, CurDigit());
}

Decimal TTariffEntryDM::LessPercent(const Decimal& price, const Decimal& percent)
{
    return QXUtils::NetPrice(price, percent, CurDigit());
}

// The session's DATE comes first, so that dates do not depend on the workstation clock. The local
// date stands in when the session has none.
Variant TTariffEntryDM::ServerDate()
{
    const Variant date = EntryData::SessionVar(QStringLiteral("DATE"));
    if (!date.IsEmpty())
        return date;
    return Variant(platform::DateTime::FromDate(QDate::currentDate()));
}

// ------------------------------------------------------------------ state

bool TTariffEntryDM::IsBaseList() const
{
    return HasRow(cdsEntry) && cdsEntry.FieldByName(KeyField).AsInteger() == 1;
}

// Tests the access level alone and knows nothing of the list shown. Callers that decide on editing
// therefore also ask IsBaseList and the state code.
bool TTariffEntryDM::MayEdit() const
{
    return m_accessLevel == 1 || m_accessLevel == 2;
}

// Derives state code, status word and edit mode together, so the three cannot drift apart.
// CanEditNow and the form rely on these stored results, so this has to run again after the header
// or the access level changes.
void TTariffEntryDM::UpdateStateCode()
{
    // A header still being inserted may have no row yet, but it already counts as an open list.
    const bool open = HasRow(cdsEntry) || cdsEntry.State() == platform::dsInsert;
    if (!open) {
        m_stateCode = 0;
        m_statusWord = m_side.noListText;
        m_editMode = 1;
    } else if (IsBaseList()) {
        // Asked before MayEdit, because a user of level 1 or 2 would otherwise get the base list
        // as editable.
        m_stateCode = 5;
        m_statusWord = m_side.discount ? QStringLiteral("正文") : QStringLiteral("基准报价");
        m_editMode = 0;
    } else if (MayEdit()) {
        m_stateCode = 1;
        const bool draft = cdsEntry.FieldByName(QStringLiteral("DocStatus")).AsString() == QLatin1String("CG");
        m_statusWord = draft ? QStringLiteral("草稿") : QStringLiteral("正文");
        m_editMode = draft ? 3 : 2;
    } else {
        m_stateCode = 0;
        m_statusWord = QStringLiteral("查阅");
        m_editMode = 1;
    }
    m_subTitle = m_statusWord;
    if (m_form)
        m_form->SetSubTitle(m_subTitle);
    // An editable header goes into edit straight away. The dsBrowse test leaves a header alone
    // that is already being edited or inserted.
    if (open && m_editMode >= 2 && cdsEntry.State() == platform::dsBrowse)
        cdsEntry.Edit();
    // Comes last because it reads the state code set above.
    UpdateGridEditing();
}

void TTariffEntryDM::UpdateGridEditing()
{
    if (!m_form)
        return;
    if (m_stateCode == 1 && MayEdit() && !IsBaseList())
        m_form->SetGridEditable();
    else
        m_form->SetGridReadOnly();
}

// Cancelling, like closing below, is answered with a message alone; neither changes the list.
void TTariffEntryDM::CancelBill()
{
    QXUtils::ShowInformation(QStringLiteral("不能撤销此凭证！"));
}

void TTariffEntryDM::CloseBill()
{
    QXUtils::ShowInformation(QStringLiteral("不能关闭此凭证。"));
}

// More than a question: on success the header is in edit, so a change to a line also opens the
// header. It returns false while Loading is set, which keeps values arriving with a load from
// being taken for user input.
bool TTariffEntryDM::CanEditNow()
{
    if (!HasRow(cdsEntry) || m_stateCode != 1 || !MayEdit() || IsBaseList() || Loading)
        return false;
    EntryData::EnsureEdit(cdsEntry);
    return true;
}

void TTariffEntryDM::SetExpired(bool expired)
{
    if (!CanEditNow())
        return;
    EntryData::EnsureEdit(cdsEntry);
    cdsEntry.FieldByName(QStringLiteral("ExpireDate")).SetValue(expired ? ServerDate() : Variant::Null());
}

// ------------------------------------------------------------------ lines

bool TTariffEntryDM::LineHasItem() const
{
    if (!cdsItem.Active() || cdsItem.IsEmpty())
        return false;
    const Field* part = cdsItem.FindField(QStringLiteral("PartID"));
    return part && !part->IsNull() && part->AsInteger() > 0;
}

// Returns 1-based record numbers, in dataset order, of the item's rows with a MinQty other than 0.
// They hold only while no row is added, removed or moved, so use them at once. The scan moves the
// dataset's cursor, hence the const_cast, and puts it back if the old position is still valid.
QList<int> TTariffEntryDM::BreakRowsOf(int partID) const
{
    QList<int> rows;
    if (!cdsSubItem.Active())
        return rows;
    auto& breaks = const_cast<ClientDataSet&>(cdsSubItem);
    const int at = breaks.RecNo();
    for (int r = 1; r <= breaks.RecordCount(); ++r) {
        breaks.SetRecNo(r);
        if (breaks.FieldByName(QStringLiteral("PartID")).AsInteger() == partID &&
            !Exact(breaks, "MinQty").IsZero())
            rows.append(r);
    }
    if (at >= 1 && at <= breaks.RecordCount())
        breaks.SetRecNo(at);
    return rows;
}

bool TTariffEntryDM::LineHasBreaks() const
{
    return LineHasItem() && !BreakRowsOf(cdsItem.FieldByName(QStringLiteral("PartID")).AsInteger()).isEmpty();
}

QString TTariffEntryDM::BreaksBlockText() const
{
    const QString w = EntryData::ItemWord();
    return QStringLiteral("存在此") + w + QStringLiteral("的分量折扣，不能改变为其它") + w + QStringLiteral("！");
}

void TTariffEntryDM::LineInserted()
{
    const bool header = HasRow(cdsEntry);
    const int rows = cdsItem.RecordCount();
    // The row being inserted is the current one: the keys loaded and handed
    // out so far give the greatest.
    const int greatest = m_greatestLineKey;
    cdsItem.FieldByName(KeyField).SetValue(header ? cdsEntry.FieldByName(KeyField).Value() : Variant(-1));
    cdsItem.FieldByName(LineKeyField).SetAsInteger(greatest + 1);
    m_greatestLineKey = greatest + 1;
    EntryData::SetIf(cdsItem, "SalPricePol", Variant(false));
    // ItNum is given while the record count still equals m_lineCount: with three lines the new row
    // becomes number 4. Otherwise it stays empty, and the form treats such a row as unnumbered.
    if (m_stateCode == 1 && !IsBaseList() && rows == m_lineCount)
        EntryData::SetIf(cdsItem, "ItNum", Variant(rows + 1));
}

// Takes the item's breaks away along with the line, since they are tied to it by PartID and would
// be left without an owner.
void TTariffEntryDM::LineDeleting()
{
    if (!LineHasItem() || !cdsSubItem.Active())
        return;
    const QList<int> rows = BreakRowsOf(cdsItem.FieldByName(QStringLiteral("PartID")).AsInteger());
    // Goes from the highest record number down. With rows 2 and 4, deleting 4 first leaves 2 where
    // it was; the other way round, 4 would have become 3.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        cdsSubItem.SetRecNo(*it);
        cdsSubItem.Delete();
    }
}

// Leaves the row in edit, not posted, and does not touch the breaks. Callers must have ruled out
// breaks first, because once PartID is gone they can no longer be found from this line.
void TTariffEntryDM::ClearLine()
{
    if (!cdsItem.Active() || cdsItem.IsEmpty())
        return;
    EntryData::EnsureEdit(cdsItem);
    for (int i = 0; i < cdsItem.FieldCount(); ++i) {
        Field& f = cdsItem.Fields(i);
        const QString name = f.FieldName();
        if (name.compare(KeyField, Qt::CaseInsensitive) != 0 && name.compare(LineKeyField, Qt::CaseInsensitive) != 0 &&
            name.compare(QLatin1String("ItNum"), Qt::CaseInsensitive) != 0)
            f.Clear();
    }
}

// Skips the current row, so entering a line's own item again does not count as a duplicate. The
// cursor is moved during the search and set back afterwards.
bool TTariffEntryDM::ItemOnOtherLine(int partID) const
{
    auto& lines = const_cast<ClientDataSet&>(cdsItem);
    const int at = lines.RecNo();
    bool found = false;
    for (int r = 1; r <= lines.RecordCount() && !found; ++r) {
        if (r == at)
            continue;
        lines.SetRecNo(r);
        const Field& part = lines.FieldByName(QStringLiteral("PartID"));
        found = !part.IsNull() && part.AsInteger() == partID;
    }
    lines.SetRecNo(at);
    return found;
}

// Expects the item row in cdsPublic and the target line as the current row, with m_entering set by
// the caller. Steps run in a fixed order: old contents out, item fields in, twin defaults, then
// the price, which needs the factor or percent from the defaults.
void TTariffEntryDM::FillLineFromItem()
{
    // Read before anything is posted. With three lines, record 4 is the blank row, and filling it
    // has to end in CommitNewLine.
    const bool wasBlank = cdsItem.RecNo() > m_lineCount;
    if (LineHasItem())
        ClearLine();
    EntryData::EnsureEdit(cdsItem);
    const ClientDataSet& item = cdsPublic;
    for (const char* name : {"PartID", "PartCode", "PartDesc", "MCID", "MCCode", "MCName", "SalPricePol",
                             "SalPricLimit", "SalBasePrice"})
        EntryData::CopyIf(cdsItem, item, name);
    // Setting TaxID can call TaxChanged, whose OpenTax answers in cdsPublic as well. Without
    // m_entering the item row would be replaced before the rate and unit below are read.
    EntryData::SetIf(cdsItem, "TaxID", EntryData::ValueOf(item, "PartSalTaxID"));
    EntryData::SetIf(cdsItem, "TaxPrcnt", EntryData::ValueOf(item, "SalTaxRate"));
    // Code and name are taken as a pair from the same source, the sales unit if the item has one,
    // else its general unit.
    if (!EntryData::TextOf(item, "SalUM").isEmpty()) {
        EntryData::CopyIf(cdsItem, "UMCode", item, "SalUM");
        EntryData::CopyIf(cdsItem, "UMName", item, "SalUMName");
    } else {
        EntryData::CopyIf(cdsItem, item, "UMCode");
        EntryData::CopyIf(cdsItem, item, "UMName");
    }
    EntryData::SetIf(cdsItem, "MinQty", Variant(0));
    EntryData::SetIf(cdsItem, "MaxQty", Variant(0));
    EntryData::SetIf(cdsItem, "SubDisc", Variant(QStringLiteral("N")));
    // Catches a row inserted before the header had a row, which still carries -1.
    if (cdsItem.FieldByName(KeyField).IsNull() || cdsItem.FieldByName(KeyField).AsInteger() <= 0)
        cdsItem.FieldByName(KeyField).SetValue(cdsEntry.FieldByName(KeyField).Value());
    LineDefaults();
    cdsItem.Post();
    cdsItem.Edit();
    RecalcLinePrice();
    cdsItem.Post();
    if (wasBlank)
        CommitNewLine();
}

// Does not look for breaks itself; the form checks that before it opens the picker. A duplicate is
// thrown before the line is changed, and the form's Run reports it.
void TTariffEntryDM::PickItem(int partID)
{
    if (!CanEditNow())
        return;
    OpenSalesItem(partID);
    if (!HasRow(cdsPublic))
        return;
    if (ItemOnOtherLine(partID))
        throw platform::Error(QStringLiteral("选择") + EntryData::ItemWord() + QStringLiteral("已经存在！"));
    const QScopedValueRollback<bool> entering(m_entering, true);
    FillLineFromItem();
    EntryData::EnsureEdit(cdsItem);
}

// Refusals go back through error and errorText and are not thrown. An unknown code or a duplicate
// also empties the line, while existing breaks refuse the entry with the line untouched.
void TTariffEntryDM::ItemCodeEntered(Variant& value, QString& errorText, bool& error)
{
    if (m_entering || Loading || !CanEditNow())
        return;
    const QString text = value.IsEmpty() ? QString() : value.ToString().trimmed();
    // Leaving the cell with the code unchanged must not refill the line, or a typed factor or
    // price would be lost.
    if (LineHasItem() && text == EntryData::TextOf(cdsItem, "PartCode"))
        return;
    if (LineHasBreaks()) {
        error = true;
        errorText = BreaksBlockText();
        return;
    }
    const QScopedValueRollback<bool> entering(m_entering, true);
    if (text.isEmpty()) {
        ClearLine();
        return;
    }
    FindSalesItems(text);
    if (!HasRow(cdsPublic)) {
        ClearLine();
        error = true;
        errorText = QStringLiteral("输入") + EntryData::ItemWord() + QStringLiteral("编码错误。");
        return;
    }
    // When the search finds several items, the first one is taken.
    cdsPublic.First();
    if (ItemOnOtherLine(cdsPublic.FieldByName(QStringLiteral("PartID")).AsInteger())) {
        value = Variant::Null();
        ClearLine();
        EntryData::PostIf(cdsItem);
        error = true;
        errorText = QStringLiteral("选择") + EntryData::ItemWord() + QStringLiteral("已经存在！");
        return;
    }
    FillLineFromItem();
    // The cell gets the stored code, since the typed text may have been just a search term.
    value = cdsItem.FieldByName(QStringLiteral("PartCode")).Value();
}

// Carries the new rate to the line and all its breaks. At 13 % a line price of 100 gives a
// TaxPrice of 113, and a break priced 90 gives 101.70. An empty code is looked up as 0, and if no
// tax row is found nothing changes.
void TTariffEntryDM::TaxChanged(const Variant& taxID)
{
    // An item being filled in brings its own tax.
    if (m_entering || !CanEditNow() || !LineHasItem())
        return;
    OpenTax(taxID.IsEmpty() ? 0 : taxID.ToInt());
    if (!HasRow(cdsPublic))
        return;
    const Decimal rate = Exact(cdsPublic, "TaxRate");
    EntryData::EnsureEdit(cdsItem);
    SetExact(cdsItem, "TaxPrcnt", rate);
    SetExact(cdsItem, "TaxPrice", TaxOf(Exact(cdsItem, "Price"), rate));
    for (int r : BreakRowsOf(cdsItem.FieldByName(QStringLiteral("PartID")).AsInteger())) {
        cdsSubItem.SetRecNo(r);
        cdsSubItem.Edit();
        SetExact(cdsSubItem, "TaxPrcnt", rate);
        SetExact(cdsSubItem, "TaxPrice", TaxOf(Exact(cdsSubItem, "Price"), rate));
        cdsSubItem.Post();
    }
}

// ------------------------------------------------------------------ breaks

void TTariffEntryDM::RecalcBreak(ClientDataSet& breaks, int row)
{
    if (row > 0)
        breaks.SetRecNo(row);
    EntryData::EnsureEdit(breaks);
    const Decimal price = LessPercent(Exact(breaks, "SalPrice"), Exact(breaks, "DiscRat"));
    SetExact(breaks, "Price", price);
    SetExact(breaks, "TaxPrice", TaxOf(price, Exact(breaks, "TaxPrcnt")));
}

// Each break keeps its own DiscRat and gets a new base. SalPrice must be stored first because
// RecalcBreak reads it back from the row.
void TTariffEntryDM::RepriceBreaks(int partID, const Decimal& salPrice)
{
    for (int r : BreakRowsOf(partID)) {
        cdsSubItem.SetRecNo(r);
        cdsSubItem.Edit();
        SetExact(cdsSubItem, "SalPrice", salPrice);
        RecalcBreak(cdsSubItem);
        cdsSubItem.Post();
    }
}

// Returns 0 on success or the record number of the repeated quantity; 0 is free for this because
// records count from 1. MinQty 100, 10 and 50 are numbered 3, 1 and 2 and get MaxQty 0, 50 and
// 100, while the line's MaxQty becomes 10.
int TTariffEntryDM::ChainBreaks(ClientDataSet& breaks, const QList<int>& rows, ClientDataSet& line)
{
    struct Row {
        int recNo;
        Decimal minQty;
    };
    std::vector<Row> sorted;
    for (int r : rows) {
        breaks.SetRecNo(r);
        sorted.push_back({r, Exact(breaks, "MinQty")});
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const Row& a, const Row& b) { return a.minQty < b.minQty; });
    // Sorting puts equal quantities next to each other. The check is finished before the first
    // write, so a refusal leaves breaks and line as they were.
    for (std::size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i].minQty == sorted[i - 1].minQty)
            return sorted[i].recNo;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        breaks.SetRecNo(sorted[i].recNo);
        EntryData::EnsureEdit(breaks);
        breaks.FieldByName(QStringLiteral("ItNum")).SetAsInteger(int(i) + 1);
        SetExact(breaks, "MaxQty", i + 1 < sorted.size() ? sorted[i + 1].minQty : Decimal());
        breaks.Post();
    }
    EntryData::EnsureEdit(line);
    SetExact(line, "MaxQty", sorted.empty() ? Decimal() : sorted.front().minQty);
    line.FieldByName(QStringLiteral("SubDisc")).SetAsString(sorted.empty() ? QStringLiteral("N") : QStringLiteral("Y"));
    line.Post();
    return 0;
}

// Gives breaks without a usable list key (null, blank or -1) the header's key before they are
// sent. Rows that already have another key are left alone.
void TTariffEntryDM::BreaksBeforeApply()
{
    if (!cdsSubItem.Active() || !HasRow(cdsEntry))
        return;
    const Variant key = cdsEntry.FieldByName(KeyField).Value();
    for (int r = 1; r <= cdsSubItem.RecordCount(); ++r) {
        cdsSubItem.SetRecNo(r);
        Field& f = cdsSubItem.FieldByName(KeyField);
        if (f.IsNull() || f.AsString().trimmed().isEmpty() || f.AsInteger() == -1) {
            cdsSubItem.Edit();
            f.SetValue(key);
            cdsSubItem.Post();
        }
    }
}

// Rebuilds the key counter from the loaded rows after the base class has loaded them. An empty
// list starts at 0, so its first new line gets key 1.
void TTariffEntryDM::LoadBill(int docEntry)
{
    TBillEntryDM::LoadBill(docEntry);
    m_greatestLineKey = 0;
    if (!cdsItem.Active())
        return;
    const int at = cdsItem.RecNo();
    for (int r = 1; r <= cdsItem.RecordCount(); ++r) {
        cdsItem.SetRecNo(r);
        const Field& key = cdsItem.FieldByName(LineKeyField);
        if (!key.IsNull())
            m_greatestLineKey = std::max(m_greatestLineKey, key.AsInteger());
    }
    if (at >= 1 && at <= cdsItem.RecordCount())
        cdsItem.SetRecNo(at);
}

// TaxPrcnt must already be on the line, as TaxPrice is worked out from it here. The line stays in
// edit.
void TTariffEntryDM::SetLinePrice(const Decimal& price)
{
    EntryData::EnsureEdit(cdsItem);
    SetExact(cdsItem, "Price", price);
    SetExact(cdsItem, "TaxPrice", TaxOf(price, Exact(cdsItem, "TaxPrcnt")));
}

// An empty entry falls back to the header's rate, which is also written to value so that the cell
// shows it. LinePriceChanged runs last, when the new price is in place.
void TTariffEntryDM::RateEntered(Variant& value, const char* headerField)
{
    if (!LineHasItem())
        return;
    if (value.IsEmpty())
        value = cdsEntry.FieldByName(QLatin1String(headerField)).Value();
    EntryData::EnsureEdit(cdsItem);
    SetExact(cdsItem, "DiscRat", Decimal::FromVariant(value));
    RecalcLinePrice();
    LinePriceChanged();
}

void TTariffEntryDM::PriceEntered(Variant& value, QString& errorText, bool& error)
{
    if (!LineHasItem())
        return;
    EntryData::EnsureEdit(cdsItem);
    if (value.IsEmpty()) {
        RecalcLinePrice();
        value = cdsItem.FieldByName(QStringLiteral("Price")).Value();
    } else {
        const Decimal base = Exact(cdsItem, PriceBaseField());
        if (base.IsZero()) {
            error = true;
            errorText = ZeroBaseText();
            return;
        }
        const Decimal price = Decimal::FromVariant(value);
        // The price is stored as typed and not worked back from the rounded rate: 100 on a base of
        // 300 gives a factor of 0.3333, which would price the line at 99.99.
        SetExact(cdsItem, "DiscRat", F(RateOfPrice(price, base)));
        SetLinePrice(price);
    }
    LinePriceChanged();
}
