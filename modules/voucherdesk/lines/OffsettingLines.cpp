#include "modules/voucherdesk/lines/OffsettingLines.h"

#include "modules/voucherdesk/lines/VoucherLineRules.h"
#include "platform/data/DataPacket.h"
#include "platform/data/Field.h"

#include <QScopedValueRollback>
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace OffsettingLines {

namespace {

// Names given as QStringLiteral: a look-up makes no text.
Variant ValueAt(ClientDataSet& ds, int row, const QString& field)
{
    const Field* f = ds.FindField(field);
    return f ? ds.ValueAt(row, f->Index()) : Variant::Null();
}

Variant Current(const ClientDataSet& ds, const QString& field)
{
    const Field* f = ds.FindField(field);
    return f ? f->Value() : Variant::Null();
}

void Put(ClientDataSet& ds, const QString& field, const Variant& value)
{
    if (Field* f = ds.FindField(field))
        f->SetValue(value);
}

QString NumberText(const Variant& number, const Options& options)
{
    if (number.IsEmpty())
        return options.missingNumberIsZero ? QStringLiteral("0") : QString();
    return QString::number(number.ToInt());
}

// The characters text lacks to width (a pair of surrogates counts as one;
// 0 when it has as many or more).
qsizetype Missing(QStringView text, qsizetype width)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size() && count < width; ++i) {
        if (!(text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()))
            ++count;
    }
    return width - count;
}

// text is what LineText(number, code, name) gives, read without making it.
bool IsLineText(QStringView text, QStringView number, QStringView code, QStringView name)
{
    const qsizetype numberPad = Missing(number, 3);
    const qsizetype codePad = Missing(code, 8);
    if (text.size() != number.size() + numberPad + code.size() + codePad + 6 + name.size())
        return false;
    const auto take = [&text](QStringView part) {
        if (!text.startsWith(part))
            return false;
        text = text.mid(part.size());
        return true;
    };
    const auto pad = [&text](qsizetype n) {
        for (qsizetype i = 0; i < n; ++i) {
            if (text[i] != u' ')
                return false;
        }
        text = text.mid(n);
        return true;
    };
    return take(number) && pad(numberPad) && take(u" - ") && take(code) && pad(codePad) && take(u" - ") && text == name;
}

// The list's columns as the module made them; made here when it has none.
void EnsureList(ClientDataSet& list)
{
    if (list.FieldCount() == 0)
        VoucherLineRules::DefineOffsettingList(list);
    else if (!list.Active())
        list.CreateDataSet();
}

struct Row {
    Variant number;
    Variant acctID;
    Variant itDesc;
    QString code;
    QString name;
    Variant text;   // AcctDesc: RowText, worked out once a row
};

// The list's fields WriteRow writes, in the order of RowValues.
const std::array<QString, 6>& RowFields()
{
    static const std::array<QString, 6> names = {QStringLiteral("DocIt"),    QStringLiteral("AcctID"),
                                                 QStringLiteral("ItDesc"),   QStringLiteral("AcctCode"),
                                                 QStringLiteral("AcctName"), QStringLiteral("AcctDesc")};
    return names;
}

Variant RowText(const Row& row, const Options& options)
{
    return Variant(LineText(NumberText(row.number, options), row.code, row.name));
}

Row WithText(Row row, const Options& options)
{
    row.text = RowText(row, options);
    return row;
}

void WriteRow(ClientDataSet& list, const Row& row)
{
    const std::array<QString, 6>& names = RowFields();
    Put(list, names[0], row.number);
    Put(list, names[1], row.acctID);
    Put(list, names[2], row.itDesc);
    Put(list, names[3], Variant(row.code));
    Put(list, names[4], Variant(row.name));
    Put(list, names[5], row.text);
    list.Post();
}

// The list's row (0-based) holds what WriteRow would write, each value of
// the same type and value (a value the field would convert counts as
// different, and the row is written).
bool Holds(ClientDataSet& list, int rowIndex, int field, const Variant& value)
{
    const Field* f = list.FindField(RowFields()[std::size_t(field)]);
    return !f || platform::packet::SameValue(list.ValueAt(rowIndex, f->Index()), value);
}

// The list with its filter off and its controls held while body runs; both
// come back also when it fails.
template <class Body>
void WithListOpen(ClientDataSet& list, Body body)
{
    EnsureList(list);
    list.DisableControls();
    struct Restore {
        ClientDataSet& list;
        QString filter;
        bool filtered;
        ~Restore()
        {
            if (list.State() != platform::dsBrowse)
                list.Cancel();
            list.SetFilter(filter);
            list.SetFiltered(filtered);
            list.EnableControls();
        }
    } restore{list, list.Filter(), list.Filtered()};
    list.SetFiltered(false);
    body();
}

