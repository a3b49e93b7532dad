#include "modules/cashbank/ListLookups.h"

#include "framework/QXDllExport.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QHash>

#include <vector>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace cashbank {

namespace {

// Rows of a small table by their key: the values of the named columns.
struct Table {
    QHash<QString, std::vector<Variant>> rows;

    void Read(const QString& provider, const QString& key, const QStringList& columns)
    {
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
            rows.insert(ds.ValueAt(r, k).ToString(), std::move(values));
        }
    }
};

// One look-up: the line's key column, the table and, for each of the
// table's columns read, the list's field it fills (or none).
struct Lookup {
    Field* key = nullptr;
    const Table* table = nullptr;
    std::vector<Field*> targets;
};

} // namespace

void FillJournalLookups(ClientDataSet& data)
{
    if (!data.Active() || data.RecordCount() == 0)
        return;
    const auto find = [&](const char* name) { return data.FindField(QLatin1String(name)); };
    Table currencies, periods;
    currencies.Read(QStringLiteral("QX_DMCurrency"), QStringLiteral("CurrCode"),
                    {QStringLiteral("CurrName"), QStringLiteral("FormatStr")});
    periods.Read(QStringLiteral("QX_FINPostingPeriods"), QStringLiteral("PeriodID"),
                 {QStringLiteral("PeriodCode"), QStringLiteral("PeriodName"), QStringLiteral("Year"),
                  QStringLiteral("CashierPost")});
    const std::vector<Lookup> all{
        {find("ItCur"), &currencies, {find("CurrName"), nullptr}},
        {find("ItCurFC"), &currencies, {find("CurrNameFC"), find("FormatStrFC")}},
        {find("PeriodID"), &periods, {find("PeriodCode"), find("PeriodName"), nullptr, nullptr}},
        {find("DocPeriodID"), &periods, {nullptr, nullptr, find("DocPeriodYear"), find("CashierPost")}},
        {find("CollatePeriod"), &periods, {find("CollatePeriodCode"), find("CollatePeriodName"), nullptr, nullptr}}};
    std::vector<Lookup> lookups;
    QList<Field*> fields;
    for (const Lookup& l : all) {
        if (!l.key)
            continue;
        Lookup used{l.key, l.table, {}};
        for (Field* f : l.targets) {
            used.targets.push_back(f);
            if (f)
                fields << f;
        }
        lookups.push_back(std::move(used));
    }
    if (fields.isEmpty())
        return;
    QList<bool> readOnly;
    for (Field* f : fields) {
        readOnly << f->ReadOnly();
        f->SetReadOnly(false);
    }
    const auto restore = [&] {
        for (qsizetype i = 0; i < fields.size(); ++i)
            fields[i]->SetReadOnly(readOnly[i]);
    };
    try {
        data.SetFieldsInRows(fields, [&](int row, QList<Variant>& values) {
            qsizetype k = 0;
            bool any = false;
            for (const Lookup& l : lookups) {
                const Variant key = data.ValueAt(row, l.key->Index());
                const auto found = key.IsEmpty() ? l.table->rows.cend() : l.table->rows.constFind(key.ToString());
                for (size_t c = 0; c < l.targets.size(); ++c) {
                    if (!l.targets[c])
                        continue;
                    if (found != l.table->rows.cend() && !found->at(c).IsEmpty()) {
                        values[k] = found->at(c);
                        any = true;
                    }
                    ++k;
                }
            }
            return any;
        });
    } catch (...) {
        restore();
        throw;
    }
    restore();
    data.MergeChangeLog();
}

} // namespace cashbank
