#pragma once
// The one bench body of the settlement documents (receipts and payments):
// a partner's open-item picker read, the partner's balance call, and the
// approving save of a draft document in one server transaction, each
// against its raw form in the same run. A bench names what its side
// differs in (SettleBenchSide) and fills the set, the balance's raw
// statement and the approval's raw UPDATEs.

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "framework/QXDialogForms.h"
#include "framework/QXDllExport.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QCoreApplication>

#include <functional>
#include <string>

namespace tallybench {

struct SettleBenchSide {
    int objType;                // the document's type (its right and hooks)
    int docEntry;               // the draft document the approval saves
    int lines;                  // its lines
    int pickerRows;             // the rows the picker lists
    QString listProvider;       // the open-item list's provider
    QString listProviderFile;   // its SQL file below the source folder
    QString pickerWhere;        // the document's fixed picker condition
    QString partnerCondition;   // the partner's condition
    QString docProvider;        // the document header's provider
    const char* resetSql;       // the draft and its items back, untimed
    QString balanceCall;        // the partner balance's server routine
    int partner;                // whose balance and list
    std::string balanceName;    // the balance bench's name ("CustBalance")
    std::string approveName;    // the approval bench's name ("Approve500")
    // A second open-item list the document picks from (the write-offs'
    // payables), read as PayablePicker against its raw form; none when
    // secondRows is 0.
    QString secondProvider = {};
    QString secondProviderFile = {};
    QString secondWhere = {};
    int secondRows = 0;
};

struct SettleBench : ServerBench {
    explicit SettleBench(SettleBenchSide s)
        : side(std::move(s)),
          pickerSql(ProviderSql(QStringLiteral(TALLY_SOURCE_DIR "/") + side.listProviderFile)),
          pickerCommand(TDocFindForm::BuildCommandText(QStringLiteral("TOP 2000 "), side.pickerWhere, QString(),
                                                       side.partnerCondition, QString(),
                                                       QStringLiteral("ORDER BY BaseType DESC, DocDate, RefNum")))
    {
        fixture.GrantRight(side.objType, 1);
    }
    ~SettleBench()
    {
        if (pg)
            PQfinish(pg);
        if (db)
            sqlite3_close(db);
    }

    SettleBenchSide side;
    QString pickerSql;
    QString pickerCommand;
    // More list loads of the filled set, each against its wrapped statement
    // read raw (name, raw name, provider, its SQL file, command, rows).
    struct ExtraList {
        std::string name;
        std::string rawName;
        QString provider;
        QString providerFile;
        QString command;
        int rows = 0;
        // When set, the command as the list builds it, in the timing (a
        // look-up before the read); command is then the raw read's.
        std::function<QString()> timedCommand = {};
        // When set, the raw form in place of command read raw.
        std::function<void(benchmark::State&)> raw = {};
    };
    std::vector<ExtraList> extraLists;
    QByteArray figuresRaw;   // the balance's raw statement
    QByteArray approveRaw;   // the UPDATEs the approval implies

    // The reset's own connection, kept for the run.
    PGconn* pg = nullptr;
    sqlite3* db = nullptr;
    void Reset()
    {
        if (OnPostgres()) {
            if (!pg)
                pg = PQconnectdb(pgInfo.constData());
            PGresult* r = PQexec(pg, side.resetSql);
            if (PQresultStatus(r) != PGRES_COMMAND_OK)
                qFatal("reset failed: %s", PQerrorMessage(pg));
            PQclear(r);
        } else {
            if (!db)
                db = OpenSqlite(file, SQLITE_OPEN_READWRITE);
            char* error = nullptr;
            if (sqlite3_exec(db, side.resetSql, nullptr, nullptr, &error) != SQLITE_OK)
                qFatal("reset failed: %s", error);
        }
    }

