/*
 * Fills a journal list's currency and period columns from two tables that are read whole into hash
 * maps. JournalLookupFill makes the reads, notes which key and target fields the list has, and
 * returns those fields with a function that fills one row's values. The tables live in a shared
 * state held by that function, so they last as long as it is kept. FillJournalLookups runs it over
 * the rows itself, while another pass can take the same function and place the columns after its
 * own. The dataset is held by reference and its fields by pointer, so both must outlive the
 * returned fill.
 */
#include "modules/cashbank/ListLookups.h"

#include "framework/QXDllExport.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QHash>

#include <memory>
#include <vector>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace cashbank {

namespace {

// Rows of a small table by their key (a text key, or an integer one):
// the values of the named columns.
struct Table {
    QHash<QString, std::vector<Variant>> byText;
    QHash<int, std::vector<Variant>> byInt;
    bool intKey = false;

    // Copies the wanted columns out, so the dataset can go when the read ends. The values stand in
    // the order of the columns argument, and each look-up's targets must follow that same order.
    void Read(const QString& provider, const QString& key, const QStringList& columns, bool integers)
    {
        intKey = integers;
        ClientDataSet ds;
        ds.SetRemoteServer(QXDllExport::ShellConnection);
        ds.SetProviderName(provider);
        ds.Open();
        const int k = ds.FieldByName(key).Index();
        std::vector<int> cols;
        for (const QString& c : columns)
            cols.push_back(ds.FieldByName(c).Index());
        for (int r = 0; r < ds.RecordCount(); ++r) {
            std::vector<Variant> values;
            values.reserve(cols.size());
            for (int c : cols)
                values.push_back(ds.ValueAt(r, c));
            // Insert replaces an earlier entry, so if a key came twice the later row would count.
            const Variant id = ds.ValueAt(r, k);
            if (intKey)
                byInt.insert(id.ToInt(), std::move(values));
            else
                byText.insert(id.ToString(), std::move(values));
        }
    }
    const std::vector<Variant>* Find(const Variant& key) const
    {
        // An empty key is not converted, so it cannot hit a row stored under 0 or under an empty
        // text.
        if (key.IsEmpty())
            return nullptr;
        if (intKey) {
            const auto it = byInt.constFind(key.ToInt());
            return it == byInt.cend() ? nullptr : &*it;
        }
        const auto it = byText.constFind(key.ToString());
        return it == byText.cend() ? nullptr : &*it;
    }
};

// One look-up: the line's key column, the table and, for each of the
// table's columns read, the list's field it fills (or none). Lines of one
// account come in date order, so most keys repeat the line before: the
// last key and its row are kept.
struct Lookup {
    Lookup(Field* k, const Table* t, std::vector<Field*> fields) : key(k), table(t), targets(std::move(fields)) {}
    Field* key = nullptr;
    const Table* table = nullptr;
    std::vector<Field*> targets;
    // The last key (empty, or its integer or text) and its row.
    bool seen = false, lastEmpty = false;
    int lastInt = 0;
    QString lastText;
    // Points into the table's hash, which must not change once look-ups begin. Null is a valid
    // remembered answer: a key without a row is not searched again while it repeats.
    const std::vector<Variant>* lastFound = nullptr;

    const std::vector<Variant>* Find(const Variant& k)
    {
        // Emptiness is compared apart from the value: lastInt starts at 0 and keeps its old value
        // over empty keys, so a key of 0 after an empty one must not pass for a repeat.
        const bool empty = k.IsEmpty();
        if (seen && empty == lastEmpty &&
            (empty || (table->intKey ? k.ToInt() == lastInt : k.ToString() == lastText)))
            return lastFound;
        seen = true;
        lastEmpty = empty;
        if (!empty) {
            if (table->intKey)
                lastInt = k.ToInt();
            else
                lastText = k.ToString();
        }
        lastFound = table->Find(k);
        return lastFound;
    }
};

struct Lookups {
    Table currencies, periods;
    std::vector<Lookup> used;
};

} // namespace

