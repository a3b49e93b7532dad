#pragma once
// The multi-column ledger layouts of the tests, on the ledger of
// LedgerBookFixture.h (chart, periods 2026-01..2027-12, GL start kStart,
// openings), written straight into T0200091 / T0200092 as the layout
// dialog saves them (ColNo 1..n, SumAccount / AccountingLimit derived from
// the codes: one "LevelCode like '<its LevelCode>%'" term per account
// found, OR-ed).
//
// Layouts (columns in order: account, side):
//   1 现金往来     1001 D, 100201 D, 1403 D, 2202 C   leaf columns on both
//                  sides (2202 has debit lines, 1001 credit lines, 1403
//                  quantities and USD)
//   2 上级科目     1002 D, 1122 D, 112201 D             parent columns: 1002
//                  takes the lines of 100201 and 100202, 1122 those of
//                  112202 and itself, the nested 112201 those of 11220101
//                  and 11220102 (they leave 1122's set)
//   3..6 结转类k   1001 D, 100201 D, 2202 C, transfer code "1122" (the
//                  whole 应收账款 subtree), SumDesc "1".."4" (kind k = id-2)
//   7 排除进口     1001 D, 2202 C, excluded code "1403"
//   8 空栏目       no columns
//   9 两个结转     1001 D, 2202 C, transfer codes "1403;100202" (either)
//
// SeedCoteVouchers adds, next to LedgerBook::SeedVouchers (unposted when
// added, numbers doc % 1000):
//   2026-03 (3):  3701 1001 / 112202 60            touches the transfer subtree
//   2027-01 (13): 13701 1403 USD 10 = 70 / 2202 70 touches the excluded 1403
//   2027-02 (14): 14701 1001 debit 30 and credit 30 on one line, 100201 /
//                 2202 5                           a line whose debit equals its credit
//
// Column(layout, acct) is the reference rule of the ledger: the column of
// the account's nearest column ancestor (the account itself when it is
// one), 0 when no column covers it.

#include "ledger/GLCoteDetailedBatches.h"
#include "ledger/tests/LedgerBookFixture.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ledgertest::coteseed {

constexpr int kLeafLayout = 1;
constexpr int kParentLayout = 2;
constexpr int kTransferLayout = 3;   // kind "1"; kind k is kTransferLayout + k - 1
constexpr int kExcludeLayout = 7;
constexpr int kEmptyLayout = 8;
constexpr int kTwoTransferLayout = 9;

constexpr int kTransferDoc = 3701;
constexpr int kExcludedDoc = 13701;
constexpr int kEvenLineDoc = 14701;

struct CoteColumn {
    int acct;
    const char* name;
    const char* dc;
};

struct CoteLayout {
    int id;
    const char* name;
    int mainAcct;
    QList<CoteColumn> columns;
    const char* sumCodes = "";      // SumAccountCaption
    const char* sumDesc = "1";
    const char* excludeCodes = "";  // AccountingCaption
};

inline const QList<CoteLayout>& Layouts()
{
    static const QList<CoteColumn> transfer{{1001, "现金", "D"}, {100201, "工行", "D"}, {2202, "应付", "C"}};
    static const QList<CoteLayout> layouts{
        {kLeafLayout, "现金往来", 1001, {{1001, "现金", "D"}, {100201, "工行", "D"}, {1403, "原材料", "D"}, {2202, "应付", "C"}}},
        {kParentLayout, "上级科目", 1122, {{1002, "银行", "D"}, {1122, "应收", "D"}, {112201, "华东", "D"}}},
        {kTransferLayout, "结转类1", 1001, transfer, "1122", "1"},
        {kTransferLayout + 1, "结转类2", 1001, transfer, "1122", "2"},
        {kTransferLayout + 2, "结转类3", 1001, transfer, "1122", "3"},
        {kTransferLayout + 3, "结转类4", 1001, transfer, "1122", "4"},
        {kExcludeLayout, "排除进口", 1001, {{1001, "现金", "D"}, {2202, "应付", "C"}}, "", "1", "1403"},
        {kEmptyLayout, "空栏目", 1001, {}},
        {kTwoTransferLayout, "两个结转", 1001, {{1001, "现金", "D"}, {2202, "应付", "C"}}, "1403;100202", "1"},
    };
    return layouts;
}

inline const CoteLayout& Layout(int id)
{
    for (const CoteLayout& l : Layouts())
        if (l.id == id)
            return l;
    return Layouts().front();
}

// The condition a layout dialog stores for a code list: one term per
// account whose code is listed, the terms OR-ed (alternatives); NULL for
// an empty list.
inline Variant DerivedCondition(const char* codes)
{
    QStringList terms;
    for (const QString& code : GLCoteDetailedBatches::SplitCodes(QString::fromUtf8(codes)))
        for (const Account& a : Chart())
            if (QLatin1String(a.code) == code)
                terms << QStringLiteral("LevelCode like '%1%'").arg(QLatin1String(a.levelCode));
    return terms.isEmpty() ? Variant() : Variant(terms.join(QStringLiteral(" OR ")));
}

