// What the sales and the purchase side of trade documents do alike
// (documents/entry/DocEntryDM.h): the item fill of a line, the item picker,
// an item by id or typed code, the picked items as lines, the contact of the
// header, the posting hand-off and the first line checks of a save.

#include "documents/entry/DocEntryDM.h"

#include "client/DocPosting.h"
#include "client/IQXShell.h"
#include "documents/dialogs/DocArithmetic.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/SelTradePartForm.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QDialog>
#include <QLineEdit>
#include <QScopedValueRollback>

using namespace DocArithmetic;
using EntryData::CopyIf;
using EntryData::HasRow;
using EntryData::IntOf;
using EntryData::Reopen;
using EntryData::SetIf;
using EntryData::ValueOf;

// Fills the current line from the item row in cdsPublic, the header and the partner's row, driven
// by the field tables in m_items->fill. It returns without a change when the line has no PartID or
// cdsPublic has no row, so the caller sets PartID and opens the item first. The order matters:
// later steps read fields that earlier steps wrote. The line is not posted here.
void TDocEntryDM::FillItemLine()
{
    ClientDataSet& line = cdsItem;
    const ClientDataSet& item = cdsPublic;
    const ClientDataSet& h = cdsEntry;
    const Field* part = line.FindField(QStringLiteral("PartID"));
    if (!m_items || !m_items->fill || !part || part->IsNull() || !HasRow(item))
        return;
    const LineFill& fill = *m_items->fill;
    EnsureEdit(line);
    const int partID = part->AsInteger();
    // From the header.
    for (const FieldCopy& f : fill.fromHeader)
        SetIf(line, f.line, ValueOf(h, f.from));
    // These fixed copies come after the side's own header table, so they win where both write the
    // same line field. The item copies below come later still.
    SetIf(line, "Project", ValueOf(h, "Project"));
    SetIf(line, "ItCur", ValueOf(h, "DocCur"));
    SetIf(line, "FormatStr", ValueOf(h, "FormatStr"));
    SetIf(line, "DeciDigit", ValueOf(h, "DeciDigit"));
    SetIf(line, "ExchRate", ValueOf(h, "DocRate"));
    SetIf(line, "Commission", Variant(0));
    SetIf(line, "ItStatus", Variant(QStringLiteral("0")));
    // From the item.
    for (const FieldCopy& f : fill.fromItem)
        CopyIf(line, f.line, item, f.from);
    for (const char* name : {"CuxUM", "DynamicUM", "PackQtyToInt", "QtyDecimal", "PriceDecimal", "PartDefCheck",
                             "PartDefInfo", "StockMag", "LotBatch", "IsBatch", "IsSerialNumber", "IsBeginSerial",
                             "UsefulLife", "Marque", "MftrID", "MCCode", "MCName"})
        CopyIf(line, item, name);
    CopyIf(line, "BaseUM", item, "UMCode");
    CopyIf(line, "BatchDays", item, "ValidDays");
    for (int i = 1; i <= 20; ++i) {
        const QByteArray name = "PartProp" + QByteArray::number(i);
        CopyIf(line, item, name.constData());
    }
    // The side's unit, else the base unit.
    if (!Text(item, fill.unit).isEmpty()) {
        CopyIf(line, "UMCode", item, fill.unit);
        CopyIf(line, "UMName", item, fill.unitName);
        if (fill.unitGrossPrice)
            CopyIf(line, "GrossBuyPr", item, fill.unitGrossPrice);
    } else {
        CopyIf(line, item, "UMCode");
        CopyIf(line, item, "UMName");
        if (fill.unitGrossPrice)
            SetIf(line, "GrossBuyPr", Variant(0));
    }
    // The pack rate; a rate of 0 counts as 1, as does the exchange rate.
    const int qd = SessionDigits().quantities;
    // UMCode must already be chosen above, because the conversion reads it from the line. Rounding
    // can bring a small rate down to zero: 0.004 at two quantity digits becomes 0.00, and the
    // check below then stores 1.
    if (Field* rate = line.FindField(QStringLiteral("PackUMRate"))) {
        const double units = QXDllExport::ConvertUnitQty(partID, Text(line, "PackUM"), Text(line, "UMCode"), 1);
        PartLineRules::Store(*rate, Decimal::FromDouble(units).Round(qd));
    }
    // A header without a usable DocRate would otherwise leave the line with a zero rate. Negative
    // rates are replaced as well.
    if (Field* rate = line.FindField(QStringLiteral("ExchRate")); rate && Value(line, "ExchRate") <= Decimal())
        rate->SetAsInteger(1);
    if (Field* rate = line.FindField(QStringLiteral("PackUMRate")); rate && Value(line, "PackUMRate") <= Decimal())
        rate->SetAsInteger(1);
    // The partner's row of the item.
    if (ClientDataSet* rows = PartnerItemRows(); rows && m_partner) {
        // TOP 1 with this ordering makes the choice repeatable when the partner lists the item
        // several times: the row that sorts first by PartNum, then PartIndex, is used.
        Reopen(*rows, QStringLiteral("TOP 1 WHERE %1 = %2 AND PartID = %3 ORDER BY PartNum, PartIndex")
                          .arg(QLatin1String(m_partner->idField))
                          .arg(IntOf(h, m_partner->idField))
                          .arg(partID));
        if (HasRow(*rows)) {
            CopyIf(line, fill.partnerItemNum, *rows, "PartNum");
            for (int i = 0; i < 10; ++i) {
                const QByteArray name = "DefProp" + QByteArray::number(i);
                // An empty property in the partner's row is skipped, so it does not wipe a value
                // the line already has.
                if (!Text(*rows, name.constData()).isEmpty())
                    CopyIf(line, *rows, name.constData());
            }
        }
    }
    // Runs once the unit, the rates and the partner's data are in the line, and before OpenQty and
    // PackQty are derived from Qty.
    LineDefaultPrice();
    // The open and pack quantities.
    SetIf(line, "OpenQty", ValueOf(line, "Qty"));
    if (Field* pack = line.FindField(QStringLiteral("PackQty"))) {
        // PackQtyToInt and QtyDecimal were copied from the item above, so this choice depends on
        // those copies. Whole packs take precedence, then the item's own decimals, then the
        // session's quantity digits. For example, Qty 30 with a PackUMRate of 12 stores 2.5 where
        // QtyDecimal is 1.
        const int digits = Flag(line, "PackQtyToInt") ? 0
                           : Has(line, "QtyDecimal") && !line.FieldByName(QStringLiteral("QtyDecimal")).IsNull()
                               ? IntOf(line, "QtyDecimal")
                               : qd;
        PartLineRules::Store(*pack, PartLineRules::SafeQuotient(Value(line, "Qty"), RateOf(line, "PackUMRate"), digits));
    }
    // The requested date, no follow-up quantities, the type's own fields.
    SetIf(line, "ItReqDate", ValueOf(h, "DocDate"));
    ClearLineFollowUpQty();
    // Called last, so a value the document type sets replaces the general default written above.
    LineTypeFields();
}

