// VoucherLineMerge::Merge and the posting engine's use of it
// (TDocPosting::MergeVoucherLines): folds the voucher lines that would read
// the same in the ledger (same key fields, same side, same group) into the
// first of them and numbers the remaining lines in (ItGroupIndex, ItNum)
// order. The lines are read once, grouped through a hash of their keys and
// written back once, so the work grows linearly with the number of lines;
// lines of equal ItNum within a group keep the order they were appended in.

#include "client/docvouchers/VoucherLineMerge.h"

#include "client/docvouchers/DocPostingDM.h"

#include "client/docvouchers/PostingValues.h"
#include "platform/core/Errors.h"

#include <QHash>
#include <array>
#include <cstdint>
#include <algorithm>
#include <numeric>
#include <vector>

using platform::Decimal;
using platform::Field;
using namespace PostingValues;

namespace {

// The fields of a line that must agree for two lines to merge; ids compare
// as integers, texts exactly, PayDate by its text form.
constexpr const char* kKeyFields[] = {
    "ItAcctID", "ItCur", "ItExplanation", "TaxID", "Project", "SupplierID", "POCode", "CustomerID", "OGCode",
    "SOCode", "DeptID", "EmpID", "PartID", "FTCode", "WHCode", "DefRef1", "DefRef2", "DefRef3", "DefRef4",
    "DefRef5", "DefRef6", "DefRef7", "DefRef8", "OffsettingAcctID", "PayMethod", "PayNum", "PayDate"};

// The summed amounts, in this order.
constexpr const char* kSumFields[] = {"ItCredit", "ItDebit", "ItCreditFC", "ItDebitFC", "ItTotalFC", "BaseAmount"};
constexpr int kCredit = 0, kDebit = 1, kTotalFC = 4;
constexpr int kSums = 6;

bool IsIdField(const Field& field)
{
    using platform::FieldType;
    const FieldType t = field.DataType();
    return t == FieldType::Integer || t == FieldType::SmallInt || t == FieldType::Word || t == FieldType::LargeInt ||
           t == FieldType::AutoInc;
}

// The values of a line's key: the id fields as integers (a null id as 0),
// the texts as they are (a null text as empty), the group last among the
// ids. Hashed and compared by value; only the first line of each key keeps
// a copy.
struct KeyValues {
    std::array<std::int64_t, std::size(kKeyFields) + 1> ids{};
    std::array<QString, std::size(kKeyFields)> texts;
    bool operator==(const KeyValues& o) const { return ids == o.ids && texts == o.texts; }
};

size_t qHash(const KeyValues& k, size_t seed = 0)
{
    QtPrivate::QHashCombine combine;
    for (std::int64_t id : k.ids)
        seed = combine(seed, id);
    for (const QString& text : k.texts)
        seed = combine(seed, text);
    return seed;
}

struct Line {
    int group = 0;
    int num = 0;
    int key = 0;   // the key's number: lines of one number have equal keys
    std::array<Decimal, kSums> sums;
    Decimal qty;
    QString unit;
    int partID = 0;
    QString itCur;
    int survivor = -1;   // index of the line this one merges into; -1 when it stays
    bool credit = false, debit = false;
};

} // namespace

