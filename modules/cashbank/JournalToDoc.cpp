#include "modules/cashbank/JournalToDoc.h"

#include "client/IQXShell.h"
#include "controls/QXUtils.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "ledger/VoucherApply.h"
#include "ledger/VoucherDelete.h"
#include "modules/cashbank/JournalImport.h"
#include "modules/cashbank/LineFields.h"
#include "platform/core/DateTime.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>
#include <vector>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace cashbank {

namespace {

constexpr int VoucherType = 2101;

// The journal line a voucher is made from.
struct Journal {
    int journalID = 0;
    QDate date;
    int dateIndex = 0;
    int periodID = 0, periodYear = 0, periodNo = 0;
    int acctID = 0, offsettingAcctID = 0;
    QString acctCode, acctName, itCur, offsettingDesc, offsettingCurr, explanation, handler;
    Decimal exchRate, debit, credit, debitFC, creditFC, totalFC;
    int accesCount = 0;
    bool hasPayment = false;
    Variant payDate, payNum, payMethod, payID;
    QHash<QString, Variant> items;   // voucher field → value
};

// A voucher line being made.
struct Line {
    int docIt = 0, itNum = 0, offsettingDocIt = 0;
    int acctID = 0, offsettingAcctID = 0;
    bool journalSide = false;
    bool merged = false;   // folded into an earlier line (dropped after the merge pass)
    QString itDesc, offsettingItDesc, explanation, ref1, itCur;
    Decimal exchRate, debit, credit, debitFC, creditFC, totalFC;
    bool hasPayment = false;
    Variant payDate, payNum, payMethod, payID;
    QHash<QString, Variant> items;
};

// The check-item fields a source has, found once for a run over it.
using ItemFields = QList<std::pair<QString, const platform::Field*>>;

ItemFields ItemFieldsOf(const ClientDataSet& source)
{
    ItemFields present;
    for (const QString& f : CheckItemFields())
        if (const platform::Field* field = source.FindField(f))
            present.append({f, field});
    return present;
}

// The voucher check items of a journal line: the same names, the project's
// code also as the voucher's Project. Only the items the line has are kept
// (a missing one reads as empty, and the voucher line's field stays NULL).
QHash<QString, Variant> ItemsOf(const ItemFields& present)
{
    QHash<QString, Variant> items;
    for (const auto& [name, field] : present) {
        Variant v = field->Value();
        if (!v.IsEmpty())
            items.insert(name, std::move(v));
    }
    if (items.contains(QStringLiteral("ProjCode")))
        items.insert(QStringLiteral("Project"), items.value(QStringLiteral("ProjCode")));
    return items;
}

// The source's fields a journal line is read from, found once for a run
// (nullptr: the source lacks it, read as empty).
struct JournalFields {
    explicit JournalFields(const ClientDataSet& s)
        : items(ItemFieldsOf(s))
    {
        for (auto& [field, name] : std::initializer_list<std::pair<const Field**, const char*>>{
                 {&journalID, "JournalID"},       {&date, "DocDate"},       {&dateIndex, "DateIndex"},
                 {&periodID, "DocPeriodID"},      {&periodYear, "DocPeriodYear"}, {&periodNo, "DocPeriodNo"},
                 {&acctID, "ItAcctID"},           {&offsettingAcctID, "OffsettingAcctID"},
                 {&acctCode, "AcctCode"},         {&acctName, "AcctName"},  {&itCur, "ItCur"},
                 {&offsettingDesc, "OffsettingDesc"}, {&offsettingCurr, "OAC_CurrCode"},
                 {&explanation, "ItExplanation"}, {&handler, "Handler"},   {&exchRate, "ExchRate"},
                 {&debit, "ItDebit"},             {&credit, "ItCredit"},   {&debitFC, "ItDebitFC"},
                 {&creditFC, "ItCreditFC"},       {&totalFC, "ItTotalFC"}, {&accesCount, "AccesCount"},
                 {&payDate, "PayDate"},           {&payNum, "PayNum"},     {&payMethod, "PayMethod"},
                 {&payID, "PayID"}})
            *field = s.FindField(QLatin1String(name));
    }
    ItemFields items;
    const Field *journalID, *date, *dateIndex, *periodID, *periodYear, *periodNo, *acctID, *offsettingAcctID, *acctCode,
        *acctName, *itCur, *offsettingDesc, *offsettingCurr, *explanation, *handler, *exchRate, *debit, *credit,
        *debitFC, *creditFC, *totalFC, *accesCount, *payDate, *payNum, *payMethod, *payID;
};

// As FieldInt, FieldText, FieldAmount and FieldValue, on a found field.
// Each reads the field's value once.
int IntOf(const Field* f)
{
    if (!f)
        return 0;
    const Variant v = f->Value();
    return v.IsEmpty() ? 0 : v.ToInt();
}

QString TextOf(const Field* f)
{
    if (!f)
        return QString();
    const Variant v = f->Value();
    if (v.IsEmpty())
        return QString();
    return v.Type() == platform::VariantType::String ? v.ToString().trimmed() : f->AsString().trimmed();
}

Decimal AmountOf(const Field* f)
{
    if (!f)
        return Decimal();
    const Variant v = f->Value();
    return v.IsEmpty() ? Decimal() : Decimal::FromVariant(v).Round(6);
}

Variant ValueOf(const Field* f)
{
    return f ? f->Value() : Variant::Null();
}

Journal ReadJournal(const JournalFields& s)
{
    Journal j;
    j.journalID = IntOf(s.journalID);
    if (s.date && !s.date->IsNull())
        j.date = s.date->AsDateTime().Date();
    j.dateIndex = IntOf(s.dateIndex);
    j.periodID = IntOf(s.periodID);
    j.periodYear = IntOf(s.periodYear);
    j.periodNo = IntOf(s.periodNo);
    j.acctID = IntOf(s.acctID);
    j.offsettingAcctID = IntOf(s.offsettingAcctID);
    j.acctCode = TextOf(s.acctCode);
    j.acctName = TextOf(s.acctName);
    j.itCur = TextOf(s.itCur);
    j.offsettingDesc = TextOf(s.offsettingDesc);
    j.offsettingCurr = TextOf(s.offsettingCurr);
    j.explanation = TextOf(s.explanation);
    j.handler = TextOf(s.handler);
    j.exchRate = AmountOf(s.exchRate);
    j.debit = AmountOf(s.debit);
    j.credit = AmountOf(s.credit);
    j.debitFC = AmountOf(s.debitFC);
    j.creditFC = AmountOf(s.creditFC);
    j.totalFC = AmountOf(s.totalFC);
    j.accesCount = IntOf(s.accesCount);
    j.hasPayment = s.payDate != nullptr;
    if (j.hasPayment) {
        j.payDate = ValueOf(s.payDate);
        j.payNum = ValueOf(s.payNum);
        j.payMethod = ValueOf(s.payMethod);
        j.payID = ValueOf(s.payID);
    }
    j.items = ItemsOf(s.items);
    return j;
}

QString LogHead(const Journal& j)
{
    return QStringLiteral("日期:") + QXUtils::FormatDateYMD(platform::DateTime::FromDate(j.date)) +
           QStringLiteral("顺序号:") + QString::number(j.dateIndex);
}

// The journal-side line and the offsetting line of j, numbered after the
// m lines the voucher has.
void AddPair(std::vector<Line>& lines, const Journal& j, const ToDocOptions& o)
{
    const int m = int(lines.size());
    const bool ownIsDebit = !j.debitFC.IsZero();
    const int debitNo = m + 1;
    const int creditNo = o.alternate ? m + 2 : m + 100001;
    const QString ownDesc = o.includeAcctCode ? j.acctCode + QStringLiteral(" - ") + j.acctName : j.acctName;

    Line own;
    own.journalSide = true;
    own.docIt = own.itNum = ownIsDebit ? debitNo : creditNo;
    own.offsettingDocIt = ownIsDebit ? creditNo : debitNo;
    own.acctID = j.acctID;
    own.offsettingAcctID = j.offsettingAcctID;
    own.itDesc = ownDesc;
    own.offsettingItDesc = j.offsettingDesc;
    own.explanation = j.explanation;
    own.hasPayment = j.hasPayment;
    own.payDate = j.payDate;
    own.payNum = j.payNum;
    own.payMethod = j.payMethod;
    own.payID = j.payID;
    own.ref1 = QString::number(j.journalID);
    own.debit = j.debit;
    own.credit = j.credit;
    own.itCur = j.itCur;
    own.exchRate = j.exchRate;
    own.debitFC = j.debitFC;
    own.creditFC = j.creditFC;
    own.totalFC = j.totalFC;

    Line other;
    other.docIt = other.itNum = own.offsettingDocIt;
    other.offsettingDocIt = own.docIt;
    other.acctID = j.offsettingAcctID;
    other.offsettingAcctID = j.acctID;
    other.itDesc = j.offsettingDesc;
    other.offsettingItDesc = ownDesc;
    other.explanation = j.explanation;
    other.items = j.items;
    other.debit = j.credit;
    other.credit = j.debit;
    if (j.offsettingCurr != u"ALLCUR" && !j.offsettingCurr.isEmpty() && j.offsettingCurr != j.itCur) {
        // An offsetting account kept in another currency: the line in the
        // system currency, its local amounts as its amounts.
        other.itCur = QXDllExport::SysValues.SysCur;
        other.exchRate = Decimal::FromDouble(QXDllExport::SysValues.CurRates);
        other.debitFC = j.credit;
        other.creditFC = j.debit;
        other.totalFC = ownIsDebit ? j.debit : j.credit;
    } else {
        other.itCur = j.itCur;
        other.exchRate = j.exchRate;
        other.debitFC = j.creditFC;
        other.creditFC = j.debitFC;
        other.totalFC = j.totalFC;
    }
    lines.push_back(std::move(own));
    lines.push_back(std::move(other));
}

// Stable by ItNum. The positions are sorted and each line moved once: a
// line is a few hundred bytes, and sorting the lines themselves moved each
// of thousands about a dozen times.
void SortByNumber(std::vector<Line>& lines)
{
    std::vector<int> order(lines.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return lines[size_t(a)].itNum < lines[size_t(b)].itNum; });
    bool sorted = true;
    for (size_t i = 0; i < order.size() && sorted; ++i)
        sorted = order[i] == int(i);
    if (sorted)
        return;
    std::vector<Line> moved;
    moved.reserve(lines.size());
    for (int i : order)
        moved.push_back(std::move(lines[size_t(i)]));
    lines = std::move(moved);
}

