// Saving GL vouchers of ten lines through the voucher data module over the
// loopback socket: a client shell connected to the fixture's server by TCP
// (not in process), a new voucher per save (NewBill, five debit lines of
// 6602 and five credit lines of 100101, CanSave, SaveBill), each one
// committed (the account set in memory: AccountSetInMemory).
// - VoucherSaveLoopback4Clients: the server's throughput, the goal row.
//   Four client processes (this program started again with
//   TALLY_BENCH_VOUCHER_CLIENT naming the server's port: each its own
//   shell, connection and session, logged in and one voucher saved before
//   the clock starts) save ClientVouchers vouchers each at once. The one
//   iteration's time is the batch's wall time from the go to the last
//   client's done divided by the vouchers of the batch: the ratio against
//   OneMillisecond is the wall milliseconds a voucher takes the whole, and
//   items_per_second the vouchers all clients saved a second together.
//   Goal: a ratio of at most 1 (at least 1,000 a second) on SQLite and on
//   PostgreSQL (scripts/pg-cluster build/default/bench/bench_voucherloopback).
//   After each batch every voucher is checked (CheckVouchers): the count,
//   ten lines each, debits equal to credits, numbers unique and without a
//   gap per period and word; a batch that fails it is an error, not a figure.
// - VoucherSaveLoopback and VoucherSaveThenNewLoopback: one client saving
//   one voucher after another (the second through the save-and-new step):
//   the latency of one save, rows without a goal.

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "controls/forms/QXFrameSettings.h"
#include "documents/entry/BillEntryForm.h"
#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "modules/voucherdesk/entry/FinVoucherDM.h"
#include "platform/data/Field.h"
#include "platform/core/Settings.h"
#include "testing/PluginFixture.h"
#include "testing/VoucherNumberCheck.h"

#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using platform::Variant;

namespace {

bool OnPostgres() { return !qEnvironmentVariableIsEmpty("TALLY_TEST_PG"); }

class TBenchVoucherDM : public TFinVoucherDM {
public:
    using TFinVoucherDM::TFinVoucherDM;
    void CountLine(int n) { m_lineCount = n; }
};

class TBenchVoucherForm : public TBillEntryForm {
public:
    TBenchVoucherForm() { CreateDataModule<TBenchVoucherDM>(); }
    ~TBenchVoucherForm() override { DeleteDataModule(); }
    TBenchVoucherDM& DM() { return *static_cast<TBenchVoucherDM*>(DataModule()); }
    void Notify(const QString&, const Variant&) override {}
};

// What a client does after its log-in before it opens the voucher form:
// the list data of the set, the plug-in's link to the shell, the document
// date and the entry options the saves run under.
std::unique_ptr<frameworktest::InProcessPlugin> PrepareClient(TChildShell& shell)
{
    shell.ReopenListDataSet(QStringLiteral("CDS_SysInitInfo"));
    auto plugin = std::make_unique<frameworktest::InProcessPlugin>(shell);
    shell.SetDocDate(platform::DateTime::FromDate(QDate(2026, 3, 5)));
    QXDllExport::SysDecimal.Quantities = 2;
    QXDllExport::SysValues.CurDigit = 2;
    QXFrame::CAcctEnterOption = QString(30, u'0');
    QXFrame::CAcctEnterOption[25] = u'1';
    return plugin;
}

struct Env {
    tallytest::PluginFixture fixture{tallytest::ConnectionKind::Socket,
                                     OnPostgres() ? tallytest::Backend::PostgreSQL : tallytest::Backend::SQLite};
    std::unique_ptr<frameworktest::InProcessPlugin> plugin;

