// Pictures of the voucher desk's popups for scripts/render-ui, over a
// temporary server's account set with the small ledger of the balance
// tests. The settings go to a private folder, so nothing of the user's
// changes.

#include "framework/QXDllExport.h"
#include "modules/voucherdesk/FinShowBalanceForm.h"
#include "modules/voucherdesk/FinVCheckEnterForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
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

// The popup over one line of a draft voucher: a bank line in USD with
// quantity entry, a required supplier, an optional department and a
// user-defined slot of class 12.
QWidget* CheckEnterForm()
{
    TheSession();
    auto* frame = new QWidget;
    // The datasets live as long as the program (one picture).
    static platform::ClientDataSet entryData(QStringLiteral("cdsEntry"));
    static platform::ClientDataSet lineData(QStringLiteral("cdsItem"));
    static platform::ClientDataSet classData(QStringLiteral("cdsACheck"));
    platform::ClientDataSet* entry = &entryData;
    platform::ClientDataSet* lines = &lineData;
    platform::ClientDataSet* classes = &classData;
    for (auto [ds, provider] : {std::pair{entry, "QX_FINDocVoucher"}, std::pair{lines, "QX_FINDocVoucherIt"},
                                std::pair{classes, "QX_FINBaseACheckClass"}}) {
        ds->SetRemoteServer(QXDllExport::AppServer);
        ds->SetProviderName(QLatin1String(provider));
        ds->SetCommandText(ds == classes ? QString() : QStringLiteral("WHERE 1=0"));
        ds->Open();
    }
    entry->Append();
    entry->FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("CG"));
    entry->Post();
    lines->Append();
    const std::pair<const char*, platform::Variant> values[] = {
        {"ItAcctID", platform::Variant(3)}, {"ItAcctCode", platform::Variant(QStringLiteral("100202"))},
        {"ACItemFormat", platform::Variant(QStringLiteral("[S:Y;D:N;DR1:N=12]"))},
        {"AcctQtyEnter", platform::Variant(true)}, {"AcctIsBank", platform::Variant(true)},
        {"ItCur", platform::Variant(QStringLiteral("USD"))}, {"ExchRate", platform::Variant(6.5)},
        {"DeciDigit", platform::Variant(2)}, {"FormatStr", platform::Variant(QStringLiteral("$,0.00;-$,0.00"))},
        {"ItDebit", platform::Variant(1300.0)}, {"ItDebitFC", platform::Variant(200.0)},
        {"ItTotalFC", platform::Variant(200.0)}, {"Qty", platform::Variant(4.0)}, {"Price", platform::Variant(50.0)},
        {"UMName", platform::Variant(QStringLiteral("件"))}, {"SupplierID", platform::Variant(7)},
        {"SuppCode", platform::Variant(QStringLiteral("S07"))}, {"SuppName", platform::Variant(QStringLiteral("华东电子"))},
        {"AcctDC", platform::Variant(QStringLiteral("D"))}};
    for (const auto& [field, value] : values)
        lines->FieldByName(QLatin1String(field)).SetValue(value);
    lines->Post();
    auto* form = TQXCustomForm::Create<TFinVCheckEnterForm>(frame);
    form->EntryDataSet = entry;
    form->ItemDataSet = lines;
    form->CheckClassDataSet = classes;
    form->lbTitle->setText(QStringLiteral("记账凭证分录：100202 - 银行存款 - 美元户"));
    form->ArrangePanels();
    frame->resize(form->size());
    form->setParent(frame, Qt::Widget);
    form->move(0, 0);
    form->show();
    return frame;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir config;
    qputenv("TALLY_CONFIG_DIR", config.path().toUtf8());
    return platform::ui::render::Run(
        argc, argv,
        {{QStringLiteral("FinShowBalanceForm"), [] { return static_cast<QWidget*>(BalanceForm(QString(), QString())); }},
         {QStringLiteral("FinVCheckEnterForm"), [] { return CheckEnterForm(); }},
         {QStringLiteral("FinShowBalanceForm_items"), [] {
              return static_cast<QWidget*>(
                  BalanceForm(QStringLiteral(" AND (SupplierID = 7)"), QStringLiteral("供应商：华东电子")));
          }}});
}