void Renumber(std::vector<Line>& lines, int oldNo, int newNo, int except = -1)
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (int(i) != except && lines[i].offsettingDocIt == oldNo)
            lines[i].offsettingDocIt = newNo;
}

bool SameItems(const Line& a, const Line& b)
{
    static const QStringList ids{QStringLiteral("SupplierID"), QStringLiteral("CustomerID"), QStringLiteral("DeptID"),
                                 QStringLiteral("EmpID"),      QStringLiteral("PartID"),     QStringLiteral("DefRef1"),
                                 QStringLiteral("DefRef2"),    QStringLiteral("DefRef3"),    QStringLiteral("DefRef4"),
                                 QStringLiteral("DefRef5"),    QStringLiteral("DefRef6"),    QStringLiteral("DefRef7"),
                                 QStringLiteral("DefRef8")};
    static const QStringList codes{QStringLiteral("Project"), QStringLiteral("POCode"), QStringLiteral("OGCode"),
                                   QStringLiteral("SOCode"),  QStringLiteral("FTCode"), QStringLiteral("WHCode")};
    if (a.items.isEmpty() && b.items.isEmpty())
        return true;
    const auto value = [](const Line& l, const QString& name) { return l.items.value(name); };
    for (const QString& f : ids) {
        const Variant x = value(a, f), y = value(b, f);
        if ((x.IsEmpty() ? 0 : x.ToInt()) != (y.IsEmpty() ? 0 : y.ToInt()))
            return false;
    }
    for (const QString& f : codes) {
        const Variant x = value(a, f), y = value(b, f);
        if ((x.IsEmpty() ? QString() : x.ToString().trimmed()) != (y.IsEmpty() ? QString() : y.ToString().trimmed()))
            return false;
    }
    return true;
}

