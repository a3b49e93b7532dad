#pragma once
// The client's completion of the cash-flow rows (the statement, 2083, and
// its opening values, 2085) after the provider read: line numbers, title
// numbering ("一、" … "三十、" outside the supplementary part, "1、", "2、"
// … inside it, the counter shared by all numbered titles and reset at the
// supplementary part's own row), the heading "补充资料：" (-102) before the
// supplementary part, the indentation with two ideographic spaces below
// level 1, zero for empty amounts of numbered rows (the statement only),
// and the year column of the cash rows -101 and -100 (the statement only).
// The rows are rewritten in place, in their order, and taken as the
// dataset's data (no pending changes).

#include <QString>

namespace platform {
class ClientDataSet;
}

namespace CashFlowRows {

// "一、" … "三十、" for 1 … 30; empty beyond.
QString ChineseOrdinal(int n);

struct Options {
    QString code15;          // the supplementary category's level code (empty: none)
    bool zeros = true;       // numbered rows show 0 for empty amounts
    bool yearCashRows = true; // -101 and -100 get their year amounts
};

// What the opening-values form remembers: the texts of the last row of
// category 14 and of the row -5, without numbering or indentation.
struct Remembered {
    QString netIncrease;
    QString closingNet;
};

Remembered Complete(platform::ClientDataSet& rows, const Options& options);

// Options::code15 as the shell's check levels hold it: the level code of
// level 15 (QX_FINBaseACheckLevels); empty when there is none or the read
// fails (the rows are then numbered without a supplementary part).
QString SupplementaryLevelCode();

// The forms' currency list: CurrCode, CurrName, FormatStr, DeciDigit and
// FixPrcnt of the shell's CDS_DocCur, with the row "ALLCUR" /
// "(综合本位币)" first. list is a fresh dataset (its fields are made here).
void FillCurrencies(platform::ClientDataSet& list);
// The row of code in the list ("ALLCUR": the local currency's), -1 none.
int CurrencyRow(const platform::ClientDataSet& list, const QString& code, const QString& localCurrency);

} // namespace CashFlowRows
