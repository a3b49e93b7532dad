#pragma once
// The current-account data the reconciliation benchmarks share (write-off
// list, statement, ageing): on the periods, chart and voucher headers of
// bench/LedgerBenchSeed.h (24 periods of 2026–2027, 100 000 vouchers, all
// approved and unposted, the current GL period 1), every voucher line on
// the current account 1001 ("S:Y", credit direction), each carrying a
// supplier, and an item opening per supplier.
//
// Line i of voucher 1 + i / 10 (line 1 + i % 10): debit on even lines,
// credit on odd ones, amount (i / 2) % 1000 + 0.37 (each pair balances);
// supplier 1 (the big one) on lines with i % 20 < 2 (a tenth of all,
// half debit, half credit), every other pair on supplier
// 2 + (i / 2) % (suppliers − 1). Vouchers get TaxDate = DocDate and DocSNum
// "记-<number>". Openings: T0211018 at period 1 for each supplier s, credit
// (s % 1000) + 0.5 in RMB, and the start period's T0211008 row of the same
// combination signed debit positive.
//
// Full size: 1 000 000 lines, 100 000 suppliers (100 000 lines of
// supplier 1). TALLY_BENCH_COMEGO_LINES sets a smaller fill (a multiple of
// 20, at least 1 000; suppliers = lines / 10).

#include "bench/ServerBench.h"

namespace comegofill {

constexpr int Account = 1001;
constexpr int BigSupplier = 1;

struct Size {
    int lines = 1000000;
    int suppliers = 100000;
    int bigSupplierLines = 100000;
};

// The size the environment asks for (full size when unset).
Size SizeFromEnv();

// Fills the bench's account set "demo" on its backend; prints the time.
Size Fill(tallybench::ServerBench& bench);

} // namespace comegofill