// Puts the item row of cdsPublic into the current line and brings the header sums up to date. The
// callers in TakePickedItems and AddSideItem check for an item row before they start the counting.
// A replaced line leaves the sums in ClearLine and re-enters them at the end; a new one enters
// them when it is counted.
void TDocEntryDM::PutPublicItemIntoLine()
{
    // A blank row to fill when the lines are empty.
    const QScopedValueRollback<bool> ready(m_ready, false);
    ClientDataSet& line = cdsItem;
    if (line.IsEmpty()) {
        line.Append();
        line.Post();
    }
    // Only the first blank row becomes a new line; any other row is
    // emptied first (its amounts leave the header).
    const Field* part = line.FindField(QStringLiteral("PartID"));
    // With m_lineCount at 3, a blank row 4 is fresh. Row 2 is not, and neither is a blank row 5:
    // that one is refilled but stays uncounted, and AddLineToTotals then leaves the net and tax
    // sums alone and only recalculates the document total.
    const bool fresh = part && part->IsNull() && line.RecNo() == m_lineCount + 1;
    if (!fresh)
        ClearLine();
    EnsureEdit(line);
    SetIf(line, "PartID", ValueOf(cdsPublic, "PartID"));
    SetIf(line, "PartCode", ValueOf(cdsPublic, "PartCode"));
    SetIf(line, "ItDesc", ValueOf(cdsPublic, "PartDesc"));
    // The item's defaults and the line's amounts.
    ItemChanged();
    if (line.State() != platform::dsBrowse)
        line.Post();
    // The post above may have closed the edit, so it is reopened before RecalcLine writes the
    // amounts. They have to be in the line before it is added to the totals below.
    EnsureEdit(line);
    RecalcLine();
    if (line.State() != platform::dsBrowse)
        line.Post();
    if (fresh) {
        // The base counts the line (and adds it to the totals then).
        TDocEntryDM::CountNewLine();
    } else {
        AddLineToTotals(true);
    }
}

