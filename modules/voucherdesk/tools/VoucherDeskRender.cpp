// Pictures of the voucher desk's popups for scripts/render-ui, over a
// temporary server's account set with the small ledger of the balance
// tests. The settings go to a private folder, so nothing of the user's
// changes.

#include "framework/QXDllExport.h"
#include "modules/voucherdesk/FinShowBalanceForm.h"
#include "modules/voucherdesk/tests/VoucherLedgerSeed.h"
#include "platform/ui/tools/RenderMain.h"
#include "testing/PluginFixture.h"

#include <QGuiApplication>
#include <QLabel>
#include <QTemporaryDir>

namespace {

struct Session {
    Session()
    {
        tallytest::SeedLedger(fixture.server.Set(QStringLiteral("demo")));
        fixture.GrantRight(2101);
        CreatePlugin(plugin, fixture.shell.get(), qobject_cast<QApplication*>(QCoreApplication::instance()),
                     QGuiApplication::primaryScreen());
    }
    ~Session()
    {
        if (plugin)
            plugin->Release();
    }
    tallytest::PluginFixture fixture;
    IQXPlugin* plugin = nullptr;
};

Session& TheSession()
{
    static Session session;
    return session;
}

TFinShowBalanceForm* BalanceForm(const QString& itemWhere, const QString& itemDesc)
{
    TheSession();
    auto* form = TQXCustomForm::Create<TFinShowBalanceForm>();
    form->AcctID = tallytest::kLedgerAcct;
    form->PeriodID = 3;
    form->CurrCode = QStringLiteral("RMB");
    form->DocEntry = tallytest::kEditedDoc;
    form->ItemWhere = itemWhere;
    form->AcctDC = QStringLiteral("D");
    // The edited voucher credits 300 on the line's combination.
    form->Sums.credit = platform::Decimal::FromInteger(300);
    form->Sums.creditFC = platform::Decimal::FromInteger(300);
    form->Sums.creditQty = platform::Decimal::FromInteger(2);
    form->lbAcctName->setText(QStringLiteral("库存现金"));
    form->lbItemDesc->setText(itemDesc);
    form->lbPeriod->setText(QStringLiteral("2026年第3期"));
    form->lbUnit->setText(QStringLiteral("件"));
    form->lbCurrName->setText(QStringLiteral("人民币"));
    return form;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir config;
    qputenv("TALLY_CONFIG_DIR", config.path().toUtf8());
    return platform::ui::render::Run(
        argc, argv,
        {{QStringLiteral("FinShowBalanceForm"), [] { return static_cast<QWidget*>(BalanceForm(QString(), QString())); }},
         {QStringLiteral("FinShowBalanceForm_items"), [] {
              return static_cast<QWidget*>(
                  BalanceForm(QStringLiteral(" AND (SupplierID = 7)"), QStringLiteral("供应商：华东电子")));
          }}});
}