void PostPending(ClientDataSet& ds)
{
    if (ds.State() == platform::dsEdit && !ds.Modified())
        ds.Cancel();
    else if (ds.State() == platform::dsEdit || ds.State() == platform::dsInsert)
        ds.Post();
}

// The row (0-based) of the line numbered docIt; -1 when none is.
int RowOfLine(ClientDataSet& items, int docIt)
{
    for (int row = 0; row < items.RecordCount(); ++row) {
        const Variant v = ValueAt(items, row, QStringLiteral("DocIt"));
        if (!v.IsEmpty() && v.ToInt() == docIt)
            return row;
    }
    return -1;
}

// What a line's row of the list holds, read from the line the cursor is
// on: its number (ItNum), account and texts. The line's own ItDesc as it
// is (null when it has none), as RebuildList takes it, so that a rebuild
// after a post finds the row as the post left it.
// The number a posted line's row carries: its ItNum (0 for none where
// the options say so).
Variant PostedNumber(const ClientDataSet& items, const Options& options)
{
    Variant number = Current(items, QStringLiteral("ItNum"));
    if (number.IsEmpty() && options.missingNumberIsZero)
        number = Variant(0);
    return number;
}

Row LineRow(const ClientDataSet& items, const Options& options)
{
    return {PostedNumber(items, options),
            Current(items, QStringLiteral("ItAcctID")),
            Current(items, QStringLiteral("ItDesc")),
            Current(items, QStringLiteral("ItAcctCode")).ToString(),
            Current(items, QStringLiteral("ItAcctName")).ToString(),
            Variant()};
}

// The list's row (0-based) whose DocIt is docIt, found where the list's
// order by number puts it when the numbers are the rows' places (the
// first row of that number), else by a search; -1 when none is.
int ListRowOf(ClientDataSet& list, const Variant& docIt)
{
    const Field* f = list.FindField(QStringLiteral("DocIt"));
    if (!f || docIt.Type() != platform::VariantType::Integer)
        return -1;
    const int guess = docIt.ToInt() - 1;
    if (guess < 0 || guess >= list.RecordCount() || !platform::packet::SameValue(list.ValueAt(guess, f->Index()), docIt))
        return -1;
    if (guess > 0 && platform::packet::SameValue(list.ValueAt(guess - 1, f->Index()), docIt))
        return -1;
    return guess;
}

// A text column's text of the row (0-based) or of the current row (row
// -1); a null reads as empty, as ToString gives it.
QStringView TextIn(ClientDataSet& ds, int row, const Field& f, Variant& keep)
{
    if (f.Kind() == platform::fkData && platform::IsTextType(f.DataType()))
        return ds.TextViewAt(row < 0 ? ds.RecNo() - 1 : row, f.Index());
    keep = row < 0 ? f.Value() : ds.ValueAt(row, f.Index());
    keep = Variant(keep.ToString());
    return QStringView(keep.StringRef());
}

// A line's value: of the row (0-based) or of the current row (-1).
Variant LineValue(ClientDataSet& items, int line, const QString& field)
{
    return line < 0 ? Current(items, field) : ValueAt(items, line, field);
}