    Env()
    {
        tallytest::AccountSetDb& db = fixture.server.Set(QStringLiteral("demo"));
        db.Execute(QStringLiteral(
            "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, HelpCode, DC, CurrCode, IsNode, IsBank, "
            "IsCashFlow, QtyEnter, ACItemFormat) VALUES "
            "(1, '1001', '库存现金', '库存现金', 'KCXJ', 'D', 'RMB', 0, 0, 1, 0, NULL), "
            "(2, '100101', '人民币', '库存现金 - 人民币', 'RMB', 'D', 'SYSCUR', 1, 0, 1, 0, NULL), "
            "(7, '6602', '管理费用', '管理费用', 'GLFY', 'D', 'RMB', 1, 0, 0, 0, NULL)"));
        fixture.GrantRight(2101);
        fixture.GrantRight(2102);
        fixture.shell->Logout();
        if (fixture.Login(tallytest::PluginFixture::User, tallytest::PluginFixture::Password) != 0)
            qFatal("the log-in failed");
        plugin = PrepareClient(*fixture.shell);
    }
};

Env* shared = nullptr;

void PutLine(TBenchVoucherDM& dm, int n, int account, const char* code, const char* amountField)
{
    platform::ClientDataSet& lines = dm.cdsItem;
    if (lines.State() != platform::dsBrowse)
        lines.Post();
    while (lines.RecordCount() < n) {
        lines.Last();
        lines.Append();
        lines.Post();
    }
    lines.SetRecNo(n);
    lines.Edit();
    lines.FieldByName(QStringLiteral("ItAcctID")).SetValue(Variant(account));
    lines.FieldByName(QStringLiteral("ItAcctCode")).SetValue(Variant(QString::fromLatin1(code)));
    lines.FieldByName(QStringLiteral("AcctDC")).SetValue(Variant(QStringLiteral("D")));
    lines.FieldByName(QStringLiteral("ItCur")).SetValue(Variant(QStringLiteral("RMB")));
    lines.FieldByName(QStringLiteral("ExchRate")).SetValue(Variant(1.0));
    lines.FieldByName(QStringLiteral("DeciDigit")).SetValue(Variant(2));
    lines.FieldByName(QStringLiteral("ItExplanation")).SetValue(Variant(QStringLiteral("报销差旅费")));
    lines.FieldByName(QLatin1String(amountField)).SetValue(Variant(100 + n));
    lines.Post();
    if (dm.LineCount() < n)
        dm.CountLine(n);
}

// The ten lines of a voucher on the new bill NewBill opened.
void FillVoucher(TBenchVoucherDM& dm)
{
    dm.cdsItem.Append();
    dm.cdsItem.Post();
    dm.FieldGuard = true;
    dm.LineEventGuard = true;
    for (int n = 1; n <= 5; ++n)
        PutLine(dm, n, 7, "6602", "ItDebit");
    for (int n = 6; n <= 10; ++n)
        PutLine(dm, n, 2, "100101", "ItCredit");
    // The credits match the debits line by line: 101..105 on both sides.
    for (int n = 6; n <= 10; ++n) {
        dm.cdsItem.SetRecNo(n);
        dm.cdsItem.Edit();
        dm.cdsItem.FieldByName(QStringLiteral("ItCredit")).SetValue(Variant(100 + n - 5));
        dm.cdsItem.Post();
    }
}

void VoucherSaveLoopback(benchmark::State& state)
{
    std::unique_ptr<TBenchVoucherForm> form(TQXCustomForm::Create<TBenchVoucherForm>());
    TBenchVoucherDM& dm = form->DM();
    dm.RunCheckEnterDialog = [](TFinVCheckEnterForm&) { return int(QDialog::Rejected); };
    for (auto _ : state) {
        dm.NewBill();
        FillVoucher(dm);
        if (!dm.CanSave() || !dm.SaveBill()) {
            state.SkipWithError((dm.MessageText() + dm.CheckErrorText()).toStdString().c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// The same vouchers through the save-and-new step (SaveThenNewBill: the
// next bill's preview asked for while the server saves): the new bill of
// each iteration is the one the last save opened.
void VoucherSaveThenNewLoopback(benchmark::State& state)
{
    std::unique_ptr<TBenchVoucherForm> form(TQXCustomForm::Create<TBenchVoucherForm>());
    TBenchVoucherDM& dm = form->DM();
    dm.RunCheckEnterDialog = [](TFinVCheckEnterForm&) { return int(QDialog::Rejected); };
    dm.NewBill();
    for (auto _ : state) {
        FillVoucher(dm);
        if (!dm.CanSave() || !dm.SaveThenNewBill()) {
            state.SkipWithError((dm.MessageText() + dm.CheckErrorText()).toStdString().c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// ---- Several clients at once

constexpr int Clients = 4;
// The vouchers each client saves in a batch (a batch of about a second at
// the goal).
constexpr int ClientVouchers = 250;
const char* const ClientPortVariable = "TALLY_BENCH_VOUCHER_CLIENT";
const char* const ClientDbVariable = "TALLY_BENCH_VOUCHER_CLIENT_DB";

// Saves count vouchers on the form's data module; an empty text, or what
// failed.
QString SaveVouchers(TBenchVoucherDM& dm, int count)
{
    for (int i = 0; i < count; ++i) {
        dm.NewBill();
        FillVoucher(dm);
        if (!dm.CanSave() || !dm.SaveBill())
            return dm.MessageText() + dm.CheckErrorText();
    }
    return QString();
}

// A line to the parent on standard output: "ready", "done", or "error
// <text>" (the text on one line).
void Tell(const QString& line)
{
    QString one = line;
    one.replace(u'\n', u' ');
    std::fputs(one.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The client process: its own settings folders, a shell on the server's
// port, logged in as the fixture's user on the set the parent names, one
// voucher saved; then "ready", and for each "go <n>" on standard input n
// vouchers saved and "done" (or "error ..."), until "quit" or the end of
// the input.
int RunClient(int argc, char** argv, quint16 port, const QString& dbName)
{
    const tallybench::OffscreenApp app(argc, argv);
    const QTemporaryDir local;
    {
        platform::Settings key(platform::SettingsScope::User, TChildShell::ClientRegPath);
        key.DeleteKey();
        key.WriteString(QStringLiteral("LocalAppData"), local.path());
        key.WriteBool(QStringLiteral("SocketType"), true);
        key.WriteString(QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
        key.WriteInteger(QStringLiteral("Port"), port);
        key.Flush();
    }
    tallytest::RecordingFrame frame;
    auto shell = std::make_unique<TChildShell>();
    shell->SetFrame(&frame);
    QStringList warnings;
    shell->SetWarningHandler([&warnings](const QString& text) { warnings << text; });
    const int answer = shell->Login(tallytest::PluginFixture::User, tallytest::PluginFixture::Password,
                                    TChildShell::ProductTag, dbName);
    if (answer != 0) {
        Tell(QStringLiteral("error the log-in failed (%1): %2").arg(answer).arg(warnings.join(u' ')));
        return 1;
    }
    int rc = 0;
    {
        const auto plugin = PrepareClient(*shell);
        std::unique_ptr<TBenchVoucherForm> form(TQXCustomForm::Create<TBenchVoucherForm>());
        TBenchVoucherDM& dm = form->DM();
        dm.RunCheckEnterDialog = [](TFinVCheckEnterForm&) { return int(QDialog::Rejected); };
        QString failed = SaveVouchers(dm, 1);
        Tell(failed.isEmpty() ? QStringLiteral("ready") : QStringLiteral("error ") + failed);
        std::string line;
        while (failed.isEmpty() && std::getline(std::cin, line) && line.rfind("go ", 0) == 0) {
            failed = SaveVouchers(dm, std::atoi(line.c_str() + 3));
            Tell(failed.isEmpty() ? QStringLiteral("done") : QStringLiteral("error ") + failed);
        }
        rc = failed.isEmpty() ? 0 : 1;
    }
    shell->Logout();
    shell->SetFrame(nullptr);
    return rc;
}

// The client processes of the run, started on the first batch and kept for
// the next ones.
class ClientPool {
public:
    ~ClientPool()
    {
        for (auto& process : m_processes) {
            process->write("quit\n");
            process->closeWriteChannel();
            if (!process->waitForFinished(30000))
                process->kill();
        }
    }

    // Starts the clients and waits for each to be ready; an empty text, or
    // what failed.
    QString Start(quint16 port, const QString& dbName)
    {
        if (!m_processes.empty())
            return QString();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(ClientPortVariable), QString::number(port));
        environment.insert(QLatin1String(ClientDbVariable), dbName);
        for (int i = 0; i < Clients; ++i) {
            auto process = std::make_unique<QProcess>();
            process->setProcessEnvironment(environment);
            process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process->start(QCoreApplication::applicationFilePath(), {});
            if (!process->waitForStarted(30000))
                return QStringLiteral("a client did not start: ") + process->errorString();
            m_processes.push_back(std::move(process));
        }
        return AwaitAll(QStringLiteral("ready"));
    }

    // One batch: "go" to every client, then each one's "done"; the wall
    // seconds from the first go to the last done, or what failed.
    std::pair<double, QString> Batch(int vouchersEach)
    {
        const QByteArray go = "go " + QByteArray::number(vouchersEach) + '\n';
        QElapsedTimer clock;
        clock.start();
        for (auto& process : m_processes)
            process->write(go);
        for (auto& process : m_processes)
            process->waitForBytesWritten(30000);
        const QString failed = AwaitAll(QStringLiteral("done"));
        return {double(clock.nsecsElapsed()) / 1e9, failed};
    }

private:
    QString AwaitAll(const QString& expected)
    {
        for (auto& process : m_processes) {
            while (!process->canReadLine()) {
                if (!process->waitForReadyRead(120000))
                    return QStringLiteral("a client gave no answer: ") + process->errorString();
            }
            const QString line = QString::fromUtf8(process->readLine()).trimmed();
            if (line != expected)
                return QStringLiteral("a client answered: ") + line;
        }
        return QString();
    }

    std::vector<std::unique_ptr<QProcess>> m_processes;
};

// What breaks the promises of the saves in the set: vouchers that are
// missing or more than expected, a voucher without its ten lines or whose
// debits and credits differ, numbers held twice or with a gap in a period
// and word, and what VoucherNumberFaults finds; empty when none.
QStringList CheckVouchers(tallytest::AccountSetDb& db, qint64 expected)
{
    QStringList faults = tallytest::VoucherNumberFaults(db);
    const qint64 count = db.Value(QStringLiteral("SELECT COUNT(*) FROM T0210100")).ToInt64();
    if (count != expected)
        faults << QStringLiteral("%1 vouchers stored, %2 saved").arg(count).arg(expected);
    for (const auto& row : db.Rows(QStringLiteral(
             "SELECT V.DocEntry, COUNT(L.DocEntry), SUM(L.ItDebit), SUM(L.ItCredit) FROM T0210100 V "
             "LEFT JOIN T0210120 L ON L.DocEntry = V.DocEntry GROUP BY V.DocEntry "
             "HAVING COUNT(L.DocEntry) <> 10 OR SUM(L.ItDebit) <> SUM(L.ItCredit)")))
        faults << QStringLiteral("voucher %1: %2 lines, debits %3, credits %4")
                      .arg(row.value(0).ToString(), row.value(1).ToString(), row.value(2).ToString(),
                           row.value(3).ToString());
    std::map<std::pair<QString, QString>, std::vector<qint64>> numbers;
    for (const auto& row : db.Rows(QStringLiteral("SELECT PeriodID, NumCa, DocNum FROM T0210100")))
        numbers[{row.value(0).ToString(), row.value(1).ToString()}].push_back(row.value(2).ToString().toLongLong());
    for (auto& [key, taken] : numbers) {
        std::sort(taken.begin(), taken.end());
        for (std::size_t i = 1; i < taken.size(); ++i)
            if (taken[i] != taken[i - 1] + 1) {
                faults << QStringLiteral("period %1, word %2: number %3 follows %4")
                              .arg(key.first, key.second)
                              .arg(taken[i])
                              .arg(taken[i - 1]);
                break;
            }
    }
    return faults;
}

ClientPool* clients = nullptr;

void VoucherSaveLoopback4Clients(benchmark::State& state)
{
    ClientPool& pool = *clients;
    tallytest::TestServer& server = shared->fixture.server;
    const QString started = pool.Start(server.Port(), server.DBName(QStringLiteral("demo")));
    if (!started.isEmpty()) {
        state.SkipWithError(started.toStdString().c_str());
        return;
    }
    tallytest::AccountSetDb& db = server.Set(QStringLiteral("demo"));
    for (auto _ : state) {
        const qint64 before = db.Value(QStringLiteral("SELECT COUNT(*) FROM T0210100")).ToInt64();
        const auto [seconds, failed] = pool.Batch(ClientVouchers);
        if (!failed.isEmpty()) {
            state.SkipWithError(failed.toStdString().c_str());
            break;
        }
        const QStringList faults = CheckVouchers(db, before + qint64(Clients) * ClientVouchers);
        if (!faults.isEmpty()) {
            state.SkipWithError(faults.mid(0, 5).join(QStringLiteral("; ")).toStdString().c_str());
            break;
        }
        state.SetIterationTime(seconds / (Clients * ClientVouchers));
    }
    state.SetItemsProcessed(state.iterations());
}

// The baseline of the goal: one millisecond an iteration, so that the
// ratio VoucherSaveLoopback / OneMillisecond is the milliseconds a voucher
// takes and at most 1 means at least 1,000 vouchers a second.
void OneMillisecond(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(0.001);
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsEmpty(ClientPortVariable))
        return RunClient(argc, argv, quint16(qEnvironmentVariableIntValue(ClientPortVariable)),
                         qEnvironmentVariable(ClientDbVariable));
    // The flags first: --help and a flag not known end the run before the
    // account set's folder is made (they exit without the destructors).
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    tallybench::AccountSetInMemory();
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    // Before the server: the clients log out while it runs.
    auto pool = std::make_unique<ClientPool>();
    clients = pool.get();
    benchmark::RegisterBenchmark("VoucherSaveLoopback", VoucherSaveLoopback)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    benchmark::RegisterBenchmark("VoucherSaveThenNewLoopback", VoucherSaveThenNewLoopback)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    benchmark::RegisterBenchmark("VoucherSaveLoopback4Clients", VoucherSaveLoopback4Clients)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OneMillisecond", OneMillisecond)->UseManualTime()->Unit(benchmark::kMillisecond);
    const int rc = tallybench::RunWithRatios(argc, argv, {{"VoucherSaveLoopback4Clients/iterations:1/manual_time", "OneMillisecond/manual_time"},
                                                        {"VoucherSaveLoopback/min_time:2.000", "OneMillisecond/manual_time"},
                                                        {"VoucherSaveThenNewLoopback/min_time:2.000", "OneMillisecond/manual_time"}});
    clients = nullptr;
    pool.reset();
    shared = nullptr;
    return rc;
}