void VoucherLineMerge::Merge(platform::ClientDataSet& v, const Options& options)
{
    v.CheckBrowseMode();
    const Field* keyFields[std::size(kKeyFields)];
    bool idField[std::size(kKeyFields)];
    for (std::size_t i = 0; i < std::size(kKeyFields); ++i) {
        keyFields[i] = v.FindField(QLatin1String(kKeyFields[i]));
        idField[i] = keyFields[i] && IsIdField(*keyFields[i]);
    }
    Field* sumFields[kSums];
    for (int i = 0; i < kSums; ++i)
        sumFields[i] = v.FindField(QLatin1String(kSumFields[i]));
    const Field& groupField = v.FieldByName(QStringLiteral("ItGroupIndex"));
    const Field& numField = v.FieldByName(QStringLiteral("ItNum"));
    const Field* qtyField = v.FindField(QStringLiteral("Qty"));
    const Field* unitField = v.FindField(QStringLiteral("UMCode"));
    const Field* partField = v.FindField(QStringLiteral("PartID"));
    const Field* curField = v.FindField(QStringLiteral("ItCur"));

    // 1. Read every line once, in the dataset's natural order.
    std::vector<Line> lines;
    lines.reserve(std::size_t(v.RecordCount()));
    v.DisableControls();
    struct Enable {
        platform::ClientDataSet& d;
        ~Enable() { d.EnableControls(); }
    } enable{v};
    v.SetIndexFieldNames(QString());
    QHash<KeyValues, int> keys;
    KeyValues key;
    for (v.First(); !v.Eof(); v.Next()) {
        Line l;
        l.group = groupField.AsInteger();
        l.num = numField.AsInteger();
        for (std::size_t i = 0; i < std::size(kKeyFields); ++i) {
            const Field* f = keyFields[i];
            if (!f)
                continue;
            if (idField[i])
                key.ids[i] = f->AsLargeInt();
            else if (f->IsNull())
                key.texts[i].clear();
            else
                key.texts[i] = f->AsString();
        }
        key.ids.back() = l.group;
        auto known = keys.constFind(key);
        if (known == keys.constEnd())
            known = keys.insert(key, int(keys.size()));
        l.key = *known;
        for (int i = 0; i < kSums; ++i)
            l.sums[std::size_t(i)] = Exact(sumFields[i]);
        l.credit = !l.sums[kCredit].IsZero();
        l.debit = !l.sums[kDebit].IsZero();
        l.qty = Exact(qtyField);
        l.unit = unitField ? unitField->AsString() : QString();
        l.partID = partField ? partField->AsInteger() : 0;
        l.itCur = curField ? curField->AsString() : QString();
        lines.push_back(std::move(l));
    }

    // 2. The order of the voucher: group, then ItNum, then append order.
    std::vector<int> order(lines.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Line& x = lines[std::size_t(a)];
        const Line& y = lines[std::size_t(b)];
        return x.group != y.group ? x.group < y.group : x.num < y.num;
    });

    // 3. Each line merges into the first line before it (in that order) of
    // the same key that stays and whose side it lies on: a line with a debit
    // only into one with a debit, a credit only into one with a credit, a
    // line without amounts into the first with any. Lines with both amounts
    // take no line of the other side and are never merged themselves.
    struct Firsts {
        int debit = -1, credit = -1;
    };
    std::vector<Firsts> firsts(std::size_t(keys.size()));
    const auto earlier = [&](int a, int b) {
        if (a < 0)
            return b;
        if (b < 0)
            return a;
        return a < b ? a : b;
    };
    std::vector<int> position(lines.size());
    for (std::size_t p = 0; p < order.size(); ++p)
        position[std::size_t(order[p])] = int(p);
    for (std::size_t p = 0; p < order.size(); ++p) {
        Line& m = lines[std::size_t(order[p])];
        Firsts& f = firsts[std::size_t(m.key)];
        int into = -1;
        if (m.debit && !m.credit)
            into = f.debit;
        else if (m.credit && !m.debit)
            into = f.credit;
        else if (!m.debit && !m.credit)
            into = earlier(f.debit, f.credit);
        if (into >= 0) {
            m.survivor = order[std::size_t(into)];
            continue;
        }
        if (m.debit && f.debit < 0)
            f.debit = int(p);
        if (m.credit && f.credit < 0)
            f.credit = int(p);
    }

    // 4. Sums, quantities in the survivor's unit.
    std::vector<std::array<Decimal, kSums>> sums(lines.size());
    std::vector<Decimal> qty(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        sums[i] = lines[i].sums;
        qty[i] = lines[i].qty;
    }
    for (std::size_t p = 0; p < order.size(); ++p) {
        const Line& m = lines[std::size_t(order[p])];
        if (m.survivor < 0)
            continue;
        const std::size_t l = std::size_t(m.survivor);
        for (int i = 0; i < kSums; ++i)
            sums[l][std::size_t(i)] += m.sums[std::size_t(i)];
        Decimal q = m.qty;
        if (m.unit != lines[l].unit && m.partID > 0 && !q.IsZero() && options.convert)
            q = options.convert(m.partID, m.unit, lines[l].unit, q);
        qty[l] += q;
    }

    // 5. Write back in one pass: the lines that stay are copied, in their
    // natural order, into a fresh table of the same fields with their sums
    // and final numbers, which then replaces the lines (as new rows, as
    // they were: a voucher being built has only new rows). Deleting and
    // editing rows one at a time would search the change log each time.
    std::vector<int> finalNumber(lines.size(), 0);
    int number = 0;
    for (int index : order)
        if (lines[std::size_t(index)].survivor < 0)
            finalNumber[std::size_t(index)] = ++number;
    // The sums, the quantity and its price, and the final numbers of the
    // row under the cursor of `to` (v or the fresh table).
    const Field* priceField = v.FindField(QStringLiteral("Price"));
    const Field* docItField = v.FindField(QStringLiteral("DocIt"));
    const auto writeLine = [&](platform::ClientDataSet& to, std::size_t index) {
        const auto field = [&](const Field* f) { return f ? &to.Fields(f->Index()) : nullptr; };
        const auto& s = sums[index];
        for (int i = 0; i < kSums; ++i) {
            if (Field* f = field(sumFields[i])) {
                if (i == kTotalFC)
                    Store(*f, s[std::size_t(i)]);
                else
                    StoreOrNull(*f, s[std::size_t(i)]);
            }
        }
        const Decimal& q = qty[index];
        Field* writeQty = field(qtyField);
        if (!q.IsZero() && options.priceDigits && writeQty) {
            Store(*writeQty, q);
            if (Field* writePrice = field(priceField)) {
                Decimal price = Decimal::Divide(s[kTotalFC], q, options.priceDigits(lines[index].itCur));
                if (options.unsignedPrice && price.Sign() < 0)
                    price = -price;
                Store(*writePrice, price);
            }
        }
        field(docItField)->SetValue(platform::Variant(finalNumber[index]));
        field(&numField)->SetValue(platform::Variant(finalNumber[index]));
    };
    // A short voucher (a voucher per document) is written in place, its
    // folded lines deleted: copying the table would cost more than a few
    // edits and deletions.
    constexpr std::size_t InPlaceLines = 64;
    if (lines.size() <= InPlaceLines) {
        v.First();
        for (std::size_t index = 0; index < lines.size() && !v.Eof(); ++index) {
            if (lines[index].survivor >= 0) {
                v.Delete();   // the cursor stays on the next line
                continue;
            }
            v.Edit();
            writeLine(v, index);
            v.Post();
            v.Next();
        }
        v.First();
        return;
    }
    platform::ClientDataSet kept;
    kept.CopyStructure(v);
    const int fieldCount = v.FieldCount();
    std::size_t index = 0;
    for (v.First(); !v.Eof(); v.Next(), ++index) {
        if (lines[index].survivor >= 0)
            continue;
        kept.Append();
        for (int k = 0; k < fieldCount; ++k) {
            const Field& from = v.Fields(k);
            if (from.IsCalculated())
                continue;
            const platform::Variant value = from.Value();
            if (!value.IsEmpty())
                kept.Fields(k).SetValue(value);
        }
        writeLine(kept, index);
        kept.Post();
    }
    // The rows go over as they are, without a packet's encoding.
    v.RestoreSnapshot(kept.TakeSnapshot());
    v.First();
}