// The list's row (0-based) shows the line (its row, 0-based, or -1 for
// the current one) under number as WriteRow would write it (each value of
// the same type and value, the text as LineText makes it), compared in
// place.
bool ShowsLine(ClientDataSet& list, int rowIndex, ClientDataSet& items, int line, const Variant& number,
               const Options& options)
{
    const std::array<QString, 6>& names = RowFields();
    if (!Holds(list, rowIndex, 0, number) || !Holds(list, rowIndex, 1, LineValue(items, line, QStringLiteral("ItAcctID"))) ||
        !Holds(list, rowIndex, 2, LineValue(items, line, QStringLiteral("ItDesc"))))
        return false;
    const Field* code = items.FindField(QStringLiteral("ItAcctCode"));
    const Field* name = items.FindField(QStringLiteral("ItAcctName"));
    const Field* listCode = list.FindField(names[3]);
    const Field* listName = list.FindField(names[4]);
    const Field* listText = list.FindField(names[5]);
    if (!code || !name || !listCode || !listName || !listText || !items.Active() || items.IsEmpty())
        return false;
    Variant k1, k2, k3, k4, k5;
    const QStringView lineCode = TextIn(items, line, *code, k1);
    const QStringView lineName = TextIn(items, line, *name, k2);
    // A text holds when it reads the same; an empty one (where a null and
    // an empty text read alike) is compared as a value, as Holds does.
    const auto sameText = [&list, rowIndex, &items, line](const Field& listField, const Field& lineField,
                                                          QStringView lineText, Variant& keep) {
        if (lineText.isEmpty())
            return platform::packet::SameValue(list.ValueAt(rowIndex, listField.Index()),
                                               Variant((line < 0 ? lineField.Value() : items.ValueAt(line, lineField.Index())).ToString()));
        return TextIn(list, rowIndex, listField, keep) == lineText;
    };
    if (!sameText(*listCode, *code, lineCode, k3) || !sameText(*listName, *name, lineName, k4))
        return false;
    // The number's digits without a text made for them.
    QString numberText;
    char16_t digits[16];
    QStringView numberView;
    if (number.Type() == platform::VariantType::Integer) {
        const int n = number.ToInt();
        unsigned magnitude = n < 0 ? 0u - unsigned(n) : unsigned(n);
        char16_t* end = digits + std::size(digits);
        char16_t* at = end;
        do {
            *--at = char16_t(u'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (n < 0)
            *--at = u'-';
        numberView = QStringView(at, end - at);
    } else {
        numberText = NumberText(number, options);
        numberView = numberText;
    }
    return IsLineText(TextIn(list, rowIndex, *listText, k5), numberView, lineCode, lineName);
}

} // namespace

QString LineText(const QString& number, const QString& code, const QString& name)
{
    // The number padded to three characters and the code to eight (a pair
    // of surrogates counts as one), in one allocation: every posted line
    // makes its text.
    const qsizetype numberPad = Missing(number, 3);
    const qsizetype codePad = Missing(code, 8);
    QString out;
    out.reserve(number.size() + numberPad + code.size() + codePad + 6 + name.size());
    out.append(number);
    out.resize(out.size() + numberPad, u' ');
    out.append(QLatin1String(" - ")).append(code);
    out.resize(out.size() + codePad, u' ');
    out.append(QLatin1String(" - ")).append(name);
    return out;
}

void RebuildList(const Lines& lines)
{
    ClientDataSet& items = lines.items;
    WithListOpen(lines.list, [&lines, &items] {
        ClientDataSet& list = lines.list;
        if (!items.Active()) {
            list.EmptyDataSet();
            return;
        }
        const int rows = lines.options.listBlankRows ? items.RecordCount() : std::min(lines.lineCount, items.RecordCount());
        const auto rowOf = [&items, &lines](int row) {
            return WithText({ValueAt(items, row, QStringLiteral("DocIt")), ValueAt(items, row, QStringLiteral("ItAcctID")),
                             ValueAt(items, row, QStringLiteral("ItDesc")), ValueAt(items, row, QStringLiteral("ItAcctCode")).ToString(),
                             ValueAt(items, row, QStringLiteral("ItAcctName")).ToString(), Variant()},
                            lines.options);
        };
        // A list whose rows carry these numbers in this order already (the
        // lines read back after a save) keeps its rows, and a row that
        // shows other values takes the new ones in place: the same rows in
        // the same order as a rebuild gives, the cursor on the last one.
        // The numbers must rise strictly, so that a row edited in place
        // keeps its place in the list's order by number. Each row is
        // compared where it lies; only a row written is made.
        const QString& order = list.IndexFieldNames();
        bool numbered = list.RecordCount() == rows && list.State() == platform::dsBrowse && list.IndexName().isEmpty() &&
                        (order.isEmpty() || order.compare(QLatin1String("DocIt"), Qt::CaseInsensitive) == 0);
        std::vector<Variant> numbers;
        numbers.reserve(std::size_t(std::max(rows, 0)));
        for (int row = 0; numbered && row < rows; ++row) {
            numbers.push_back(ValueAt(items, row, QStringLiteral("DocIt")));
            const Variant& number = numbers.back();
            numbered = number.Type() == platform::VariantType::Integer &&
                       (row == 0 || number.ToInt() > numbers[std::size_t(row) - 1].ToInt()) && Holds(list, row, 0, number);
        }
        if (numbered) {
            for (int row = 0; row < rows; ++row) {
                if (ShowsLine(list, row, items, row, numbers[std::size_t(row)], lines.options))
                    continue;
                list.SetRecNo(row + 1);
                list.Edit();
                WriteRow(list, rowOf(row));
            }
            list.Last();
            return;
        }
        std::vector<Row> wanted;
        wanted.reserve(std::size_t(std::max(rows, 0)));
        for (int row = 0; row < rows; ++row)
            wanted.push_back(rowOf(row));
        list.EmptyDataSet();
        for (const Row& row : wanted) {
            list.Append();
            WriteRow(list, row);
        }
    });
    if (!items.Active())
        return;
    const int current = items.RecNo();
    if ((current < 1 || current > lines.lineCount) && !items.IsEmpty() && items.State() == platform::dsBrowse)
        items.First();
}

// The post running AfterPost set none of the values the line's list row
// shows (its number, account and texts); outside AfterPost every value
// counts as set.
bool PostLeftListedValues(const ClientDataSet& items)
{
    for (const QString& name : {QStringLiteral("DocIt"), QStringLiteral("ItNum"), QStringLiteral("ItAcctID"),
                                QStringLiteral("ItDesc"), QStringLiteral("ItAcctCode"), QStringLiteral("ItAcctName")}) {
        const Field* f = items.FindField(name);
        if (f && items.PostWrote(*f))
            return false;
    }
    return true;
}

void PostLineRow(const Lines& lines)
{
    ClientDataSet& items = lines.items;
    const bool unchanged = PostLeftListedValues(items);
    WithListOpen(lines.list, [&lines, &items, unchanged] {
        ClientDataSet& list = lines.list;
        const Variant docIt = Current(items, QStringLiteral("DocIt"));
        const int at = ListRowOf(list, docIt);
        if (at >= 0 && unchanged) {
            // A post that set none of the row's values (the amounts, the
            // currency, the carried texts of a save's checks) finds the row
            // as the line's last post or the last rebuild left it.
            list.SetRecNo(at + 1);
            return;
        }
        if (at >= 0) {
            // The cursor goes to the line's row (as a Locate would) and a
            // line posted again without a change to what the list shows
            // (its amounts, its currency) leaves the row as it is: the
            // values are compared where they lie, no row made.
            list.SetRecNo(at + 1);
            if (ShowsLine(list, at, items, -1, PostedNumber(items, lines.options), lines.options))
                return;
            list.Edit();
        } else if (list.Locate(QStringLiteral("DocIt"), docIt)) {
            if (ShowsLine(list, list.RecNo() - 1, items, -1, PostedNumber(items, lines.options), lines.options))
                return;
            list.Edit();
        } else {
            list.Append();
        }
        WriteRow(list, WithText(LineRow(items, lines.options), lines.options));
    });
}

void RepairReferences(const Lines& lines, int deletedDocIt)
{
    ClientDataSet& items = lines.items;
    if (!items.Active())
        return;
    const QScopedValueRollback<bool> busy(lines.busy, true);
    const int current = items.IsEmpty() ? 0 : items.RecNo();
    PostPending(items);
    for (int row = 0; row < items.RecordCount(); ++row) {
        const Variant refValue = ValueAt(items, row, QStringLiteral("OffsettingDocIt"));
        const int ref = refValue.IsEmpty() ? 0 : refValue.ToInt();
        if (ref == 0 || ref < deletedDocIt)
            continue;
        items.SetRecNo(row + 1);
        items.Edit();
        if (ref == deletedDocIt) {
            // The offsetting line is gone.
            for (const char* field : {"OffsettingDocIt", "OffsettingAcctID", "OffsettingItDesc"})
                items.FieldByName(QLatin1String(field)).Clear();
        } else {
            // It moved up with the lines after the deleted one.
            const int moved = ref - 1;
            items.FieldByName(QStringLiteral("OffsettingDocIt")).SetAsInteger(moved);
            const int named = lines.options.repointToLine && moved > 0 ? RowOfLine(items, moved) : -1;
            if (named >= 0) {
                items.FieldByName(QStringLiteral("OffsettingAcctID")).SetValue(ValueAt(items, named, QStringLiteral("ItAcctID")));
                items.FieldByName(QStringLiteral("OffsettingItDesc")).SetValue(ValueAt(items, named, QStringLiteral("ItDesc")));
            }
        }
        items.Post();
    }
    if (current >= 1 && current <= lines.lineCount && current <= items.RecordCount())
        items.SetRecNo(current);
}

void CarryFirstExplanation(const Lines& lines, int deletedDocIt, const QString& explanation, bool* handlers)
{
    ClientDataSet& items = lines.items;
    if (deletedDocIt != 1 || explanation.isEmpty() || lines.lineCount < 1 || !items.Active() || items.IsEmpty())
        return;
    const QScopedValueRollback<bool> busy(lines.busy, true);
    const int current = items.RecNo();
    PostPending(items);
    items.First();
    Field& first = items.FieldByName(QStringLiteral("ItExplanation"));
    if (first.AsString().isEmpty()) {
        std::optional<QScopedValueRollback<bool>> quiet;
        if (handlers)
            quiet.emplace(*handlers, false);
        items.Edit();
        first.SetAsString(explanation);
        items.Post();
    }
    if (current >= 1 && current <= items.RecordCount())
        items.SetRecNo(current);
}

} // namespace OffsettingLines