QString TextValue(const Variant& v)
{
    return v.IsEmpty() ? QString() : v.ToString().trimmed();
}

int IntValue(const Variant& v)
{
    return v.IsEmpty() ? 0 : v.ToInt();
}

// Merging, netting, the sign pass and the alternating order of the
// summarised voucher's lines (sorted by ItNum on entry and on return).
void MergeSummaryLines(std::vector<Line>& lines, const QSet<int>& ownAccounts, const ToDocOptions& o)
{
    for (Line& l : lines)
        l.journalSide = ownAccounts.contains(l.acctID);
    // A merged line's number → the number of the line it went into: the
    // pair references are moved once after the pass (a head line is never
    // merged later, so no number is moved twice).
    QHash<int, int> mergedInto;
    for (size_t mi = 0; mi < lines.size(); ++mi) {
        Line& m = lines[mi];
        if (m.merged)
            continue;
        const bool kind = o.net || (o.mergeDebits && !m.debit.IsZero()) || (o.mergeCredits && !m.credit.IsZero());
        const bool side = (m.journalSide && o.mergeOwn) || (!m.journalSide && o.mergeOffsetting);
        if (!kind || !side)
            continue;
        const bool ownDebit = !m.debit.IsZero();
        Decimal debit = m.debit, credit = m.credit, debitFC = m.debitFC, creditFC = m.creditFC;
        QString explanation = m.explanation, ref1 = m.ref1;
        for (size_t xi = mi + 1; xi < lines.size(); ++xi) {
            Line& x = lines[xi];
            if (x.merged)
                continue;
            bool merges = x.acctID == m.acctID && x.itCur == m.itCur &&
                          (!o.sameExplanation || x.explanation == m.explanation) && SameItems(m, x);
            if (merges && o.samePayment)
                merges = IntValue(x.payMethod) == IntValue(m.payMethod) && TextValue(x.payDate) == TextValue(m.payDate);
            if (merges)
                merges = (!credit.IsZero() && x.debit.IsZero() && o.mergeCredits) ||
                         (!debit.IsZero() && x.credit.IsZero() && o.mergeDebits) || o.net;
            if (!merges)
                continue;
            if (!o.sameExplanation && !x.explanation.isEmpty() && !explanation.contains(x.explanation))
                explanation += u';' + x.explanation;
            if (!x.ref1.isEmpty()) {
                if (!ref1.isEmpty())
                    ref1 += u',';
                ref1 += x.ref1;
            }
            mergedInto.insert(x.docIt, m.docIt);
            debit += x.debit;
            credit += x.credit;
            debitFC += x.debitFC;
            creditFC += x.creditFC;
            // Marked, not erased: erasing from the middle moved every later
            // line once per merge (quadratic in a run of thousands).
            x.merged = true;
        }
        Line& w = lines[mi];
        if (o.net) {
            if (ownDebit) {
                debit -= credit;
                debitFC -= creditFC;
                credit = creditFC = Decimal();
            } else {
                credit -= debit;
                creditFC -= debitFC;
                debit = debitFC = Decimal();
            }
        }
        w.debit = debit;
        w.credit = credit;
        w.debitFC = debitFC;
        w.creditFC = creditFC;
        w.totalFC = !creditFC.IsZero() ? creditFC : debitFC;
        w.ref1 = ref1;
        w.explanation = explanation;
    }
    std::erase_if(lines, [](const Line& l) { return l.merged; });
    if (!mergedInto.isEmpty())
        for (Line& l : lines)
            if (const auto to = mergedInto.constFind(l.offsettingDocIt); to != mergedInto.cend())
                l.offsettingDocIt = *to;

    if (o.net) {
        // Zero lines go until a debit and a credit line have been seen.
        bool seenDebit = false, seenCredit = false;
        for (size_t i = 0; i < lines.size() && !(seenDebit && seenCredit);) {
            if (lines[i].debit.IsZero() && lines[i].credit.IsZero()) {
                lines.erase(lines.begin() + std::ptrdiff_t(i));
                continue;
            }
            seenDebit = seenDebit || !lines[i].debit.IsZero();
            seenCredit = seenCredit || !lines[i].credit.IsZero();
            ++i;
        }
        bool changed = false;
        if (seenDebit && seenCredit) {
            for (Line& l : lines) {
                if (l.debit < Decimal()) {
                    l.credit = -l.debit;
                    l.creditFC = -l.debitFC;
                    l.debit = l.debitFC = Decimal();
                    changed = true;
                } else if (l.credit < Decimal()) {
                    l.debit = -l.credit;
                    l.debitFC = -l.creditFC;
                    l.credit = l.creditFC = Decimal();
                    changed = true;
                }
                if (changed)
                    l.totalFC = !l.creditFC.IsZero() ? l.creditFC : l.debitFC;
            }
        }
        if (changed) {
            int k = 0;
            for (size_t i = 0; i < lines.size(); ++i) {
                Line& l = lines[i];
                if (!l.debit.IsZero() || l.itNum >= 500000)
                    continue;
                const int no = 500000 + 1000 * ++k;
                Renumber(lines, l.docIt, no, int(i));
                l.docIt = l.itNum = no;
            }
            SortByNumber(lines);
        }
    }

    if (o.alternate) {
        Decimal d, c;
        int open = -1;
        for (size_t i = 0; i < lines.size(); ++i) {
            Line& v = lines[i];
            if (!v.debit.IsZero() && !c.IsZero() && open >= 0) {
                if (d == c) {
                    d = c = Decimal();
                    open = -1;
                } else {
                    Line& credit = lines[size_t(open)];
                    const int vNo = v.docIt, cNo = credit.docIt;
                    for (Line& l : lines) {
                        if (l.offsettingDocIt == vNo)
                            l.offsettingDocIt = cNo;
                        else if (l.offsettingDocIt == cNo)
                            l.offsettingDocIt = vNo;
                    }
                    c -= credit.credit;
                    d += v.debit;
                    credit.docIt = credit.itNum = vNo;
                    v.docIt = v.itNum = cNo;
                    std::swap(lines[size_t(open)], lines[i]);
                    open = open + 1;
                    // The moved credit line is visited now in V's place.
                }
            }
            Line& now = lines[i];
            if (!now.credit.IsZero() && open < 0)
                open = int(i);
            d += now.debit;
            c += now.credit;
            if (d == c) {
                d = c = Decimal();
                open = -1;
            }
        }
    }
}

