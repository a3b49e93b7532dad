// The document currency change of a trade document of 2 000 lines (the
// test return module, documents/tests/TestReturn.h, on the in-process
// server): DocCurChanged, alternately to a foreign currency at rate 3 and
// back, against the same walk done by hand in the same run: the line
// controls off, each line converted, recomputed (RecalcLine) and posted
// once, the header summed. Goal <= 2x: the handler's frame (flags, the
// restored line, the expense shares, the one currency look-up and rate)
// costs little beside the lines, and no line calls the server.

#include "bench/BenchApp.h"
#include "bench/DocumentBench.h"
#include "documents/tests/TestReturn.h"
#include "framework/QXDllExport.h"
#include "framework/common/doctools/PartLineRules.h"
#include "platform/data/Field.h"

namespace {

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;

constexpr int Lines = 2000;

class TBenchDM : public doctest_return::TTestReturnDM {
public:
    using TTestReturnDM::TTestReturnDM;
    // The walk of a currency change without the handler: controls off,
    // every line converted, recomputed and posted, the header summed.
    void WalkByHand(const QString& currency, const Decimal& rate)
    {
        cdsItem.DisableControls();
        Decimal net;
        for (int row = 1; row <= m_lineCount; ++row) {
            cdsItem.SetRecNo(row);
            cdsItem.Edit();
            const Decimal old = PartLineRules::Value(cdsItem, "ExchRate");
            cdsItem.FieldByName(QStringLiteral("ItCur")).SetAsString(currency);
            PartLineRules::Store(cdsItem.FieldByName(QStringLiteral("ExchRate")), rate);
            PartLineRules::Store(cdsItem.FieldByName(QStringLiteral("Price")),
                             Decimal::Divide(PartLineRules::Value(cdsItem, "Price") * old, rate, 6));
            m_pendingPrice = PriceFraction{PartLineRules::Value(cdsItem, "ItTotal"),
                                           PartLineRules::Value(cdsItem, "Qty") * rate};
            RecalcLine();
            net += PartLineRules::Value(cdsItem, "ItTotalFC");
            cdsItem.Post();
        }
        cdsItem.SetRecNo(1);
        cdsItem.EnableControls();
        PartLineRules::EnsureEdit(cdsEntry);
        PartLineRules::Store(cdsEntry.FieldByName(QStringLiteral("NetTotalFC")), net);
        CalcDocTotals();
    }
};

struct Env : tallybench::DocumentBenchEnv {
    std::unique_ptr<TBenchDM> dm;
    Env()
    {
        auto& set = fixture.server.Set(QStringLiteral("demo"));
        set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, 8104, '退货', 1)"),
                    {Variant(tallytest::PluginFixture::UserGroup)});
        set.Execute(QStringLiteral("INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, FormatStr, CurrName, Symbol, "
                                   "Amt, LastPrcnt, AdjustTag, Active) VALUES ('USD', '2', 2, 3, ',0.00', '美元', '$', '分', 3, 0, 1)"));
        Start();
        dm = std::make_unique<TBenchDM>();
        dm->NewDocument();
        for (int i = 0; i < Lines; ++i)
            dm->AddLine(7 + i % 50, "3");
        // Priced lines at 13 % tax, summed into the header.
        for (int row = 1; row <= Lines; ++row) {
            dm->cdsItem.SetRecNo(row);
            dm->cdsItem.Edit();
            dm->cdsItem.FieldByName(QStringLiteral("TaxPrcnt")).SetValue(Variant(13));
            dm->cdsItem.FieldByName(QStringLiteral("DistrbSum")).SetValue(Variant(0.5));
            dm->cdsItem.Post();
            Variant price(QStringLiteral("%1.25").arg(10 + row % 40));
            QString text;
            bool error = false;
            dm->PriceChanged(price, text, error);
        }
        dm->cdsItem.SetRecNo(1);
    }
};

Env* shared = nullptr;

void CurrencyChange2000(benchmark::State& state)
{
    TBenchDM& dm = *shared->dm;
    bool foreign = false;
    for (auto _ : state) {
        foreign = !foreign;
        const QString cur = foreign ? QStringLiteral("USD") : QXDllExport::SysValues.SysCur;
        dm.OpenCurrency(cur);
        dm.DocCurChanged(cur);
        if (dm.cdsEntry.FieldByName(QStringLiteral("DocCur")).AsString() != cur) {
            state.SkipWithError("currency not changed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

void WalkPostEachLine2000(benchmark::State& state)
{
    TBenchDM& dm = *shared->dm;
    bool foreign = false;
    for (auto _ : state) {
        foreign = !foreign;
        dm.WalkByHand(foreign ? QStringLiteral("USD") : QXDllExport::SysValues.SysCur,
                      foreign ? Decimal::FromInteger(3) : Decimal::FromInteger(1));
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

BENCHMARK(CurrencyChange2000)->Unit(benchmark::kMillisecond);
BENCHMARK(WalkPostEachLine2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    const int rc = tallybench::RunWithRatios(argc, argv, {{"CurrencyChange2000", "WalkPostEachLine2000"}});
    env.dm.reset();
    shared = nullptr;
    return rc;
}
