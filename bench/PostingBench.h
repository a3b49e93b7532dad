#pragma once
// What the posting benchmarks share: a batch of set-up statements run on
// the bench's SQLite file, a raw statement on a handle, a prepared
// statement, the lines dataset of an engine laid out for a merge, and the
// two timed loops of the merge against an in-memory SQLite GROUP BY on the
// merge key, the rows of the chart and items their account sets hold, and
// the voucher rows of a raw posting baseline with the reset after its run.

#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "client/docvouchers/DocPostingDM.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <initializer_list>
#include <memory>
#include <vector>

namespace postingbench {

inline void Exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("%s: %s", sql, error);
}

// A statement prepared once, bound, run and reset; Run gives the first
// column of the first row (0 without one).
class Prepared {
public:
    Prepared(sqlite3* db, const char* sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            qFatal("prepare failed: %s (%s)", sqlite3_errmsg(db), sql);
    }
    ~Prepared() { sqlite3_finalize(m_stmt); }
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;

    Prepared& Int(int at, long long value)
    {
        sqlite3_bind_int64(m_stmt, at, value);
        return *this;
    }
    Prepared& Real(int at, double value)
    {
        sqlite3_bind_double(m_stmt, at, value);
        return *this;
    }
    Prepared& Text(int at, const char* value)
    {
        sqlite3_bind_text(m_stmt, at, value, -1, SQLITE_TRANSIENT);
        return *this;
    }
    // Steps to the end; answers the first column of the first row (0 when
    // none or NULL).
    long long Run()
    {
        long long first = 0;
        int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            first = sqlite3_column_int64(m_stmt, 0);
        while (rc == SQLITE_ROW)
            rc = sqlite3_step(m_stmt);
        if (rc != SQLITE_DONE)
            qFatal("step failed: %s", sqlite3_errmsg(m_db));
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        return first;
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// Set-up statements collected and run in one go on the bench's file.
struct Batch {
    std::vector<QByteArray> statements;
    void Add(const QString& sql) { statements.push_back(sql.toUtf8()); }
    // "WITH RECURSIVE g(n)" counting 1 to count, for INSERT ... SELECT.
    static QString Numbers(int count)
    {
        return QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < %1) ")
            .arg(count);
    }
    void Run(tallybench::ServerBench& bench) const
    {
        std::vector<const char*> texts;
        for (const QByteArray& s : statements)
            texts.push_back(s.constData());
        bench.SqliteExecute(texts);
    }
};

// Makes the engine's voucher lines a dataset of the named integer, text
// and decimal fields, in that order.
inline void LayOutLines(TDocPosting& engine, std::initializer_list<const char*> integers,
                        std::initializer_list<const char*> texts, std::initializer_list<const char*> decimals)
{
    platform::ClientDataSet& v = engine.cdsVIt;
    using platform::FieldType;
    for (const char* name : integers)
        v.AddField(QLatin1String(name), FieldType::Integer);
    for (const char* name : texts)
        v.AddField(QLatin1String(name), FieldType::WideString, 40);
    for (const char* name : decimals)
        v.AddField(QLatin1String(name), FieldType::FMTBcd);
    v.CreateDataSet();
}

// Times MergeVoucherLines on the filled lines, restored before every
// iteration; the number of lines the last merge kept.
inline int TimeMerge(benchmark::State& state, TDocPosting& engine)
{
    platform::ClientDataSet& v = engine.cdsVIt;
    const platform::DataSetSnapshot filled = v.TakeSnapshot();
    for (auto _ : state) {
        state.PauseTiming();
        v.RestoreSnapshot(filled);
        state.ResumeTiming();
        engine.MergeVoucherLines();
    }
    return v.RecordCount();
}

// Times the prepared grouping, every row read; the number of rows.
inline int TimeGroupBy(benchmark::State& state, sqlite3* db, const char* sql)
{
    sqlite3_stmt* group = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &group, nullptr);
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        while (sqlite3_step(group) == SQLITE_ROW)
            ++rows;
        sqlite3_reset(group);
    }
    sqlite3_finalize(group);
    return rows;
}