struct Voucher {
    int docEntry = 0;
    QString docNum;
    Journal head;
    std::vector<Line> lines;
    QList<int> journalIDs;
    Decimal total;
};

// A new voucher header and its number (taken now, before any voucher lock).
void TakeKey(Voucher& v, const ToDocOptions& o)
{
    v.docEntry = QXDllExport::GetNewEntityID(QString::number(VoucherType), true);
    if (v.docEntry < 1)
        throw platform::Error(QXDllExport::GetServerErrorText());
    v.docNum = QXDllExport::GetNextDocNum(VoucherType, o.numCa, true, platform::DateTime::FromDate(v.head.date));
    if (v.docNum.isEmpty()) {
        const QString text = QXDllExport::GetServerErrorText();
        throw platform::Error(text.isEmpty() ? QStringLiteral("没有取得凭证号，不能保存凭证（凭证字 %1）。").arg(o.numCa) : text);
    }
}

void WriteHeader(ClientDataSet& e, const Voucher& v, const ToDocOptions& o, const Decimal& total)
{
    const Variant date(platform::DateTime::FromDate(v.head.date));
    e.Append();
    PutField(e, "DocEntry", Variant(v.docEntry));
    PutField(e, "ObjType", Variant(VoucherType));
    PutField(e, "DocType", Variant(QStringLiteral("01")));
    PutField(e, "NumCa", Variant(o.numCa));
    PutField(e, "DocNum", Variant(v.docNum));
    PutField(e, "DocDate", date);
    PutField(e, "TaxDate", date);
    PutField(e, "DueDate", date);
    PutField(e, "PeriodID", Variant(v.head.periodID));
    PutField(e, "DocIndex", Variant(0));   // the voucher hook gives it under the voucher lock
    for (const char* f : {"HandWrtten", "Printed", "ApproveTag", "CheckTag", "DueTag", "Reverse", "AdjustmentTran",
                          "FixedExRate"})
        PutField(e, f, Variant(false));
    PutField(e, "AutoTag", Variant(QStringLiteral("N")));
    PutField(e, "AccesCount", Variant(v.head.accesCount));
    PutField(e, "Handler", v.head.handler.isEmpty() ? Variant::Null() : Variant(v.head.handler));
    PutField(e, "DocCur", Variant(QXDllExport::SysValues.SysCur));
    PutField(e, "DocRate", Variant(QXDllExport::SysValues.CurRates));
    PutField(e, "DocDebit", total.ToVariant());
    PutField(e, "DocCredit", total.ToVariant());
    PutField(e, "ForType", Variant(QStringLiteral("Cash")));
    PutField(e, "DocStatus", Variant(QStringLiteral("CG")));
    PutField(e, "StatusDesc", Variant(QStringLiteral("草稿")));
    PutField(e, "Maker", Variant(QXDllExport::GetUserName()));
    PutField(e, "MakerID", Variant(QXDllExport::GetUserID()));
    PutField(e, "MakeDate", Variant(QXDllExport::GetSysDate()));
    e.Post();
}

