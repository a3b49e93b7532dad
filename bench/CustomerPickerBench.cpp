// The customer picker over 100 000 customers (a third of them with an
// address in a district): its loads of up to 2 000 rows into the dataset
// through the in-process server — the default mode, only-open (mode "I")
// and a contains-search on the names — each against the raw SQL of the same
// wrapped statement (the provider's SELECT inside the command text, as the
// server's rewriter renders it for the backend) with every value read, in
// the same run.
// Goal: every picker load stays within 1.5x its raw statement.
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_customerpicker).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/CustomerFill.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "framework/common/pickers/SelCustomerForm.h"
#include "platform/data/ClientDataSet.h"

#include <QCheckBox>

namespace {

using tallybench::OnPostgres;

constexpr int Limit = 2000;

struct Env : tallybench::ServerBench {
    QString providerSql =
        tallybench::ProviderSql(QStringLiteral(TALLY_SOURCE_DIR "/framework/common/sql/providers/QX_DMCustomer.sql"));
    std::unique_ptr<TSelCustomerForm> picker;

    Env()
    {
        if (OnPostgres())
            FillPostgres();
        else
            SqliteExecute(CustomerFill::Sqlite);
        picker.reset(TQXCustomForm::Create<TSelCustomerForm>());
    }

    void FillPostgres()
    {
        PgExecute(CustomerFill::Pg);
        PgExecute({"VACUUM ANALYZE"});
    }
};

Env* shared = nullptr;

enum class Case { Default, OnlyOpen, Contains };

// Sets the picker up for a case; returns the command text of its load.
QString Prepare(Case c)
{
    TSelCustomerForm& picker = *shared->picker;
    picker.SetMode(c == Case::OnlyOpen ? QStringLiteral("I") : QStringLiteral("NULL"));
    picker.WhereText = c == Case::Contains
                           ? TSelListForm::BuildSearchCondition({{QStringLiteral("CustName"), TSelListForm::Match::Contains}},
                                                                QStringLiteral("商贸"))
                           : QString();
    picker.LoadData(true);
    return picker.cdsData->CommandText();
}

void PickerLoad(benchmark::State& state, Case c)
{
    Prepare(c);
    TSelCustomerForm& picker = *shared->picker;
    tallybench::TimeLookup(state, Limit, [&] {
        picker.LoadData(true);
        return picker.cdsData->RecordCount();
    });
}

// The same command text into a bare client dataset: what the server, the
// packet and the dataset cost without the picker's own work.
void DataSetOpen(benchmark::State& state, Case c)
{
    const QString text = Prepare(c);
    tallybench::TimeLookup(state, Limit, [&] {
        platform::ClientDataSet cds;
        cds.SetRemoteServer(QXDllExport::ShellConnection);
        cds.SetProviderName(QStringLiteral("QX_DMCustomer"));
        cds.SetCommandText(text);
        cds.Open();
        return cds.RecordCount();
    });
}

void RawLoad(benchmark::State& state, Case c)
{
    tallybench::RawRead(state, tallybench::RawStatement(Prepare(c), shared->providerSql), shared->pgInfo, shared->file,
                        Limit);
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    const std::pair<const char*, Case> cases[] = {
        {"Default", Case::Default}, {"OnlyOpen", Case::OnlyOpen}, {"Contains", Case::Contains}};
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& [name, c] : cases) {
        const std::string picker = std::string("Picker") + name, raw = std::string("Raw") + name;
        benchmark::RegisterBenchmark(picker.c_str(), [c = c](benchmark::State& s) { PickerLoad(s, c); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(raw.c_str(), [c = c](benchmark::State& s) { RawLoad(s, c); })
            ->Unit(benchmark::kMillisecond);
        const std::string open = std::string("DataSetOpen") + name;
        benchmark::RegisterBenchmark(open.c_str(), [c = c](benchmark::State& s) { DataSetOpen(s, c); })
            ->Unit(benchmark::kMillisecond);
        pairs.emplace_back(picker, raw);
        pairs.emplace_back(open, raw);
    }
    const int rc = tallybench::RunWithRatios(argc, argv, pairs);
    shared = nullptr;
    return rc;
}