// Turns a list of item ids into lines: open loads each id into cdsPublic and CountNewLine takes it
// from there. Expenses are distributed once after the last item instead of per line. firstPartCode
// gets the code of the first item found and is left untouched when none is.
void TDocEntryDM::TakePickedItems(const QList<int>& partIDs, const std::function<void(int)>& open, QString& firstPartCode)
{
    if (partIDs.isEmpty())
        return;
    const QXDllExport::WaitScope wait;
    const QScopedValueRollback<bool> events(m_lineEvents, false);
    cdsItem.DisableControls();
    const int at = cdsItem.RecNo();
    const auto finish = [this, at] {
        if (cdsItem.State() != platform::dsBrowse)
            cdsItem.Post();
        // The remembered row number is checked against the present row count, since adding lines
        // can change the number of rows.
        if (at > 0 && at <= cdsItem.RecordCount())
            cdsItem.SetRecNo(at);
        cdsItem.EnableControls();
    };
    try {
        bool first = true;
        for (int partID : partIDs) {
            open(partID);
            // An id that yields no row is skipped while first stays true, so the next item found
            // still takes the row the user was on.
            if (!HasRow(cdsPublic))
                continue;
            // The first item goes into the current row, the later ones into the first row behind
            // the counted lines. The target is worked out anew in each pass because counting a
            // line moves it: with 3 counted lines and enough rows it is row 4, then row 5. The
            // minimum keeps it within the existing rows.
            if (first)
                firstPartCode = Text(cdsPublic, "PartCode");
            else
                cdsItem.SetRecNo(std::min(m_lineCount + 1, cdsItem.RecordCount()));
            first = false;
            CountNewLine();
        }
    } catch (...) {
        // Lines entered before the failure stay in the document, so they are posted and get their
        // expense shares before the error is passed on. The inner handler has ended by the time of
        // the rethrow, which therefore raises the original exception.
        try {
            finish();
            DistributeExpenses();
        } catch (const std::exception&) {
            // The failure of the lines is the one to report.
        }
        throw;
    }
    finish();
    DistributeExpenses();
}

// An id of -1 or a closed contact list leaves the header as it is, whereas an id that is not in
// the list empties both contact fields.
void TDocEntryDM::ApplyContactRow(ClientDataSet& contacts, int linkManID)
{
    if (!CanEdit() || !contacts.Active() || linkManID == -1)
        return;
    ClientDataSet& e = cdsEntry;
    EnsureEdit(e);
    if (contacts.Locate(QStringLiteral("LinkManID"), Variant(linkManID))) {
        SetIf(e, "LinkMan", ValueOf(contacts, "ShowName"));
        const QString phone = Text(contacts, "BsPhone");
        const QString ext = Text(contacts, "BsExt");
        // The extension is joined with a hyphen only when there is one: phone 555 with extension
        // 12 gives 555-12.
        SetIf(e, "LinkPhone", Variant(ext.isEmpty() ? phone : phone + u'-' + ext));
    } else {
        SetNull(e, "LinkMan");
        SetNull(e, "LinkPhone");
    }
    e.Post();
}