// An account of the chart in every currency, kept by quantity when qty.
inline QString AccountRow(int id, const char* code, const char* name, const char* format, bool qty)
{
    return QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, "
                          "PLevelCode, FullName, IsNode, CurrCode, QtyEnter, ACItemFormat) VALUES (%1, '%2', "
                          "'%3', 1, 1, '%2.', '', '%3', 1, 'ALLCUR', %4, '%5')")
        .arg(id)
        .arg(QLatin1String(code), QString::fromUtf8(name))
        .arg(qty ? 1 : 0)
        .arg(QLatin1String(format));
}

// Items 1..count ("P<n>", counted in PCS) of one class on posting-account set 1,
// and customer 1 "甲公司".
inline QStringList ItemRows(int count)
{
    return {QStringLiteral("INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, LevelCode, PartAcctID) "
                           "VALUES (1, 10, 'C1', '商品', '001', 1)"),
            QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PCS', '个', 'Q')"),
            QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < %1) "
                           "INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, MCID, AcctCase, StockMag) "
                           "SELECT n, 'P' || n, '商品' || n, 'PCS', 1, 'C', 1 FROM g")
                .arg(count),
            QStringLiteral("INSERT INTO T0108010 (CustomerID, CustCode, CustName) VALUES (1, 'C01', '甲公司')")};
}