void TDocPosting::MergeVoucherLines()
{
    // The price's decimals by currency: the first document line of that
    // currency, else the currency list, else the session's home decimals.
    QHash<QString, int> digitsByCur;
    const auto priceDigits = [&](const QString& cur) {
        if (const auto found = digitsByCur.constFind(cur); found != digitsByCur.constEnd())
            return *found;
        int digits = -1;
        platform::ClientDataSet& docLines = *LinesData;
        const Field* lineCur = docLines.FindField(QStringLiteral("ItCur"));
        const Field* lineDigits = docLines.FindField(QStringLiteral("DeciDigit"));
        if (lineCur && lineDigits) {
            for (int row = 0; row < docLines.RecordCount(); ++row) {
                if (docLines.ValueAt(row, lineCur->Index()).ToString() == cur) {
                    digits = docLines.ValueAt(row, lineDigits->Index()).ToInt();
                    break;
                }
            }
        }
        if (digits < 0) {
            if (!cdsCurrency.Active()) {
                ++m_serverCalls;
                cdsCurrency.Open();
            }
            const platform::Variant listed =
                cdsCurrency.Lookup(QStringLiteral("CurrCode"), platform::Variant(cur), QStringLiteral("DeciDigit"));
            digits = listed.IsEmpty() ? Var(QStringLiteral("CURDIGIT")).ToInt() : listed.ToInt();
        }
        digitsByCur.insert(cur, digits);
        return digits;
    };

    VoucherLineMerge::Options options;
    options.convert = [this](int partID, const QString& from, const QString& to, const Decimal& q) {
        using platform::Variant;
        return Decimal::FromVariant(
            CallServer(QStringLiteral("UnitConvert"), {Variant(partID), Variant(from), Variant(to), Variant(q.ToDouble())}));
    };
    // Quantities and prices only for a document with lines. A voucher
    // line's price is never negative (as FillVoucherLine stores it): a
    // rebate or return line keeps its sign in the amounts and the quantity.
    if (LinesData)
        options.priceDigits = priceDigits;
    VoucherLineMerge::Merge(cdsVIt, options);
}