// Throws when there is no shell to post with, so the caller cannot carry on as if the document had
// been posted. The shell receives pointers to the live line and fee datasets.
void TDocEntryDM::HandToShellPosting(ClientDataSet& fees)
{
    if (!QXDllExport::ShellIntf)
        throw platform::Error(QString::fromUtf16(DocPosting::NotInstalledText));
    QXDllExport::ShellIntf->PostDocument(cdsEntry, &cdsItem, &fees);
}

// Runs check on each counted line and stops at the first that fails, leaving the cursor on that
// line. Unlike WalkCountedLines it neither restores the row nor disables the controls. The check
// has to set ValidationText itself; only the case without lines is reported here.
bool TDocEntryDM::WalkTradeLines(const std::function<bool(const QString& lead)>& check)
{
    ClientDataSet& line = cdsItem;
    const int lines = line.Active() ? std::min(m_lineCount, line.RecordCount()) : 0;
    if (lines <= 0) {
        ValidationText = EntryData::NoLinesText();
        return false;
    }
    if (line.State() != platform::dsBrowse)
        line.Post();
    const QString word = ItemWord();
    for (int row = 1; row <= lines; ++row) {
        line.SetRecNo(row);
        // The lead names the line in the messages: ItNum 2 and ItDesc Bolt give 第2行Bolt followed
        // by the item word.
        if (!check(QStringLiteral("第") + Text(line, "ItNum") + QStringLiteral("行") + Text(line, "ItDesc") + word))
            return false;
    }
    return true;
}

// Reports the first broken rule only, so the order decides the message: a line with neither
// quantity nor total is reported for its total. Optional columns are tested only where the dataset
// has them.
bool TDocEntryDM::CheckTradeLine(const QString& lead, const LineCheckRules& rules)
{
    ClientDataSet& line = cdsItem;
    const auto fail = [this](const QString& text) {
        ValidationText = text;
        return false;
    };
    if (Value(line, "ItTotalFC").IsZero())
        return fail(QStringLiteral("无效行总计"));
    if (Value(line, "Qty") <= Decimal())
        return fail(QStringLiteral("数量无效：") + lead + QStringLiteral("的数量必须大于零。"));
    if (Has(line, "FreeQty") && Value(line, "FreeQty") < Decimal())
        return fail(QStringLiteral("赠品数量无效：") + lead + QStringLiteral("的赠品数量必须大于等于零。"));
    if (rules.wastage && Has(line, "WastageQty") && Value(line, "WastageQty") < Decimal())
        return fail(QStringLiteral("损耗数量无效：") + lead + QStringLiteral("的损耗数量必须大于等于零。"));
    if (rules.plant && Has(line, "FTCode") && Text(line, "FTCode").trimmed().isEmpty())
        return fail(QStringLiteral("需要指定") + lead + QStringLiteral("的业务发生场所。"));
    // Character i + 1 of PartDefCheck marks DefProp<i> as required.
    if (line.FindField(QStringLiteral("PartDefCheck")) && line.FindField(QStringLiteral("DefProp0"))) {
        const platform::ui::GridView* view = Host() ? Host()->LineView() : nullptr;
        const QString check = Text(line, "PartDefCheck");
        // A check text of 0100 requires DefProp1 alone. A shorter text leaves the remaining
        // properties optional, and characters beyond the tenth are ignored.
        for (int i = 0; i < 10 && i < check.size(); ++i) {
            const QString name = QStringLiteral("DefProp") + QString::number(i);
            if (check.at(i) != u'1' || !line.FieldByName(name).AsString().trimmed().isEmpty())
                continue;
            // The message uses the caption the user sees in the grid and falls back to the
            // property's index when there is no view or no such column.
            const platform::ui::GridColumn* column = view ? view->ColumnByFieldName(name) : nullptr;
            return fail(QStringLiteral("需要指定") + lead +
                        (column ? QStringLiteral("的") + column->Caption() + QStringLiteral("。")
                                : QStringLiteral("的存货属性项") + QString::number(i) + QStringLiteral("。")));
        }
    }
    return true;
}