inline Variant TextOrNull(const char* s) { return *s ? Variant(QString::fromUtf8(s)) : Variant(); }

// Every layout above, and the entity class counter past the last id.
inline void SeedCoteLayouts(AccountSetDb& db)
{
    int last = 0;
    for (const CoteLayout& l : Layouts()) {
        const Account* main = LedgerBook::Find(l.mainAcct);
        db.Execute(QStringLiteral("INSERT INTO T0200091 (CoteDetailedID, CoteDetailed, AcctID, AcctCode, AcctName, FullName, "
                                  "AcctType, Levels, LevelCode, SumAccountCaption, SumAccount, SumDesc, AccountingCaption, "
                                  "AccountingLimit) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {Variant(l.id), Variant(QString::fromUtf8(l.name)), Variant(main->id), Variant(QLatin1String(main->code)),
                    Variant(QString::fromUtf8(main->name)), Variant(LedgerBook::FullName(*main)), Variant(main->type),
                    Variant(main->levels), Variant(QLatin1String(main->levelCode)), TextOrNull(l.sumCodes),
                    DerivedCondition(l.sumCodes), Variant(QLatin1String(l.sumDesc)), TextOrNull(l.excludeCodes),
                    DerivedCondition(l.excludeCodes)});
        int no = 0;
        for (const CoteColumn& c : l.columns)
            db.Execute(QStringLiteral("INSERT INTO T0200092 (CoteDetailedID, ColNo, AcctID, AcctCode, ColName, ColDC) VALUES "
                                      "(?, ?, ?, ?, ?, ?)"),
                       {Variant(l.id), Variant(++no), Variant(c.acct), Variant(QLatin1String(LedgerBook::Find(c.acct)->code)),
                        Variant(QString::fromUtf8(c.name)), Variant(QLatin1String(c.dc))});
        last = std::max(last, l.id);
    }
    db.Execute(QStringLiteral("UPDATE T0000040 SET EntryID = %1 WHERE EntryTag = 'GLCoteDetailedID'").arg(last));
}

// The three vouchers of the header comment (unposted).
inline void SeedCoteVouchers(LedgerBook& book)
{
    book.AddTransfer(kTransferDoc, 3, 1001, 112202, "60");
    book.AddVoucher({kExcludedDoc, 13, kWordJi, QString(), "CG",
                     {{1403, "USD", "70", "", "10", "", ""}, {2202, "RMB", "", "70", "", "70", ""}}});
    book.AddVoucher({kEvenLineDoc, 14, kWordJi, QString(), "CG",
                     {{1001, "RMB", "30", "30", "30", "30", ""},
                      {100201, "RMB", "5", "", "5", "", ""},
                      {2202, "RMB", "", "5", "", "5", ""}}});
}

// The column (1..n) that covers acct in the layout: that of its nearest
// column ancestor (same account type, level-code prefix), 0 for none.
inline int Column(const CoteLayout& layout, int acct)
{
    const Account* a = LedgerBook::Find(acct);
    if (!a)
        return 0;
    int best = 0;
    qsizetype bestLen = -1;
    for (int k = 0; k < layout.columns.size(); ++k) {
        const Account* c = LedgerBook::Find(layout.columns[k].acct);
        const QLatin1String code(c->levelCode);
        if (c->type == a->type && QLatin1String(a->levelCode).startsWith(code) && code.size() > bestLen) {
            best = k + 1;
            bestLen = code.size();
        }
    }
    return best;
}

// The batches' conditions for a layout and a period range (system
// currency RMB, the roll from the GL start period).
inline GLCoteDetailedBatches::Conditions CoteWhere(int layoutID, int from, int to, bool unposted)
{
    const CoteLayout& l = Layout(layoutID);
    GLCoteDetailedBatches::Conditions c;
    c.coteDetailedID = l.id;
    c.beginPeriodID = from;
    c.endPeriodID = to;
    c.dueTag = unposted;
    c.systemCurrency = QStringLiteral("RMB");
    for (const CoteColumn& col : l.columns)
        c.columns.append({col.acct, QString::fromUtf8(col.name), QLatin1String(col.dc)});
    c.sumCodes = GLCoteDetailedBatches::SplitCodes(QString::fromUtf8(l.sumCodes));
    c.excludeCodes = GLCoteDetailedBatches::SplitCodes(QString::fromUtf8(l.excludeCodes));
    c.rollFrom = kStart;
    return c;
}

} // namespace ledgertest::coteseed