void WriteLines(ClientDataSet& ds, const Voucher& v)
{
    const Variant date(platform::DateTime::FromDate(v.head.date));
    for (const Line& l : v.lines) {
        ds.Append();
        PutField(ds, "DocEntry", Variant(v.docEntry));
        PutField(ds, "DocIt", Variant(l.docIt));
        PutField(ds, "ItNum", Variant(l.itNum));
        PutField(ds, "OffsettingDocIt", Variant(l.offsettingDocIt));
        PutField(ds, "DueDate", date);
        PutField(ds, "TaxDate", date);
        PutField(ds, "PostDate", date);
        PutField(ds, "ItStatus", Variant(QStringLiteral("0")));
        PutField(ds, "ItAcctID", Variant(l.acctID));
        PutField(ds, "OffsettingAcctID", Variant(l.offsettingAcctID));
        PutField(ds, "ItDesc", Variant(l.itDesc));
        PutField(ds, "OffsettingItDesc", Variant(l.offsettingItDesc));
        PutField(ds, "ItExplanation", Variant(l.explanation));
        PutField(ds, "ItExExplanation", Variant(l.explanation));
        if (l.hasPayment) {
            PutField(ds, "PayDate", l.payDate);
            PutField(ds, "PayNum", l.payNum);
            PutField(ds, "PayMethod", l.payMethod);
            PutField(ds, "PayID", l.payID);
        }
        for (auto it = l.items.cbegin(); it != l.items.cend(); ++it)
            PutField(ds, it.key(), it.value());
        PutField(ds, "AdjustRate", Variant(false));
        PutField(ds, "CarryForward", Variant(false));
        PutField(ds, "ItGroupIndex", Variant(0));
        PutField(ds, "ItCur", Variant(l.itCur));
        PutField(ds, "ExchRate", l.exchRate.ToVariant());
        PutField(ds, "ItDebit", NullIfZero(l.debit));
        PutField(ds, "ItCredit", NullIfZero(l.credit));
        PutField(ds, "ItDebitFC", NullIfZero(l.debitFC));
        PutField(ds, "ItCreditFC", NullIfZero(l.creditFC));
        PutField(ds, "ItTotalFC", NullIfZero(l.totalFC));
        PutField(ds, "ItDC", Variant(l.debit.IsZero() ? QStringLiteral("C") : QStringLiteral("D")));
        ds.Post();
    }
}

