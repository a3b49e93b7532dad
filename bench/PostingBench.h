#pragma once
// What the document-posting benchmarks share: the filling of their account
// set, the raw statements a posting's server part runs on the voucher tables
// (the baseline), putting the set back after a run, and the posting of the
// same documents through the engine.

#include "bench/ServerBench.h"
#include "bench/SqlitePrepared.h"
#include "client/ChildShell.h"
#include "client/posting/DocPosting_DM.h"
#include "platform/core/Errors.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

namespace tallybench {

// The statements a bench set is filled with, run in one transaction.
class SetFill {
public:
    void Add(const QString& sql) { m_statements.push_back(sql.toUtf8()); }
    // A prefix numbering 1..count as g(n).
    static QString Numbers(int count)
    {
        return QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < %1) ").arg(count);
    }
    // A leaf account of the chart in every currency.
    void Account(int id, const char* code, const char* name, const char* format, bool qty)
    {
        Add(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, "
                           "PLevelCode, FullName, IsNode, CurrCode, QtyEnter, ACItemFormat) VALUES (%1, '%2', "
                           "'%3', 1, 1, '%2.', '', '%3', 1, 'ALLCUR', %4, '%5')")
                .arg(id)
                .arg(QLatin1String(code), QString::fromUtf8(name))
                .arg(qty ? 1 : 0)
                .arg(QLatin1String(format)));
    }
    void Run(const ServerBench& bench) const
    {
        std::vector<const char*> texts;
        for (const QByteArray& s : m_statements)
            texts.push_back(s.constData());
        bench.SqliteExecute(texts);
    }

private:
    std::vector<QByteArray> m_statements;
};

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

// Posts documents 1, 2, … through a new engine on the shell, one an
// iteration; the header, lines and expenses open through the three
// providers outside the timing. A failure ends the run with its text.
inline void PostThroughEngine(benchmark::State& state, TChildShell& shell, const std::array<const char*, 3>& providers)
{
    TDocPosting engine(shell, shell.GetListData());
    std::array<platform::ClientDataSet, 3> sets;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        sets[i].SetRemoteServer(&shell.GetConnection());
        sets[i].SetProviderName(QLatin1String(providers[i]));
    }
    int doc = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++doc;
        for (platform::ClientDataSet& ds : sets) {
            ds.Close();
            ds.SetCommandText(QStringLiteral("WHERE DocEntry = %1").arg(doc));
            ds.Open();
        }
        state.ResumeTiming();
        try {
            engine.PostDocument(sets[0], &sets[1], &sets[2]);
        } catch (const platform::Error& e) {
            state.SkipWithError(qPrintable(QStringLiteral("document %1: %2").arg(doc).arg(e.Message())));
            return;
        }
    }
    if (sets[0].FieldByName(QStringLiteral("JrnlID")).AsInteger() <= 0)
        state.SkipWithError("the last document got no voucher");
    state.SetItemsProcessed(state.iterations());
}

} // namespace tallybench