// The voucher rows one posting of a document of objType writes, dated
// 2026-03-05, each statement prepared once. Begin opens the transaction and
// takes the lock row, the id, the number and the index and inserts the
// header; `line` inserts a voucher line (?1 voucher, ?2 DocIt and ItNum, ?3
// account, ?4 description, ?5 unit, ?6/?7 debit/credit, ?8 ItTotalFC, ?9
// Qty, ?10 Price, ?11 partner, ?12 item, ?13-?15 the paired line, ?16
// RefEntry, ?17 Ref1, ?18 TaxID, ?19 BaseAmount); Finish writes the three
// back-links and commits.
struct RawVoucher {
    RawVoucher(sqlite3* database, int objType, const char* memo, const char* partnerColumn, int group)
        : db(database), type(objType),
          header(db, QStringLiteral("INSERT INTO T0210100 (DocEntry, ObjType, NumCa, DocNum, HandWrtten, Printed, "
                                    "DocIndex, DocDate, TaxDate, PeriodID, DocStatus, StatusDesc, ApproveTag, CheckTag, "
                                    "DueTag, AutoTag, AccesCount, DocCur, DocRate, DocDebit, DocCredit, JrnlMemo, Reverse, "
                                    "AdjustmentTran, FixedExRate, BaseType, BaseEntry, BaseRef, MakerID, Maker, MakeDate, "
                                    "DocType) VALUES (?1, 2101, 1, ?2, 0, 0, ?3, '2026-03-05', '2026-03-05', 3, 'CG', "
                                    "'系统产生', 0, 0, 0, 'Y', 0, 'RMB', 1, ?6, ?6, '%1', 0, 0, 0, %2, ?4, ?5, 'u-1', "
                                    "'张三', '2026-03-05 10:00:00', '01')")
                             .arg(QString::fromUtf8(memo))
                             .arg(objType)
                             .toUtf8()
                             .constData()),
          line(db, QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItExplanation, ItExExplanation, "
                                  "ItAcctID, ItDesc, UMCode, ItCur, ExchRate, ItDebit, ItCredit, ItDebitFC, ItCreditFC, "
                                  "ItTotalFC, Qty, Price, ItGroupIndex, %2, PartID, PostDate, TaxDate, ItStatus, "
                                  "AdjustRate, CarryForward, OffsettingDocIt, OffsettingAcctID, OffsettingItDesc, "
                                  "RefEntry, RefObjType, Ref1, TaxID, BaseAmount) VALUES (?1, ?2, ?2, '%1', '%1', ?3, "
                                  "?4, ?5, 'RMB', 1, ?6, ?7, ?6, ?7, ?8, ?9, ?10, %3, ?11, ?12, '2026-03-05', "
                                  "'2026-03-05', '1', 0, 0, ?13, ?14, ?15, ?16, %4, ?17, ?18, ?19)")
                           .arg(QString::fromUtf8(memo), QLatin1String(partnerColumn))
                           .arg(group)
                           .arg(objType)
                           .toUtf8()
                           .constData())
    {
        for (const char* table : {"T0101051", "T0101052", "T0101058"})
            links.push_back(std::make_unique<Prepared>(
                db, QStringLiteral("UPDATE %1 SET JrnlID = ?1 WHERE ObjType = %2 AND DocEntry = ?2")
                        .arg(QLatin1String(table))
                        .arg(objType)
                        .toUtf8()
                        .constData()));
    }

    void Begin(int doc, const QByteArray& baseRef, double total)
    {
        Exec(db, "BEGIN IMMEDIATE");
        lock.Run();
        voucher = std::max(entry.Run(), 9999LL) + 1;
        counter.Run();
        const long long number = counterValue.Run() - 1;
        const long long docIndex = index.Run() + 1;
        const QByteArray docNum = QByteArray::number(number).rightJustified(4, '0');
        header.Int(1, voucher).Text(2, docNum.constData()).Int(3, docIndex).Int(4, doc).Text(5, baseRef.constData())
            .Real(6, total)
            .Run();
    }
    void Finish(int doc)
    {
        for (const auto& link : links)
            link->Int(1, voucher).Int(2, doc).Run();
        Exec(db, "COMMIT");
    }

    sqlite3* db;
    int type;
    long long voucher = 0;
    Prepared lock{db, "UPDATE T0000039 SET LockName = LockName WHERE LockName = 'Voucher'"};
    Prepared entry{db, "SELECT MAX(DocEntry) FROM T0210100"};
    Prepared counter{db, "UPDATE T0000031 SET NextNum = NextNum + 1 WHERE ObjType = 2101 AND NumCa = 1 "
                         "AND DateStr = '202603'"};
    Prepared counterValue{db, "SELECT NextNum FROM T0000031 WHERE ObjType = 2101 AND NumCa = 1 AND DateStr = '202603'"};
    Prepared index{db, "SELECT MAX(DocIndex) FROM T0210100"};
    Prepared header;
    Prepared line;
    std::vector<std::unique_ptr<Prepared>> links;
};

// The voucher number counter of March 2026 exists; answers the first
// voucher id a run will write.
inline long long StartVoucherRun(sqlite3* db)
{
    Exec(db, "INSERT INTO T0000031 (ObjType, NumCa, DateStr, NextNum) SELECT 2101, 1, '202603', 1 WHERE NOT EXISTS "
             "(SELECT 1 FROM T0000031 WHERE ObjType = 2101 AND NumCa = 1 AND DateStr = '202603')");
    return Prepared(db, "SELECT MAX(DocEntry) FROM T0210100").Run() + 1;
}

// Back to the set as it was: no posted voucher from firstVoucher on, the
// documents as the statements put them, the number counter at its start.
inline void ResetVoucherRun(sqlite3* db, long long firstVoucher, std::initializer_list<const char*> documentResets)
{
    const QByteArray from = QByteArray::number(std::max(firstVoucher, 10000LL));
    Exec(db, "BEGIN");
    Exec(db, QByteArray("DELETE FROM T0210120 WHERE DocEntry >= " + from).constData());
    Exec(db, QByteArray("DELETE FROM T0210100 WHERE DocEntry >= " + from).constData());
    for (const char* sql : documentResets)
        Exec(db, sql);
    Exec(db, "UPDATE T0000031 SET NextNum = 1 WHERE ObjType = 2101 AND NumCa = 1 AND DateStr = '202603'");
    Exec(db, "COMMIT");
}

} // namespace postingbench