QString LinkText(const QString& table, const Voucher& v, const ToDocOptions& o, int docIt, const QString& condition)
{
    return QStringLiteral("-- rights: 2101\n-- writes: %1\nUPDATE %1 SET ItYear = %2, PeriodID = %3, PeriodNo = %4, "
                          "NumCa = %5, DocNum = '%6', DocEntry = %7, DocIt = %8 WHERE %9")
        .arg(table)
        .arg(v.head.periodYear)
        .arg(v.head.periodID)
        .arg(v.head.periodNo)
        .arg(o.numCa)
        .arg(QString(v.docNum).replace(u'\'', QLatin1String("''")))
        .arg(v.docEntry)
        .arg(docIt)
        .arg(condition);
}

// The links of a summarised voucher in one statement: each journal line a
// voucher line carries links to it (a line carried twice, to the later
// one); every other selected line still without a voucher links to line 0.
// "No voucher yet" is written COALESCE(DocEntry, 0) < 1, not DocEntry IS
// NULL: the planner would take the (DocEntry, DocIt) index for IS NULL and
// walk every unlinked line of the table instead of the listed keys.
QString SummaryLinkText(const QString& table, const Voucher& v, const ToDocOptions& o,
                        const std::vector<std::pair<int, QString>>& carried)
{
    QSet<int> listed;
    QString cases;
    for (auto it = carried.rbegin(); it != carried.rend(); ++it) {
        cases += QStringLiteral(" WHEN JournalID IN (") + it->second + QStringLiteral(") THEN ") +
                 QString::number(it->first);
        for (const QStringView id : QStringView(it->second).split(u','))
            listed.insert(id.trimmed().toInt());
    }
    QStringList carriedIds, others;
    for (int id : v.journalIDs)
        (listed.contains(id) ? carriedIds : others) << QString::number(id);
    carriedIds.removeDuplicates();
    others.removeDuplicates();
    QStringList where;
    if (!carriedIds.isEmpty())
        where << QStringLiteral("JournalID IN (") + carriedIds.join(u',') + u')';
    if (!others.isEmpty())
        where << QStringLiteral("(JournalID IN (") + others.join(u',') + QStringLiteral(") AND COALESCE(DocEntry, 0) < 1)");
    // One voucher line carrying every listed line (the bank side merged):
    // its number, with no CASE to test each row against the list again.
    const QString docIt = cases.isEmpty()                           ? QStringLiteral("0")
                          : carried.size() == 1 && others.isEmpty() ? QString::number(carried.front().first)
                                                                    : QStringLiteral("CASE") + cases +
                                                                          QStringLiteral(" ELSE 0 END");
    return QStringLiteral("-- rights: 2101\n-- writes: %1\nUPDATE %1 SET ItYear = %2, PeriodID = %3, PeriodNo = %4, "
                          "NumCa = %5, DocNum = '%6', DocEntry = %7, DocIt = %8 WHERE %9")
        .arg(table)
        .arg(v.head.periodYear)
        .arg(v.head.periodID)
        .arg(v.head.periodNo)
        .arg(o.numCa)
        .arg(QString(v.docNum).replace(u'\'', QLatin1String("''")))
        .arg(v.docEntry)
        .arg(docIt)
        .arg(where.join(QStringLiteral(" OR ")));
}

