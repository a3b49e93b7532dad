// Pictures of the stock receipt forms for scripts/render-ui: the other
// stock receipt's entry form with a new bill of two lines (the zero-cost
// box shown), the receipt from a supplier with lines picked from purchase
// receipts and its document picker, and the receipt from a customer. A
// temporary server holds the sample data; the settings go to a private
// folder.

#include "framework/QXDllExport.h"
#include "modules/stockissue/tests/StockIssueData.h"
#include "modules/stockreceive/InvIntoMForm.h"
#include "modules/stockreceive/InvPartnerIntoDM.h"
#include "modules/stockreceive/InvPartnerIntoMForm.h"
#include "modules/stockreceive/SelRefForms.h"
#include "platform/core/Settings.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridView.h"
#include "platform/ui/tools/RenderMain.h"
#include "testing/PluginFixture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <memory>

using stockissuetest::TypeLine;

namespace {

struct Session {
    Session()
    {
        platform::Settings key(platform::SettingsScope::User, QStringLiteral("SHKEYCONFIG"));
        key.WriteString(QStringLiteral("LocalAppData"), dataFolder.path());
        key.Flush();
        auto& db = fixture.server.Set(QStringLiteral("demo"));
        stockissuetest::AddStockData(db);
        for (int type : {3511, 3512, 3513, 3302})
            fixture.GrantRight(type);
        for (const char* sql : {
                 "INSERT INTO T0330200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, SupplierID, SuppCode, "
                 "DocSuppName, FTCode, Remark, WHOpening, UpdOpening, DocCur) VALUES "
                 "(1, 3302, 'SH2603001', '2026-03-01', 'AC', '正文', 4, 'S04', '远达五金', '01', '首批', 'N', 'N', 'RMB'), "
                 "(2, 3302, 'SH2603002', '2026-03-02', 'AC', '正文', 4, 'S04', '远达五金', '01', NULL, 'Y', 'N', 'RMB')",
                 "INSERT INTO T0330220 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, FTCode, WHCode, UMCode, UMName, "
                 "Qty, OpenQty, OpenWH, FreeTxt, ItCur, ExchRate) VALUES "
                 "(1, 1, 1, 1, 'A001', '螺丝', '01', 'W1', 'PC', '个', 36, 36, 24, '加急', 'RMB', 1), "
                 "(2, 1, 1, 3, 'A003', '垫片', '01', 'W1', 'PC', '个', 5, 5, 5, NULL, 'RMB', 1)"})
            db.Execute(QString::fromUtf8(sql));
        fixture.shell->Logout();
        fixture.Login(tallytest::PluginFixture::User, tallytest::PluginFixture::Password);
        stockissuetest::ReloadShellLists(*fixture.shell);
        plugin = nullptr;
        CreatePlugin(plugin, fixture.shell.get(), qobject_cast<QApplication*>(QCoreApplication::instance()),
                     QGuiApplication::primaryScreen());
        fixture.shell->SetDocDate(platform::DateTime::FromDate(QDate(2026, 3, 5)));
        platform::ClientDataSet& init = *QXDllExport::SysInitInfoData;
        init.Edit();
        init.FieldByName(QStringLiteral("StopAutoPost")).SetAsBoolean(false);
        init.FieldByName(QStringLiteral("CostCalCase")).SetAsString(QStringLiteral("A"));
        init.Post();
    }
    ~Session()
    {
        if (plugin)
            plugin->Release();
        platform::Settings(platform::SettingsScope::User, QStringLiteral("SHKEYCONFIG")).DeleteKey();
    }
    QTemporaryDir dataFolder;
    tallytest::PluginFixture fixture;
    IQXPlugin* plugin;
};

std::unique_ptr<Session> g_session;

Session& TheSession()
{
    if (!g_session) {
        g_session = std::make_unique<Session>();
        qAddPostRoutine([] { g_session.reset(); });
    }
    return *g_session;
}

QWidget* OtherForm()
{
    TheSession();
    auto* form = TQXCustomForm::Create<TInvIntoMForm>();
    form->resize(1000, 560);
    bool canShow = true;
    form->PrepareModule(canShow);
    form->SetModuleParams(QStringLiteral("C"), QString(), platform::Variant());
    TypeLine(form->DM(), "A001", "24");
    TypeLine(form->DM(), "A003", "5");
    form->DM().cdsItem.First();
    return form;
}

template <class Form>
Form* PartnerForm(int partnerID, const char* code, const char* name)
{
    TheSession();
    auto* form = TQXCustomForm::Create<Form>();
    form->resize(1000, 560);
    bool canShow = true;
    form->PrepareModule(canShow);
    form->SetModuleParams(QStringLiteral("C"), QString(), platform::Variant());
    platform::ClientDataSet& e = form->DM().cdsEntry;
    if (e.State() == platform::dsBrowse)
        e.Edit();
    const PartnerStockKind& kind = form->Kind();
    e.FieldByName(kind.partnerID).SetAsInteger(partnerID);
    e.FieldByName(kind.partnerCode).SetAsString(QLatin1String(code));
    e.FieldByName(QStringLiteral("SourceName")).SetAsString(QString::fromUtf8(name));
    return form;
}

// The supplier's receipt with the lines of both purchase receipts taken.
QWidget* SupplierForm()
{
    auto* form = PartnerForm<TInvSuppIntoMForm>(4, "S04", "远达五金");
    TInvPartnerDM& dm = form->DM();
    TSelRefDocForm* docs = dm.DocPicker();
    docs->SetFixedWhere(QStringLiteral("SupplierID = 4 AND FTCode = '01'"));
    docs->Load();
    docs->tvData->SelectAllRows();
    docs->Choose();
    TSelRefItForm* lines = dm.LinePicker();
    lines->cdsData->SetProviderName(QStringLiteral("QX_PURDocReceiptList"));
    lines->SetFixedWhere(dm.LineCondition(docs->ChosenValue, docs->CheckedKind(), false));
    lines->Load();
    lines->tvData->SelectAllRows();
    dm.TakeSourceLines(false);
    dm.cdsEntry.FieldByName(QStringLiteral("Remark")).SetAsString(docs->RemarkText);
    dm.cdsItem.First();
    return form;
}

QWidget* SupplierDocPicker()
{
    auto* form = PartnerForm<TInvSuppIntoMForm>(4, "S04", "远达五金");
    TSelRefDocForm* docs = form->DM().DocPicker();
    docs->SetFixedWhere(QStringLiteral("SupplierID = 4 AND FTCode = '01'"));
    docs->Load();
    return docs;
}

QWidget* CustomerForm()
{
    return PartnerForm<TInvCustIntoMForm>(7, "C07", "大华商贸");
}

} // namespace

int main(int argc, char** argv)
{
    return platform::ui::render::Run(argc, argv, {{QStringLiteral("InvIntoMForm"), OtherForm},
                                                  {QStringLiteral("InvSuppIntoMForm"), SupplierForm},
                                                  {QStringLiteral("SelSRefdocForm"), SupplierDocPicker},
                                                  {QStringLiteral("InvCustIntoMForm"), CustomerForm}});
}
