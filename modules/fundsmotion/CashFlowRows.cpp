/*
 * Turns raw cash-flow records into the statement as it is displayed, and supplies currency and
 * level lookups. Complete copies the records into memory, numbers and titles them, fills amounts
 * as the options ask, may add a heading, and then writes everything back into the same data set.
 * SupplementaryLevelCode reads the code of level 15 from the server, while an empty code15 option
 * turns the supplementary handling in Complete off. CurrencyRow depends on the field order that
 * FillCurrencies sets up.
 */
#include "modules/fundsmotion/CashFlowRows.h"

#include "client/QXListDataDM.h"
#include "framework/QXDllExport.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QList>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;

namespace CashFlowRows {
namespace {

const QString kIndent = QStringLiteral("\u3000\u3000");
const QString kAdjustTitle = QStringLiteral("将净利润调节为经营活动现金流量净额");
const QString kAdjustShown = QStringLiteral("经营活动产生的现金流量净额");

bool Empty(const Variant& v) { return v.IsNull() || v.IsEmpty(); }

} // namespace

// Covers 1 to 30 and gives an empty string outside that range, so a later title simply shows no
// ordinal.
QString ChineseOrdinal(int n)
{
    static const QString digits = QStringLiteral("一二三四五六七八九");
    if (n < 1 || n > 30)
        return QString();
    QString text;
    const int tens = n / 10, ones = n % 10;
    // The tens digit is written only from 20 up: 10 gives 十、, 12 gives 十二、 and 25 gives 二十五、.
    if (tens > 1)
        text += digits[tens - 1];
    if (tens >= 1)
        text += QStringLiteral("十");
    if (ones > 0)
        text += digits[ones - 1];
    return text + QStringLiteral("、");
}

// Works in place; a closed data set is left alone and yields empty texts. It must run once per
// load, because a second pass would put ordinals and indents in front of texts that already have
// them.
Remembered Complete(ClientDataSet& ds, const Options& o)
{
    Remembered remembered;
    if (!ds.Active())
        return remembered;
    const auto at = [&ds](const char* f) {
        const platform::Field* field = ds.FindField(QLatin1String(f));
        return field ? field->Index() : -1;
    };
    // The number, ID, level, description and code fields must exist, as their indexes are used
    // unchecked. The amount fields may be missing for the zero filling, but with yearCashRows a
    // present LJTotal requires the other three as well.
    const int fRow = at("RowID"), fNum = at("DacvNum"), fID = at("DacvID"), fLevel = at("DacvLevel"), fDesc = at("DacvDesc"),
              fCode = at("DacvCode"), fNumID = at("NumID"), fLevels = at("DacvLevels"), fTotal = at("DacvTotal"),
              fTotalFC = at("DacvTotalFC"), fLJ = at("LJTotal"), fLJFC = at("LJTotalFC");
    const int fields = ds.FieldCount();
    QList<platform::VariantArray> rows;
    for (int r = 0; r < ds.RecordCount(); ++r) {
        platform::VariantArray values;
        for (int f = 0; f < fields; ++f)
            values.push_back(ds.ValueAt(r, f));
        rows.append(values);
    }
    const auto text = [](const Variant& v) { return Empty(v) ? QString() : v.ToString(); };
    int line = 0, title = 0;
    int supplementary = -1;
    for (int r = 0; r < rows.size(); ++r) {
        platform::VariantArray& row = rows[r];
        const int num = row[size_t(fNum)].ToInt(), id = row[size_t(fID)].ToInt();
        const QString code = text(row[size_t(fCode)]);
        QString desc = text(row[size_t(fDesc)]);
        // Title rows with DacvNum 0 get no line number, except the closing row -101, which counts
        // as a line.
        if (num != 0 || id == -101) {
            const Variant number(++line);
            row[size_t(fNumID)] = number;
        }
        // Both texts are taken before ordinals and indents are added, so the caller receives the
        // plain wording.
        if (row[size_t(fLevel)].ToInt() == 14)
            remembered.netIncrease = desc;
        if (id == -5)
            remembered.closingNet = desc;
        if (num == 0 || num == 1) {
            // The row whose code equals code15 keeps its text, restarts the count and marks where
            // the heading goes. Titles whose code contains code15 then run 1、, 2、 and so on, while
            // the others run 一、, 二、.
            if (!o.code15.isEmpty() && code == o.code15) {
                title = 0;
                supplementary = r;
            } else if (!o.code15.isEmpty() && code.contains(o.code15)) {
                desc = QString::number(++title) + QStringLiteral("、") + desc;
            } else {
                desc = ChineseOrdinal(++title) + desc;
            }
        }
        // Compares the text still stored in the row, since desc may already carry an ordinal; the
        // replacement wording therefore appears without one.
        if (row[size_t(fLevels)].ToInt() != 1)
            desc = kIndent + (text(row[size_t(fDesc)]) == kAdjustTitle ? kAdjustShown : desc);
        const Variant shown(desc);
        row[size_t(fDesc)] = shown;
        if (o.zeros && (num != 0 || id == -101))
            for (int f : {fTotal, fTotalFC, fLJ, fLJFC})
                if (f >= 0 && Empty(row[size_t(f)])) {
                    const Variant zero(0.0);
                    row[size_t(f)] = zero;
                }
    }
    if (o.yearCashRows && fLJ >= 0) {
        platform::VariantArray* closing = nullptr;
        platform::VariantArray* opening = nullptr;
        const platform::VariantArray* net = nullptr;
        for (platform::VariantArray& row : rows) {
            const int id = row[size_t(fID)].ToInt();
            if (id == -101)
                closing = &row;
            else if (id == -100)
                opening = &row;
            else if (!net && row[size_t(fLevel)].ToInt() == 14)
                net = &row;
        }
        // The year's closing cash equals the period's, so it is copied first; the opening value
        // below is computed from that copy. With closing 500 and a yearly net increase of 120, the
        // opening becomes 380.
        if (closing) {
            (*closing)[size_t(fLJ)] = (*closing)[size_t(fTotal)];
            (*closing)[size_t(fLJFC)] = (*closing)[size_t(fTotalFC)];
            if (opening) {
                const auto minus = [&](int fClose, int fNet) {
                    const Variant c = (*closing)[size_t(fClose)];
                    const Variant n = net ? (*net)[size_t(fNet)] : Variant();
                    const Decimal d = (Empty(c) ? Decimal() : Decimal::FromVariant(c)) - (Empty(n) ? Decimal() : Decimal::FromVariant(n));
                    // One missing amount counts as zero, but when both are missing the cell stays
                    // blank.
                    return Empty(c) && Empty(n) ? Variant() : d.ToVariant();
                };
                (*opening)[size_t(fLJ)] = minus(fLJ, fLJ);
                (*opening)[size_t(fLJFC)] = minus(fLJFC, fLJFC);
            }
        }
    }
    // Inserted only now, because the row pointers used above would not survive a change of the
    // list. The heading also escapes numbering and zero filling this way.
    if (supplementary >= 0) {
        // Counted before the insertion: 40 rows give the heading RowID 10041.
        const int rowID = int(rows.size()) + 10001;
        platform::VariantArray heading;
        for (int f = 0; f < fields; ++f) {
            if (f == fRow)
                heading.append(Variant(rowID));
            else if (f == fNum)
                heading.append(Variant(8));
            else if (f == fID)
                heading.append(Variant(-102));
            else if (f == fLevel)
                heading.append(Variant(0));
            else if (f == fLevels)
                heading.append(Variant(1));
            else if (f == fDesc)
                heading.append(Variant(QStringLiteral("补充资料：")));
            else if (f == fCode)
                heading.append(Variant(o.code15));
            else
                heading.append(Variant());
        }
        rows.insert(supplementary, heading);
    }
    // Bound controls are held off while the data set is emptied and refilled. Merging the change
    // log afterwards makes the rewritten rows the unmodified baseline, so they do not count as
    // pending edits.
    ds.DisableControls();
    ds.EmptyDataSet();
    for (const platform::VariantArray& row : rows)
        ds.AppendRecord(row);
    ds.MergeChangeLog();
    ds.First();
    ds.EnableControls();
    return remembered;
}

void FillCurrencies(ClientDataSet& list)
{
    using platform::FieldType;
    // CurrCode must stay the first field, because CurrencyRow reads column 0.
    list.AddField(QStringLiteral("CurrCode"), FieldType::String, 8);
    list.AddField(QStringLiteral("CurrName"), FieldType::String, 32);
    list.AddField(QStringLiteral("FormatStr"), FieldType::String, 64);
    list.AddField(QStringLiteral("DeciDigit"), FieldType::Integer);
    list.AddField(QStringLiteral("FixPrcnt"), FieldType::Float);
    list.CreateDataSet();
    const auto add = [&list](const Variant& code, const Variant& name, const Variant& format, const Variant& digits,
                             const Variant& rate) {
        list.Append();
        list.FieldByName(QStringLiteral("CurrCode")).SetValue(code);
        list.FieldByName(QStringLiteral("CurrName")).SetValue(name);
        list.FieldByName(QStringLiteral("FormatStr")).SetValue(format);
        list.FieldByName(QStringLiteral("DeciDigit")).SetValue(digits);
        list.FieldByName(QStringLiteral("FixPrcnt")).SetValue(rate);
        list.Post();
    };
    add(Variant(QStringLiteral("ALLCUR")), Variant(QStringLiteral("(综合本位币)")), Variant(), Variant(), Variant());
    ClientDataSet* cur = nullptr;
    // If the currency data set cannot be had, the error is swallowed and the list holds just the
    // ALLCUR entry.
    if (QXDllExport::ListData)
        try {
            cur = &QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_DocCur"));
        } catch (const platform::Error&) {
        }
    if (cur && cur->Active())
        for (int r = 0; r < cur->RecordCount(); ++r) {
            const auto value = [cur, r](const char* f) {
                const platform::Field* field = cur->FindField(QLatin1String(f));
                return field ? cur->ValueAt(r, field->Index()) : Variant();
            };
            add(value("CurrCode"), value("CurrName"), value("FormatStr"), value("DeciDigit"), value("FixPrcnt"));
        }
    list.MergeChangeLog();
}

// ALLCUR stands for amounts in the local currency, so its lookup goes to that currency's row: with
// local currency CNY it finds the CNY row. Returns -1 when no row matches.
int CurrencyRow(const ClientDataSet& list, const QString& code, const QString& localCurrency)
{
    const QString shown = code == u"ALLCUR" ? localCurrency : code;
    auto& ds = const_cast<ClientDataSet&>(list);
    for (int r = 0; r < ds.RecordCount(); ++r)
        if (ds.ValueAt(r, 0).ToString() == shown)
            return r;
    return -1;
}

// A server error and an absent level both give an empty string. Passed on as code15, that makes
// Complete number all titles with Chinese ordinals and add no heading.
QString SupplementaryLevelCode()
{
    ClientDataSet levels;
    levels.SetRemoteServer(QXDllExport::ShellConnection);
    levels.SetProviderName(QStringLiteral("QX_FINBaseACheckLevels"));
    levels.SetCommandText(QStringLiteral("WHERE DacvLevel = 15"));
    try {
        levels.Open();
        if (!levels.IsEmpty())
            return levels.FieldByName(QStringLiteral("DacvLevelCode")).AsString();
    } catch (const platform::Error&) {
    }
    return QString();
}

} // namespace CashFlowRows