    void Picker(benchmark::State& state, const QString& provider, const QString& command, int rows,
                const std::function<QString()>& timedCommand = {})
    {
        for (auto _ : state) {
            platform::ClientDataSet cds;
            cds.SetRemoteServer(QXDllExport::ShellConnection);
            cds.SetProviderName(provider);
            cds.SetCommandText(timedCommand ? timedCommand() : command);
            cds.Open();
            if (cds.RecordCount() != rows) {
                state.SkipWithError(QStringLiteral("wrong row count %1").arg(cds.RecordCount()).toUtf8().constData());
                break;
            }
            state.PauseTiming();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        state.SetItemsProcessed(state.iterations() * rows);
    }

    void Balance(benchmark::State& state)
    {
        for (auto _ : state) {
            const platform::Variant balance = QXDllExport::AppServer->Call(
                side.balanceCall, {platform::Variant(side.partner), platform::Variant(1)});
            benchmark::DoNotOptimize(balance);
        }
    }

    void Approve(benchmark::State& state)
    {
        platform::remote::ServerConnection& c = *QXDllExport::AppServer;
        for (auto _ : state) {
            state.PauseTiming();
            Reset();
            state.ResumeTiming();
            c.Call(QStringLiteral("BeginTrans"));
            platform::ClientDataSet head;
            head.SetRemoteServer(QXDllExport::ShellConnection);
            head.SetProviderName(side.docProvider);
            head.SetCommandText(QStringLiteral("WHERE DocEntry = %1").arg(side.docEntry));
            head.Open();
            head.Edit();
            head.FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("AC"));
            head.Post();
            if (head.ApplyUpdates(0) != 0) {
                c.Call(QStringLiteral("RollbackTrans"));
                state.SkipWithError("the header was refused");
                break;
            }
            platform::VariantArray args{platform::Variant(side.objType), platform::Variant(side.docEntry),
                                        platform::Variant(0), platform::Variant(QString())};
            const int result = c.Call(QStringLiteral("DocAfterUpdates"), args, {3}).ToInt();
            if (result != 0) {
                c.Call(QStringLiteral("RollbackTrans"));
                state.SkipWithError(args[3].ToString().toUtf8().constData());
                break;
            }
            c.Call(QStringLiteral("CommitTrans"));
        }
        state.SetItemsProcessed(state.iterations() * side.lines);
    }

    // Registers the six benches and runs them with their three ratios.
    int Run(int argc, char** argv)
    {
        const std::string rawBalance = "Raw" + side.balanceName;
        const std::string rawApprove = "Raw" + side.approveName;
        benchmark::RegisterBenchmark("ProviderPicker", [this](benchmark::State& s) {
            Picker(s, side.listProvider, pickerCommand, side.pickerRows);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("RawPicker", [this](benchmark::State& s) {
            RawRead(s, RawStatement(pickerCommand, pickerSql), pgInfo, file, side.pickerRows);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(side.balanceName.c_str(), [this](benchmark::State& s) { Balance(s); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(rawBalance.c_str(), [this](benchmark::State& s) {
            RawRead(s, figuresRaw, pgInfo, file, 1);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(side.approveName.c_str(), [this](benchmark::State& s) { Approve(s); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(rawApprove.c_str(), [this](benchmark::State& s) {
            RawWrite(s, approveRaw.constData(), pgInfo, file, side.lines, [this] { Reset(); });
        })->Unit(benchmark::kMillisecond);
        std::vector<std::pair<std::string, std::string>> ratios{
            {"ProviderPicker", "RawPicker"}, {side.balanceName, rawBalance}, {side.approveName, rawApprove}};
        if (side.secondRows > 0) {
            const QString command = TDocFindForm::BuildCommandText(QStringLiteral("TOP 2000 "), side.secondWhere, QString(), QString(),
                                                                   QString(), QStringLiteral("ORDER BY BaseType DESC, DocDate, RefNum"));
            const QString sql = ProviderSql(QStringLiteral(TALLY_SOURCE_DIR "/") + side.secondProviderFile);
            benchmark::RegisterBenchmark("PayablePicker", [this, command](benchmark::State& s) {
                Picker(s, side.secondProvider, command, side.secondRows);
            })->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark("RawPayablePicker", [this, command, sql](benchmark::State& s) {
                RawRead(s, RawStatement(command, sql), pgInfo, file, side.secondRows);
            })->Unit(benchmark::kMicrosecond);
            ratios.push_back({"PayablePicker", "RawPayablePicker"});
        }
        for (const ExtraList& e : extraLists) {
            benchmark::RegisterBenchmark(e.name.c_str(), [this, e](benchmark::State& s) {
                Picker(s, e.provider, e.command, e.rows, e.timedCommand);
            })->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(e.rawName.c_str(), [this, e](benchmark::State& s) {
                if (e.raw) {
                    e.raw(s);
                    return;
                }
                RawRead(s, RawStatement(e.command, ProviderSql(QStringLiteral(TALLY_SOURCE_DIR "/") + e.providerFile)),
                        pgInfo, file, e.rows);
            })->Unit(benchmark::kMicrosecond);
            ratios.push_back({e.name, e.rawName});
        }
        return RunWithRatios(argc, argv, ratios);
    }
};

} // namespace tallybench