std::unique_ptr<ClientDataSet> EmptyOf(const QString& provider, ClientDataSet& kept)
{
    if (!kept.Active()) {
        kept.SetRemoteServer(QXDllExport::ShellConnection);
        kept.SetProviderName(provider);
        kept.SetCommandText(QStringLiteral("WHERE -1=1"));
        kept.Open();
    }
    auto ds = std::make_unique<ClientDataSet>();
    ds->SetRemoteServer(QXDllExport::ShellConnection);
    ds->SetProviderName(provider);
    ds->SetData(kept.Data());
    return ds;
}

int LedgerPeriodNow()
{
    ClientDataSet now;
    now.SetRemoteServer(QXDllExport::ShellConnection);
    now.SetProviderName(QStringLiteral("QX_SysInitInfo"));
    now.Open();
    return now.IsEmpty() ? 0 : FieldInt(now, "GLNowPeriodID");
}

} // namespace

bool ToDocOptionsValid(const ToDocOptions& o)
{
    if (o.numCa <= 0)
        return false;
    if (o.perLine)
        return true;
    const bool any = o.mergeOwn || o.mergeOffsetting || o.net || o.samePayment || o.sameExplanation || o.mergeDebits ||
                     o.mergeCredits;
    return !any || ((o.mergeOwn || o.mergeOffsetting) && (o.net || o.mergeDebits || o.mergeCredits));
}