void TDocEntryDM::PickSideItems(const QString& searchText, const QString& plant, QString& firstPartCode)
{
    // Emptied first, so a cancelled picker hands back an empty code and not the caller's earlier
    // text.
    firstPartCode.clear();
    if (!m_items)
        return;
    // The picker is created on first use and kept, so the template view and the plant condition
    // are set again on each call.
    if (!m_itemPicker)
        m_itemPicker = m_items->makePicker(Host() ? Host()->HostWidget() : nullptr);
    TSelTradePartForm& picker = *m_itemPicker;
    picker.TemplateView = Host() ? Host()->LineView() : nullptr;
    picker.SetMultiSelect(true);
    // The plant of the look-up.
    const QString site = m_items->plant(*this, plant);
    picker.SetCondition(site);
    // A search text opens the picker on its matches.
    if (!searchText.isEmpty()) {
        picker.edValue->setText(searchText);
        picker.WhereText = m_items->searchWhere(searchText, site);
    }
    if (picker.exec() != QDialog::Accepted)
        return;
    QList<int> chosen;
    for (const Variant& id : picker.tvData->SelectedValues(QStringLiteral("PartID")))
        chosen.append(id.ToInt());
    // Without any selected rows, the picker's single key value counts as the choice.
    if (chosen.isEmpty() && !picker.KeyValue.IsEmpty())
        chosen.append(picker.KeyValue.ToInt());
    // The lambda refers to the local site, which is valid because TakePickedItems makes its calls
    // before it returns.
    TakePickedItems(chosen, [this, &site](int partID) { (this->*m_items->open)(partID, site); }, firstPartCode);
}

// Enters a single item by id at the current row. An id without an item row adds no line. When
// something throws, the controls are enabled again before the error goes on, and the expenses are
// not redistributed.
void TDocEntryDM::AddSideItem(int partID)
{
    if (!m_items || !CanEdit())
        return;
    const QXDllExport::WaitScope wait;
    const QScopedValueRollback<bool> events(m_lineEvents, false);
    cdsItem.DisableControls();
    try {
        (this->*m_items->open)(partID, m_items->plant(*this, QString()));
        if (HasRow(cdsPublic))
            CountNewLine();
    } catch (...) {
        cdsItem.EnableControls();
        throw;
    }
    cdsItem.EnableControls();
    DistributeExpenses();
}

void TDocEntryDM::SideItemCodeEntered(Variant& value, QString& errorText, bool& error)
{
    if (!m_items || !CanEdit() || m_loading || !HasRow(cdsItem))
        return;
    const QString text = value.IsEmpty() ? QString() : value.ToString();
    // Re-entering the code the line already has changes nothing; going on would refill the line
    // and replace its quantities and prices with defaults.
    if (text == Text(cdsItem, "PartCode"))
        return;
    if (text.trimmed().isEmpty()) {
        ClearLine();
        return;
    }
    const QXDllExport::WaitScope wait;
    const QString plant = m_items->plant(*this, QString());
    m_items->find(*this, text, plant);
    // The number of matches decides: one is taken directly, none clears the line and reports an
    // error, several open the picker on the typed text. A closed dataset counts as no match.
    const int rows = cdsPublic.Active() ? cdsPublic.RecordCount() : 0;
    if (rows == 1) {
        // The editor shows the item's stored code, which may differ from what was typed to find
        // it.
        value = Variant(Text(cdsPublic, "PartCode"));
        CountNewLine();
        DistributeExpenses();
    } else if (rows == 0) {
        ClearLine();
        errorText = QStringLiteral("输入") + ItemWord() + QStringLiteral("编码无效。");
        error = true;
    } else {
        QString first;
        PickSideItems(text, plant, first);
        value = Variant(first);
    }
}

// Copies one header field into the counted lines; the blank rows behind them are left out. The
// walk runs with line events off and nothing here recalculates, so line amounts and header totals
// do not follow the copied value.
void TDocEntryDM::CopyHeaderToLines(const char* field)
{
    if (!cdsItem.Active() || !cdsItem.FindField(QLatin1String(field)) || m_lineCount <= 0)
        return;
    const Variant value = ValueOf(cdsEntry, field);
    WalkCountedLines([this, field, &value](int) {
        EnsureEdit(cdsItem);
        SetIf(cdsItem, field, value);
        cdsItem.Post();
    });
}
