/*
 * Keeps the numbered lines of an entry document in order and turns them into a grouped summary.
 * The line editing functions rely on a row's position in the dataset matching the number stored in
 * its key field, so they move the cursor by number and write numbers back as rows shift. The unit
 * and property functions check typed or picked values against lookups, then store the result in
 * the current line together with the quantities and rates that depend on it. The summary code
 * reads a format file that says which columns form the groups and which are totalled, then folds
 * the lines into one row per group. Datasets are passed in by the caller, and many calls leave the
 * cursor or the edit state changed.
 */
#include "documents/entry/EntryLineTools.h"

#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/common/pickers/SelAccountingCheckItemForm.h"
#include "framework/common/pickers/SelPartUnitForm.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <memory>

using platform::ClientDataSet;
using platform::DateTime;
using platform::Decimal;
using platform::Field;
using platform::Variant;
using EntryData::HasRow;
using EntryData::OpenLookup;
using EntryData::Quoted;

namespace EntryLineTools {

// Switches flag off while a line is being posted or cancelled and puts its earlier value back
// afterwards. The handlers hold references to flag and saved, so both variables must outlive the
// handlers. There is room for one saved value, so a post or cancel must finish before the next one
// on these lines begins.
void GuardLineEvents(ClientDataSet& lines, ClientDataSet& sumFormat, bool& flag, bool& saved)
{
    const auto keep = [&flag, &saved](ClientDataSet&) {
        saved = flag;
        flag = false;
    };
    const auto restore = [&flag, &saved](ClientDataSet&) { flag = saved; };
    lines.BeforePost = keep;
    lines.BeforeCancel = keep;
    lines.AfterPost = restore;
    lines.AfterCancel = restore;
    sumFormat.AfterCancel = restore;
}

// Fills both ends of a batch period from the one that was typed. Pass sign 1 when the begin date
// is typed and -1 when it is the end date. An empty or blank value clears both dates.
void SetBatchDates(ClientDataSet& lines, const Variant& value, const QString& typed, const QString& other, int sign)
{
    if (value.IsEmpty() || value.ToString().trimmed().isEmpty()) {
        lines.FieldByName(QStringLiteral("BatchBegin")).Clear();
        lines.FieldByName(QStringLiteral("BatchEnd")).Clear();
        return;
    }
    const platform::DateTime date = value.ToDateTime();
    const int days = lines.FieldByName(QStringLiteral("BatchDays")).AsInteger();
    lines.FieldByName(typed).SetAsDateTime(date);
    // Both end days belong to the period, hence days - 1. With BatchDays 10, a begin date of the
    // 1st gives an end on the 10th, and an end date of the 20th with sign -1 gives a begin on the
    // 11th.
    lines.FieldByName(other).SetAsDateTime(date.AddDays(sign * (days - 1)));
}

// Removes the blank rows after the first lineCount rows, the counterpart of PadLines. A pending
// edit is settled first, because the row count and position read afterwards have to include its
// outcome.
void TrimLines(ClientDataSet& items, int lineCount)
{
    if (!items.Active())
        return;
    if (items.State() == platform::dsInsert || items.State() == platform::dsEdit) {
        // An untouched entry row is dropped, an edited one kept as a line.
        if (items.State() == platform::dsInsert && !items.Modified())
            items.Cancel();
        else
            items.Post();
    }
    const int current = items.RecNo();
    // Deleting from the end leaves the positions of the remaining rows unchanged, so the
    // remembered row number stays usable.
    while (items.RecordCount() > lineCount) {
        items.Last();
        items.Delete();
    }
    // The cursor returns to its old row, or to the last line if that row is gone: with 5 lines
    // left, row 8 becomes row 5.
    if (!items.IsEmpty() && lineCount > 0)
        items.SetRecNo(std::max(1, std::min(lineCount, current)));
}

// Brings the grid to at least minRows rows by adding blank ones, and drops surplus blanks beyond
// both minRows and lineCount. A closed dataset is opened with emptyCommand and lineCount is reset
// to 0 for the caller.
void PadLines(ClientDataSet& items, int& lineCount, int minRows, bool extraBlank, bool entryRowReturn,
              const QString& emptyCommand)
{
    if (!items.Active()) {
        items.SetCommandText(emptyCommand);
        items.Open();
        lineCount = 0;
    }
    if (items.State() == platform::dsInsert || items.State() == platform::dsEdit)
        items.Post();
    const int current = items.RecNo();
    const auto appendBlank = [&items] {
        items.Append();
        items.Post();
    };
    while (items.RecordCount() < minRows)
        appendBlank();
    // Both limits must be exceeded before a row goes, so real lines are kept even above minRows.
    // With minRows 10 and 12 lines, 15 rows shrink to 12; with 3 lines they shrink to 10.
    while (items.RecordCount() > minRows && items.RecordCount() > lineCount) {
        items.Last();
        items.Delete();
    }
    // Once lines fill the grid there is no blank row left to type into, so one is added: 12 lines
    // with minRows 10 give 13 rows. Below minRows the padding already provides blanks.
    if (extraBlank && lineCount >= minRows && items.RecordCount() == lineCount)
        appendBlank();
    // The old row is restored if it is a real line. The first blank row after the lines qualifies
    // only when entryRowReturn is set; otherwise the cursor goes to the first row.
    if (current >= 1 && current <= lineCount)
        items.SetRecNo(current);
    else if (entryRowReturn && current == lineCount + 1 && current <= items.RecordCount())
        items.SetRecNo(current);
    else if (!items.IsEmpty())
        items.First();
}

// Writes the row number to the key field and, where the dataset has it, to ItNum. The row must
// already be in edit or insert state, and posting is left to the caller.
void NumberLine(ClientDataSet& lines, const QString& keyField, int row)
{
    lines.FieldByName(keyField).SetAsInteger(row);
    if (Field* num = lines.FindField(QStringLiteral("ItNum")))
        num->SetAsInteger(row);
}

// Raises the numbers of rows from down to to by one, making room at to. It works from the bottom
// up so that no two rows share a number midway: for 5 down to 3, row 5 becomes 6, then 4 becomes
// 5, then 3 becomes 4.
void ShiftLinesDown(ClientDataSet& lines, const QString& keyField, int from, int to, bool stopAtGap)
{
    for (int row = from; row >= to; --row) {
        lines.SetRecNo(row);
        // A key that differs from its row position marks a gap in the numbering. The shift ends
        // there and the rows above keep their numbers.
        if (stopAtGap && lines.FieldByName(keyField).AsInteger() != row)
            break;
        lines.Edit();
        NumberLine(lines, keyField, row + 1);
        lines.Post();
    }
}

void InsertBlankLine(ClientDataSet& lines, const QString& keyField, int& lineCount, int row)
{
    ShiftLinesDown(lines, keyField, lineCount, row, true);
    lines.SetRecNo(row);
    lines.Insert();
    NumberLine(lines, keyField, row);
    if (Field* status = lines.FindField(QStringLiteral("ItStatus")))
        status->SetAsString(QStringLiteral("0"));
    lines.Post();
    ++lineCount;
    lines.SetRecNo(row);
}

void RenumberFrom(ClientDataSet& lines, const QString& keyField, int row)
{
    for (int at = row; at <= lines.RecordCount(); ++at) {
        lines.SetRecNo(at);
        lines.Edit();
        NumberLine(lines, keyField, at);
        lines.Post();
    }
}

// Lets the user choose among the units of one part. Returns false and leaves unit and unitName as
// they were if the dialog is cancelled or closes without a key.
bool PickUnit(TSelPartUnitForm& picker, int partID, QString& unit, QString& unitName)
{
    picker.SetPart(partID);
    picker.FixedWhereText = QStringLiteral("PartID = %1").arg(partID);
    if (picker.exec() != QDialog::Accepted || picker.KeyValue.IsEmpty())
        return false;
    unit = picker.KeyValue.ToString();
    unitName = picker.UMName;
    return true;
}

// The conversion itself works in double, so the result has no more than double precision even
// though both ends are Decimal.
Decimal ConvertedQty(int partID, const QString& from, const QString& to, const Decimal& qty)
{
    return Decimal::FromDouble(QXDllExport::ConvertUnitQty(partID, from, to, qty.ToDouble()));
}

// Changes the packing unit of a line and recalculates its pack quantity and rate. Without a
// PackQty field the rate is left alone.
void ApplyPackUnit(ClientDataSet& line, const QString& packUnit, const QString& packUnitName, int rateDigits)
{
    PartLineRules::EnsureEdit(line);
    const int partID = line.FieldByName(QStringLiteral("PartID")).AsInteger();
    // The old unit is read before it is overwritten, as the pack quantity is converted from it
    // below.
    const QString old = line.FieldByName(QStringLiteral("PackUM")).AsString();
    line.FieldByName(QStringLiteral("PackUM")).SetAsString(packUnit);
    line.FieldByName(QStringLiteral("PackUMName")).SetAsString(packUnitName);
    if (Field* packQty = line.FindField(QStringLiteral("PackQty"))) {
        const Decimal pq = ConvertedQty(partID, old, packUnit, PartLineRules::Exact(packQty));
        PartLineRules::Store(*packQty, pq);
        const Decimal qty = PartLineRules::Value(line, "Qty");
        // The rate is the quantity held by one pack, so Qty 24 in 2 packs gives 12. If either
        // quantity is zero there is nothing to divide, and the rate comes from converting one pack
        // unit into the line's UMCode.
        if (!qty.IsZero() && !pq.IsZero())
            PartLineRules::StoreIfPresent(line, "PackUMRate", Decimal::Divide(qty, pq, rateDigits));
        else
            PartLineRules::StoreIfPresent(line, "PackUMRate",
                                      ConvertedQty(partID, packUnit, line.FieldByName(QStringLiteral("UMCode")).AsString(),
                                                   Decimal::FromInteger(1))
                                          .Round(rateDigits));
        // A zero pack quantity is stored as empty, after the rate has been settled.
        if (pq.IsZero())
            packQty->Clear();
    }
    // Posting commits the change and runs the post handlers; the row is then reopened, so the
    // caller gets it back in edit state.
    line.Post();
    line.Edit();
}

// Brings the packing fields in line with a new unit and quantity. When there is no pack quantity
// or no new quantity, only the rate is set, from the conversion of one pack unit into unit.
void FollowUnitWithPack(ClientDataSet& line, const QString& unit, const Decimal& newQty, int rateDigits, int packDigits)
{
    const Decimal pack = PartLineRules::Value(line, "PackQty");
    if (!pack.IsZero() && !newQty.IsZero()) {
        const Decimal rate = Decimal::Divide(newQty, pack, rateDigits);
        PartLineRules::StoreIfPresent(line, "PackUMRate", rate);
        // The pack quantity is recalculated from the rounded rate so that the stored figures
        // agree. With newQty 10, 3 packs and 2 rate digits, the rate is 3.33 and the pack quantity
        // at 4 digits becomes 3.0030.
        PartLineRules::StoreIfPresent(line, "PackQty", PartLineRules::SafeQuotient(newQty, rate, packDigits));
        return;
    }
    const Field* packUnit = line.FindField(QStringLiteral("PackUM"));
    PartLineRules::StoreIfPresent(line, "PackUMRate",
                              ConvertedQty(line.FieldByName(QStringLiteral("PartID")).AsInteger(),
                                           packUnit ? packUnit->AsString() : QString(), unit, Decimal::FromInteger(1))
                                  .Round(rateDigits));
}

// Looks up a typed unit by code or name among the units of the part. On success the lookup stays
// open on the matching row for the caller to read. On failure error is set to true with a message;
// success does not reset error, so the caller must start with it false.
bool FindTypedUnit(ClientDataSet& lookup, int partID, const Variant& value, const QString& order, QString& errorText,
                   bool& error)
{
    const QString typed = value.IsEmpty() ? QString() : value.ToString().trimmed();
    if (typed.isEmpty()) {
        errorText = QStringLiteral("必须输入计量单位！");
        error = true;
        return false;
    }
    OpenLookup(lookup, QStringLiteral("QX_BMListUnitALT"),
               QStringLiteral("TOP 1 WHERE PartID = %1 AND (UMCode = %2 OR UMName = %2)").arg(partID).arg(Quoted(typed)) +
                   order);
    if (!HasRow(lookup)) {
        errorText = QStringLiteral("未查找到输入的计量单位！");
        error = true;
        return false;
    }
    return true;
}

// The slot is the last character of the field name read as a digit, so it lies between 0 and 9. An
// empty name or one without a final digit gives 0.
int PropertySlot(const QString& fieldName)
{
    return fieldName.isEmpty() ? 0 : fieldName.right(1).toInt();
}

// Returns the check item class tied to property slot n, read from the current row of the shared
// PartCustomData. The result 0, also given when that data is closed or empty or lacks the field,
// sends callers to the ordinary property values.
int PropertyCheckItem(int n)
{
    const ClientDataSet* custom = QXDllExport::PartCustomData;
    if (!custom || !custom->Active() || custom->IsEmpty())
        return 0;
    const Field* f = custom->FindField(QStringLiteral("CheckID%1").arg(n));
    return f ? f->AsInteger() : 0;
}

// Picks a property value from one of two sources: the check item form if the slot has a check item
// class, otherwise the property value picker, which needs a view. Cancelling the check item form
// leaves the line unchanged.
void PickPropValue(ClientDataSet& line, ClientDataSet& lookup, QWidget* parent, const platform::ui::GridView* view,
                   const QString& fieldName)
{
    const int n = PropertySlot(fieldName);
    const int checkItem = PropertyCheckItem(n);
    if (checkItem <= 0) {
        if (!view)
            return;
        TPartLineRules rules(&line, &lookup, QStringLiteral("ItDesc"));
        rules.PickPropValue(parent, view, n);
        return;
    }
    // The unique_ptr deletes the form on every way out, instead of leaving it to live as long as
    // its parent.
    std::unique_ptr<TSelAccountingCheckItemForm> picker(TQXCustomForm::Create<TSelAccountingCheckItemForm>(parent));
    picker->SetCheckClass(checkItem);
    if (picker->exec() != QDialog::Accepted || !HasRow(*picker->cdsData))
        return;
    PartLineRules::EnsureEdit(line);
    line.FieldByName(fieldName).SetValue(picker->cdsData->FieldByName(QStringLiteral("DacvName")).Value());
}

// Checks a typed property value against the same two sources as PickPropValue and stores it in the
// line. Empty input clears the field. A rejected value sets errorText and error and leaves the
// field as it was.
void PropValueEntered(ClientDataSet& line, ClientDataSet& lookup, const QString& fieldName, Variant& value,
                      QString& errorText, bool& error, const platform::ui::GridView* view, const QString& valueOrder,
                      const std::function<void(const QString&)>& warn)
{
    const QString typed = value.IsEmpty() ? QString() : value.ToString();
    if (typed.isEmpty()) {
        PartLineRules::EnsureEdit(line);
        line.FieldByName(fieldName).Clear();
        return;
    }
    const int n = PropertySlot(fieldName);
    const int checkItem = PropertyCheckItem(n);
    const QString literal = Quoted(typed);
    QString resultField;
    if (checkItem <= 0) {
        // Rows with PartID 0 hold values open to any part, so they match next to the part's own.
        // Either the code or the value may have been typed.
        OpenLookup(lookup, QStringLiteral("QX_DMMaterielPropValue"),
                   QStringLiteral("TOP 1 WHERE PropType = 0 AND (PropCode = %1 OR PropValue = %1) AND PropID = %2 "
                                  "AND (PartID = 0 OR PartID = %3)")
                           .arg(literal)
                           .arg(n)
                           .arg(line.FieldByName(QStringLiteral("PartID")).AsInteger()) +
                       valueOrder);
        resultField = QStringLiteral("PropValue");
    } else {
        OpenLookup(lookup, QStringLiteral("QX_FINBaseACheckItem"),
                   QStringLiteral("TOP 1 WHERE ACheckID = %1 AND (DacvCode = %2 OR DacvName = %2) "
                                  "ORDER BY ACheckID, SortCode, DacvCode")
                       .arg(checkItem)
                       .arg(literal));
        resultField = QStringLiteral("DacvName");
    }
    if (HasRow(lookup)) {
        // A typed code stores its value.
        value = lookup.FieldByName(resultField).Value();
        PartLineRules::EnsureEdit(line);
        line.FieldByName(fieldName).SetValue(value);
        return;
    }
    const Field* mask = line.FindField(QStringLiteral("PartDefCheck"));
    // The slot number is used as a zero-based position in the mask, so in "0100" slot 1 accepts
    // listed values only. A position past the end yields an empty string and leaves the slot open
    // to free text.
    const bool listedOnly = mask && mask->AsString().mid(n, 1) == QLatin1String("1");
    if (checkItem > 0 || listedOnly) {
        const platform::ui::GridColumn* column = view ? view->ColumnByFieldName(fieldName) : nullptr;
        errorText = QStringLiteral("输入") + (column ? column->Caption() : fieldName) + QStringLiteral("“") + typed +
                    QStringLiteral("”无效。");
        error = true;
        return;
    }
    // Free text is accepted here, but the user is told that it is not a listed value. warn must
    // hold a callable, since calling an empty std::function throws.
    warn(QStringLiteral("未查找到输入的存货属性值。"));
    PartLineRules::EnsureEdit(line);
    line.FieldByName(fieldName).SetValue(Variant(typed));
}

} // namespace EntryLineTools