LineFill JournalLookupFill(ClientDataSet& data)
{
    // Without rows the tables are not read at all, and the caller sees an empty field list.
    LineFill fill;
    if (!data.Active() || data.RecordCount() == 0)
        return fill;
    const auto find = [&](const char* name) { return data.FindField(QLatin1String(name)); };
    auto state = std::make_shared<Lookups>();
    state->currencies.Read(QStringLiteral("QX_DMCurrency"), QStringLiteral("CurrCode"),
                           {QStringLiteral("CurrName"), QStringLiteral("FormatStr")}, false);
    state->periods.Read(QStringLiteral("QX_FINPostingPeriods"), QStringLiteral("PeriodID"),
                        {QStringLiteral("PeriodCode"), QStringLiteral("PeriodName"), QStringLiteral("Year"),
                         QStringLiteral("CashierPost")},
                        true);
    // These pointers go into the heap state, not into a local, so they stay good after this
    // function returns.
    const Table* currencies = &state->currencies;
    const Table* periods = &state->periods;
    // Each target list runs parallel to the columns read above, with null for a column this key
    // does not supply. PeriodID takes columns 0 and 1 (code and name), DocPeriodID columns 2 and 3
    // (year and CashierPost), both from the one period table.
    const std::vector<Lookup> all{
        {find("ItCur"), currencies, {find("CurrName"), nullptr}},
        {find("ItCurFC"), currencies, {find("CurrNameFC"), find("FormatStrFC")}},
        {find("PeriodID"), periods, {find("PeriodCode"), find("PeriodName"), nullptr, nullptr}},
        {find("DocPeriodID"), periods, {nullptr, nullptr, find("DocPeriodYear"), find("CashierPost")}},
        {find("CollatePeriod"), periods, {find("CollatePeriodCode"), find("CollatePeriodName"), nullptr, nullptr}}};
    for (const Lookup& l : all) {
        // Without the key field the whole look-up drops out, and its target columns are not
        // touched even if the list has them.
        if (!l.key)
            continue;
        Lookup used{l.key, l.table, {}};
        for (Field* f : l.targets) {
            used.targets.push_back(f);
            if (f)
                fill.fields << f;
        }
        state->used.push_back(std::move(used));
    }
    if (fill.fields.isEmpty())
        return fill;
    // Writes one row's values from position first on, in the order of fill.fields. The result
    // tells whether a value was set; a row whose keys find nothing returns false.
    fill.fill = [state, &data](int row, QList<Variant>& values, qsizetype first) {
        qsizetype k = first;
        bool any = false;
        for (Lookup& l : state->used) {
            const std::vector<Variant>* found = l.Find(data.ValueAt(row, l.key->Index()));
            for (size_t c = 0; c < l.targets.size(); ++c) {
                if (!l.targets[c])
                    continue;
                if (found && !found->at(c).IsEmpty()) {
                    values[k] = found->at(c);
                    any = true;
                }
                // Counts on even when nothing was found, so the next value still lands in its own
                // field's slot. If CurrName is slot 0 and its currency is unknown, CurrNameFC must
                // still go to slot 1.
                ++k;
            }
        }
        return any;
    };
    return fill;
}

void FillJournalLookups(ClientDataSet& data)
{
    const LineFill fill = JournalLookupFill(data);
    if (fill.fields.isEmpty())
        return;
    // The look-up columns may be read-only, so each flag is kept by position and put back after
    // the pass, whether it succeeds or throws.
    QList<bool> readOnly;
    for (Field* f : fill.fields) {
        readOnly << f->ReadOnly();
        f->SetReadOnly(false);
    }
    const auto restore = [&] {
        for (qsizetype i = 0; i < fill.fields.size(); ++i)
            fill.fields[i]->SetReadOnly(readOnly[i]);
    };
    // The filled values are the rows' own: nothing goes into the change log.
    const bool logging = data.LogChanges();
    // The previous setting is restored rather than simply switched on, since the caller may
    // already have logging off.
    data.SetLogChanges(false);
    try {
        data.SetFieldsInRows(fill.fields, [&](int row, QList<Variant>& values) { return fill.fill(row, values, 0); });
    } catch (...) {
        data.SetLogChanges(logging);
        restore();
        throw;
    }
    data.SetLogChanges(logging);
    restore();
}

} // namespace cashbank
