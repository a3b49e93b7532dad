#include "modules/voucherdesk/lines/OffsettingLines.h"

#include "controls/QXUtils.h"
#include "modules/voucherdesk/lines/VoucherLineRules.h"
#include "platform/data/Field.h"

#include <QScopedValueRollback>
#include <algorithm>
#include <optional>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace OffsettingLines {

namespace {

Variant ValueAt(ClientDataSet& ds, int row, const char* field)
{
    const Field* f = ds.FindField(QLatin1String(field));
    return f ? ds.ValueAt(row, f->Index()) : Variant::Null();
}

Variant Current(const ClientDataSet& ds, const char* field)
{
    const Field* f = ds.FindField(QLatin1String(field));
    return f ? f->Value() : Variant::Null();
}

void Put(ClientDataSet& ds, const char* field, const Variant& value)
{
    if (Field* f = ds.FindField(QLatin1String(field)))
        f->SetValue(value);
}

QString NumberText(const Variant& number, const Options& options)
{
    if (number.IsEmpty())
        return options.missingNumberIsZero ? QStringLiteral("0") : QString();
    return QString::number(number.ToInt());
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
};

void WriteRow(ClientDataSet& list, const Row& row, const Options& options)
{
    Put(list, "DocIt", row.number);
    Put(list, "AcctID", row.acctID);
    Put(list, "ItDesc", row.itDesc);
    Put(list, "AcctCode", Variant(row.code));
    Put(list, "AcctName", Variant(row.name));
    Put(list, "AcctDesc", Variant(LineText(NumberText(row.number, options), row.code, row.name)));
    list.Post();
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
        const Variant v = ValueAt(items, row, "DocIt");
        if (!v.IsEmpty() && v.ToInt() == docIt)
            return row;
    }
    return -1;
}

} // namespace

QString LineText(const QString& number, const QString& code, const QString& name)
{
    return QXUtils::PadStr(number, 3, u' ', false) + QStringLiteral(" - ") + QXUtils::PadStr(code, 8, u' ', false) +
           QStringLiteral(" - ") + name;
}

void RebuildList(const Lines& lines)
{
    ClientDataSet& items = lines.items;
    WithListOpen(lines.list, [&lines, &items] {
        lines.list.EmptyDataSet();
        if (!items.Active())
            return;
        const int rows = lines.options.listBlankRows ? items.RecordCount() : std::min(lines.lineCount, items.RecordCount());
        for (int row = 0; row < rows; ++row) {
            lines.list.Append();
            WriteRow(lines.list,
                     {ValueAt(items, row, "DocIt"), ValueAt(items, row, "ItAcctID"), ValueAt(items, row, "ItDesc"),
                      ValueAt(items, row, "ItAcctCode").ToString(), ValueAt(items, row, "ItAcctName").ToString()},
                     lines.options);
        }
    });
    if (!items.Active())
        return;
    const int current = items.RecNo();
    if ((current < 1 || current > lines.lineCount) && !items.IsEmpty() && items.State() == platform::dsBrowse)
        items.First();
}

void PostLineRow(const Lines& lines)
{
    ClientDataSet& items = lines.items;
    WithListOpen(lines.list, [&lines, &items] {
        if (lines.list.Locate(QStringLiteral("DocIt"), Current(items, "DocIt")))
            lines.list.Edit();
        else
            lines.list.Append();
        Variant number = Current(items, "ItNum");
        if (number.IsEmpty() && lines.options.missingNumberIsZero)
            number = Variant(0);
        WriteRow(lines.list,
                 {number, Current(items, "ItAcctID"), Variant(Current(items, "ItDesc").ToString()),
                  Current(items, "ItAcctCode").ToString(),
                  Current(items, "ItAcctName").ToString()},
                 lines.options);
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
        const Variant refValue = ValueAt(items, row, "OffsettingDocIt");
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
                items.FieldByName(QStringLiteral("OffsettingAcctID")).SetValue(ValueAt(items, named, "ItAcctID"));
                items.FieldByName(QStringLiteral("OffsettingItDesc")).SetValue(ValueAt(items, named, "ItDesc"));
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