// ------------------------------------------------------------------ line summary

namespace {

enum class Kind { Number, Text, Date, Other };

// Sorts field types into the groups that comparison and totals treat differently; a type outside
// numbers, texts and dates becomes Other.
Kind KindOf(const Field& f)
{
    using platform::FieldType;
    const FieldType type = f.DataType();
    if (platform::IsNumericType(type))
        return Kind::Number;
    if (platform::IsTextType(type))
        return Kind::Text;
    if (type == FieldType::Date || type == FieldType::Time || type == FieldType::DateTime)
        return Kind::Date;
    return Kind::Other;
}

// -1, 0 or 1 as a is below, equal to or above b, by the field's kind
// (numbers exactly, texts character by character); 0 for other kinds.
int CompareValues(const Field& a, const Field& b)
{
    // The kind of a decides how both fields are read, so the two should be of the same kind.
    switch (KindOf(a)) {
    case Kind::Number: {
        const auto c = PartLineRules::Exact(&a) <=> PartLineRules::Exact(&b);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case Kind::Text: {
        const int c = QString::compare(a.AsString(), b.AsString(), Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case Kind::Date: {
        // A null date counts as 0 here; callers that must tell null from a real date test for it
        // first.
        const qint64 x = a.IsNull() ? 0 : a.AsDateTime().MSecs();
        const qint64 y = b.IsNull() ? 0 : b.AsDateTime().MSecs();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    default: return 0;
    }
}

} // namespace

namespace EntryLineTools {

// Rebuilds sum with one row per group of lines. Lines A 2, B 5, A 3, grouped by name with SUM on
// the quantity, give A 5 and B 5. Without a format file sum is left empty. If the format names no
// key column, every line falls into a single row.
void SummarizeLines(ClientDataSet& lines, ClientDataSet& sum, ClientDataSet& format, const QString& path, int lineCount,
                    const QString& keyField, platform::ui::GridView* view)
{
    if (!lines.Active())
        return;
    // A closed summary takes its columns from lines; the copied rows are removed right after. This
    // has to happen before the field pointers below are fetched.
    if (!sum.Active())
        sum.SetData(lines.Data());
    sum.EmptyDataSet();
    // Merging the change log keeps the removed rows from remaining as pending changes.
    sum.MergeChangeLog();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    format.Close();
    format.LoadFromFile(path);
    // The field pointers are fetched once and give the values of whichever row their dataset
    // stands on, so moving the cursor changes what they read.
    struct Key {
        Field* sum;
        const Field* line;
        const Field* nullTo;
    };
    struct Aggregate {
        Field* sum;
        const Field* line;
        QString sumCase;
    };
    QList<Key> keys;
    QList<Aggregate> aggregates;
    QStringList keyNames, aggregateNames;
    static const QStringList cases{QStringLiteral("SUM"), QStringLiteral("AVG"), QStringLiteral("COUNT"),
                                   QStringLiteral("MAX"), QStringLiteral("MIN")};
    for (format.First(); !format.Eof(); format.Next()) {
        const QString column = format.FieldByName(QStringLiteral("ColumnName")).AsString();
        Field* s = sum.FindField(column);
        const Field* l = lines.FindField(column);
        if (!s || !l)
            continue;
        const QString upper = column.toUpper();
        if (format.FieldByName(QStringLiteral("SumTag")).AsBoolean()) {
            const Field* nullField = format.FindField(QStringLiteral("SumNullTo"));
            const QString nullTo = nullField ? nullField->AsString().trimmed() : QString();
            keys.append({s, l, nullTo.isEmpty() ? nullptr : lines.FindField(nullTo)});
            keyNames << upper;
        }
        const QString sumCase = format.FieldByName(QStringLiteral("SumCase")).AsString().trimmed().toUpper();
        if (cases.contains(sumCase)) {
            aggregateNames << upper;
            // These two hold the number of the summary row and must not be totalled. They still
            // count as aggregate names, which keeps their grid columns from being hidden.
            if (upper != QLatin1String("ITNUM") && upper != QLatin1String("DOCIT"))
                aggregates.append({s, l, sumCase});
        }
    }
    // Key columns and ItNum are shown, aggregate columns keep their present visibility, and the
    // remaining ones are hidden because a group has no single value for them.
    if (view) {
        for (int i = 0; i < view->ColumnCount(); ++i) {
            platform::ui::GridColumn* c = view->Columns(i);
            const QString field = c->FieldName().toUpper();
            if (field == QLatin1String("ITNUM") || keyNames.contains(field))
                c->SetVisible(true);
            else if (!aggregateNames.contains(field))
                c->SetVisible(false);
        }
    }

    // An empty key stands for the field SumNullTo names.
    const auto keyValue = [](const Key& k) -> const Field& {
        return (k.line->AsString().isEmpty() && k.nullTo) ? *k.nullTo : *k.line;
    };
    // Decides whether a key matches. Two nulls match, and a null text equals an empty one, but a
    // null number differs from 0. Kinds that cannot be compared do not split groups.
    const auto same = [](const Field& a, const Field& b) {
        if (KindOf(a) == Kind::Other)
            return true;
        if (a.IsNull() || b.IsNull())
            return a.IsNull() == b.IsNull() || (KindOf(a) == Kind::Text && a.AsString() == b.AsString());
        return CompareValues(a, b) == 0;
    };
    // Running sums and counts of the AVG columns, by summary row and column.
    QHash<QString, std::pair<Decimal, int>> averages;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        const Field* itNum = lines.FindField(QStringLiteral("ItNum"));
        // The lines end at the first blank ItNum or after lineCount, so padding rows stay out of
        // the summary.
        if ((itNum && itNum->AsString().trimmed().isEmpty()) || lines.RecNo() > lineCount)
            break;
        bool found = false;
        // Each line searches the summary from the top and stops on its group, which leaves the
        // cursor on the row to be updated.
        for (sum.First(); !sum.Eof(); sum.Next()) {
            bool match = true;
            for (const Key& k : std::as_const(keys))
                match = match && same(*k.sum, keyValue(k));
            if (match) {
                found = true;
                break;
            }
        }
        const bool first = !found;
        if (found) {
            sum.Edit();
        } else {
            const int count = sum.RecordCount();
            sum.Append();
            for (const Key& k : std::as_const(keys))
                k.sum->SetValue(keyValue(k).Value());
            // The group takes the key of its first line. The numbering below comes later, so it
            // wins if keyField is DocIt or ItNum.
            if (Field* f = sum.FindField(keyField); f && lines.FindField(keyField))
                f->SetValue(lines.FieldByName(keyField).Value());
            for (const char* name : {"DocIt", "ItNum"}) {
                if (Field* f = sum.FindField(QLatin1String(name)))
                    f->SetAsInteger(count + 1);
            }
        }
        // A new row is not yet posted, so its number is the count plus one. It has to equal the
        // RecNo found for later lines of the group, or their averages would start afresh.
        const int sumRow = found ? sum.RecNo() : sum.RecordCount() + 1;
        for (const Aggregate& a : std::as_const(aggregates)) {
            const Kind kind = KindOf(*a.line);
            if (a.sumCase == QLatin1String("SUM")) {
                if (kind == Kind::Number)
                    PartLineRules::Store(*a.sum, PartLineRules::Exact(a.sum) + PartLineRules::Exact(a.line));
                else if (kind == Kind::Text)
                    a.sum->SetAsString((first ? QString() : a.sum->AsString()) + a.line->AsString());
            } else if (a.sumCase == QLatin1String("COUNT")) {
                if (kind == Kind::Text)
                    a.sum->SetAsString(QString::number((first ? 0 : a.sum->AsString().toLongLong()) + 1));
            } else if (a.sumCase == QLatin1String("MAX") || a.sumCase == QLatin1String("MIN")) {
                // Nulls are skipped, so they cannot become the smallest value of a group.
                if (kind == Kind::Other || a.line->IsNull())
                    continue;
                const int c = CompareValues(*a.line, *a.sum);
                if (first || a.sum->IsNull() || (a.sumCase == QLatin1String("MAX") ? c > 0 : c < 0))
                    a.sum->SetValue(a.line->Value());
            } else if (a.sumCase == QLatin1String("AVG") && kind == Kind::Number) {
                // The mean of the group's non-empty values at 2 decimals; a
                // group without any value stays empty.
                auto& [total, count] = averages[QStringLiteral("%1/%2").arg(sumRow).arg(a.sum->FieldName())];
                if (!a.line->IsNull()) {
                    total += PartLineRules::Exact(a.line);
                    ++count;
                }
                if (count > 0)
                    PartLineRules::Store(*a.sum, Decimal::Divide(total, Decimal::FromInteger(count), 2));
                else
                    a.sum->Clear();
            }
        }
        sum.Post();
    }
    if (sum.State() == platform::dsEdit || sum.State() == platform::dsInsert)
        sum.Post();
    sum.First();
}

} // namespace EntryLineTools
