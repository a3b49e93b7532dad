// Saving GL vouchers of ten lines through the voucher data module over the
// loopback socket: the client shell connected to the fixture's server by
// TCP (not in process), a new voucher per iteration (NewBill, five debit
// lines of 6602 and five credit lines of 100101, CanSave, SaveBill), each
// one committed (the account set in memory: AccountSetInMemory). The
// figure is the vouchers saved a second
// (items_per_second), and as a ratio the milliseconds a voucher takes
// (VoucherSaveLoopback / OneMillisecond); VoucherSaveThenNewLoopback saves
// them through the save-and-new step. Goal: at least 1,000 a second, a
// ratio of at most 1, on SQLite and on PostgreSQL (scripts/pg-cluster
// build/default/bench/bench_voucherloopback).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "controls/forms/QXFrameSettings.h"
#include "documents/entry/BillEntryForm.h"
#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "modules/voucherdesk/entry/FinVoucherDM.h"
#include "platform/data/Field.h"
#include "testing/PluginFixture.h"

#include <QDate>
#include <QDialog>
#include <QFileInfo>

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
        fixture.shell->ReopenListDataSet(QStringLiteral("CDS_SysInitInfo"));
        plugin = std::make_unique<frameworktest::InProcessPlugin>(*fixture.shell);
        fixture.shell->SetDocDate(platform::DateTime::FromDate(QDate(2026, 3, 5)));
        QXDllExport::SysDecimal.Quantities = 2;
        QXDllExport::SysValues.CurDigit = 2;
        QXFrame::CAcctEnterOption = QString(30, u'0');
        QXFrame::CAcctEnterOption[25] = u'1';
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

// The baseline of the goal: one millisecond an iteration, so that the
// ratio VoucherSaveLoopback / OneMillisecond is the milliseconds a voucher
// takes and at most 1 means at least 1,000 vouchers a second.
void OneMillisecond(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(0.001);
}

// The account set lies in memory (/dev/shm, unless TMPDIR names a folder):
// a commit of SQLite waits for the disk's flush of its log (synchronous
// FULL), on this machine's disk about 7 ms, which is the disk's time, not
// the save's; the PostgreSQL cluster of scripts/pg-cluster runs without
// flushes (fsync off) for the same reason.
void AccountSetInMemory()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    if (qEnvironmentVariableIsEmpty("TMPDIR") && shm.isDir() && shm.isWritable())
        qputenv("TMPDIR", "/dev/shm");
}

} // namespace

int main(int argc, char** argv)
{
    AccountSetInMemory();
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    benchmark::RegisterBenchmark("VoucherSaveLoopback", VoucherSaveLoopback)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    benchmark::RegisterBenchmark("VoucherSaveThenNewLoopback", VoucherSaveThenNewLoopback)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    benchmark::RegisterBenchmark("OneMillisecond", OneMillisecond)->UseManualTime()->Unit(benchmark::kMillisecond);
    const int rc = tallybench::RunWithRatios(argc, argv, {{"VoucherSaveLoopback/min_time:2.000", "OneMillisecond/manual_time"},
                                                        {"VoucherSaveThenNewLoopback/min_time:2.000", "OneMillisecond/manual_time"}});
    shared = nullptr;
    return rc;
}