ToDocResult MakeVouchers(const ToDocOptions& o, ClientDataSet& source, const QString& table)
{
    ToDocResult r;
    QList<Journal> journals;
    const JournalFields fields(source);
    journals.reserve(source.RecordCount());
    for (source.First(); !source.Eof(); source.Next())
        if (IntOf(fields.journalID) > 0)
            journals.append(ReadJournal(fields));
    source.First();
    if (journals.isEmpty())
        return r;

    QStringList log;
    QXDllExport::WaitScope wait;
    bool begun = false;
    const Journal* current = &journals.front();
    try {
        QXDllExport::ServerBeginTrans();
        begun = true;
        // No voucher into a period the ledger has closed meanwhile.
        const int ledgerNow = LedgerPeriodNow();
        for (const Journal& j : journals)
            if (j.periodID < 1 || j.periodID < ledgerNow) {
                current = &j;
                throw platform::Error(QStringLiteral("日记账日期所在会计期间已经结账，不能产生凭证。"));
            }

        // The vouchers, their keys and numbers first.
        std::vector<Voucher> vouchers;
        if (o.perLine) {
            for (const Journal& j : journals) {
                current = &j;
                Voucher v;
                v.head = j;
                AddPair(v.lines, j, o);
                SortByNumber(v.lines);
                v.lines[0].docIt = v.lines[0].itNum = 1;
                v.lines[0].offsettingDocIt = 2;
                v.lines[1].docIt = v.lines[1].itNum = 2;
                v.lines[1].offsettingDocIt = 1;
                v.journalIDs = {j.journalID};
                v.total = !j.debit.IsZero() ? j.debit : j.credit;
                TakeKey(v, o);
                vouchers.push_back(std::move(v));
            }
        } else {
            Voucher v;
            v.head = journals.front();
            v.lines.reserve(2 * size_t(journals.size()));
            QSet<int> own;
            for (const Journal& j : journals) {
                AddPair(v.lines, j, o);
                own.insert(j.acctID);
                v.journalIDs.append(j.journalID);
            }
            SortByNumber(v.lines);
            if (o.mergeOwn || o.mergeOffsetting)
                MergeSummaryLines(v.lines, own, o);
            Decimal debit, credit;
            for (const Line& l : v.lines) {
                debit += l.debit;
                credit += l.credit;
            }
            if (credit.IsZero() && debit.IsZero()) {
                QStringList ids;
                for (int id : v.journalIDs)
                    ids << QString::number(id);
                throw platform::Error(QStringLiteral("选择的日记账条目（序号 %1）借贷相抵后金额为零，没有产生凭证。")
                                          .arg(ids.join(u',')));
            }
            if (debit != credit)
                throw platform::Error(QStringLiteral("汇总凭证借方合计 %1 与贷方合计 %2 不等，没有产生凭证。")
                                          .arg(debit.ToString(), credit.ToString()));
            v.total = debit;
            TakeKey(v, o);
            vouchers.push_back(std::move(v));
        }

        // Saved through the voucher path, then linked.
        const Variant ctr = [] {
            Variant value;
            if (QXDllExport::ShellIntf)
                QXDllExport::ShellIntf->GetVar(QStringLiteral("CTRQTY"), value);
            return value;
        }();
        const VoucherApply::VoucherServer server{QXDllExport::RunDocumentHook,
                                                 [](ClientDataSet& ds) { QXDllExport::ApplyUpdatesChecked(ds); },
                                                 ctr.IsEmpty() ? 0 : ctr.ToInt()};
        ClientDataSet keptHeader, keptLines;
        for (size_t n = 0; n < vouchers.size(); ++n) {
            Voucher& v = vouchers[n];
            current = o.perLine ? &journals[qsizetype(n)] : &journals.front();
            auto header = EmptyOf(QStringLiteral("QX_FINDocVoucher"), keptHeader);
            auto items = EmptyOf(QStringLiteral("QX_FINDocVoucherIt"), keptLines);
            if (o.perLine) {
                WriteHeader(*header, v, o, v.total);
                WriteLines(*items, v);
                VoucherApply::ApplyVoucher(server, v.docEntry, *header, *items);
                const int carrying = v.lines[0].journalSide ? 1 : 2;
                QXDllExport::ExecuteBatch(
                    LinkText(table, v, o, carrying, QStringLiteral("JournalID = %1").arg(v.journalIDs.front())));
                log << LogHead(*current) + QStringLiteral("条目 - 成功创建凭证:") + o.numCaText + QStringLiteral(" - ") +
                           v.docNum + u'!';
            } else {
                // Renumbered 1, 2, … in order; each line carrying journal
                // lines links them to its number.
                QHash<int, int> number;
                for (size_t i = 0; i < v.lines.size(); ++i)
                    number.insert(v.lines[i].docIt, int(i) + 1);
                std::vector<std::pair<int, QString>> carried;   // voucher line, the journal lines it carries
                for (size_t i = 0; i < v.lines.size(); ++i) {
                    Line& l = v.lines[i];
                    l.offsettingDocIt = number.value(l.offsettingDocIt, 0);
                    l.docIt = l.itNum = int(i) + 1;
                    if (!l.ref1.isEmpty())
                        carried.emplace_back(l.docIt, l.ref1);
                    l.ref1.clear();
                }
                WriteHeader(*header, v, o, v.total);
                WriteLines(*items, v);
                VoucherApply::ApplyVoucher(server, v.docEntry, *header, *items);
                QXDllExport::ExecuteBatch(SummaryLinkText(table, v, o, carried));
                // One line per journal line; the date's text made once per date.
                const QString made = QStringLiteral("条目 - 成功创建凭证:") + o.numCaText + QStringLiteral(" - ") +
                                     v.docNum + u'!';
                QDate day;
                QString dayText;
                log.reserve(log.size() + journals.size());
                for (const Journal& j : journals) {
                    if (j.date != day || dayText.isEmpty()) {
                        day = j.date;
                        dayText = QStringLiteral("日期:") + QXUtils::FormatDateYMD(platform::DateTime::FromDate(day)) +
                                  QStringLiteral("顺序号:");
                    }
                    log << dayText + QString::number(j.dateIndex) + made;
                }
            }
            ++r.count;
        }
        QXDllExport::ServerCommitTrans();
        r.ok = true;
        r.log = log.join(u'\n');
    } catch (const platform::Error& e) {
        if (begun)
            QXDllExport::ServerRollbackTrans();
        r.ok = false;
        r.count = 0;
        if (o.perLine)
            log << LogHead(*current) + QStringLiteral("条目 - 创建凭证失败:") + e.Message();
        else
            log = QStringList{e.Message()};
        r.log = log.join(u'\n');
    }
    return r;
}

int DeleteMadeVouchers(const QList<int>& docEntries)
{
    const VoucherDelete::Server server{
        [](const QString& provider, const QString& where) {
            auto ds = std::make_unique<ClientDataSet>();
            ds->SetRemoteServer(QXDllExport::ShellConnection);
            ds->SetProviderName(provider);
            ds->SetCommandText(QStringLiteral("WHERE ") + where);
            ds->Open();
            return ds;
        },
        [](ClientDataSet& ds) { QXDllExport::ApplyUpdatesChecked(ds); },
        [](const QString& batch) { QXDllExport::ExecuteBatch(batch); }};
    return int(VoucherDelete::DeleteDrafts(server, docEntries, QStringLiteral(" AND ForType = 'Cash'")).size());
}

} // namespace cashbank
