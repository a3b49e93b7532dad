// Pictures of the stock issue forms for scripts/render-ui: the other stock
// issue's entry form with a new bill of a few lines (the zero-cost and
// accounted-cost boxes shown) and its find dialog over saved bills; the
// stock issue to customer with lines picked from deliveries, its two
// source pickers and its finder; the stock issue to supplier. A temporary
// server holds the sample data; the settings go to a private folder.

#include "framework/QXDllExport.h"
#include "modules/stockissue/InvOutDM.h"
#include "documents/stock/InvFindForm.h"
#include "modules/stockissue/InvOutMForm.h"
#include "modules/stockissue/InvPartnerOutDM.h"
#include "modules/stockissue/InvPartnerOutMForm.h"
#include "modules/stockissue/SelRefForms.h"
#include "modules/stockissue/tests/StockIssueData.h"
#include "platform/data/ClientDataSet.h"
#include "platform/core/Settings.h"
#include "platform/data/Field.h"
#include "platform/ui/tools/RenderMain.h"
#include "testing/PluginFixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTabWidget>
#include <QTemporaryDir>
#include <memory>

using stockissuetest::TypeLine;

namespace {

struct Session {
    Session()
    {
        // Layout files (.its, .itd) go to a private data folder, not beside
        // the program, where the tests' fallback files would be.
        platform::Settings key(platform::SettingsScope::User, QStringLiteral("SHKEYCONFIG"));
        key.WriteString(QStringLiteral("LocalAppData"), dataFolder.path());
        key.Flush();
        stockissuetest::AddStockData(fixture.server.Set(QStringLiteral("demo")));
        fixture.GrantRight(TInvOutDM::ObjType);
        fixture.GrantRight(TInvCustOutDM::ObjType);
        fixture.GrantRight(TInvSuppOutDM::ObjType);
        for (const char* sql : {
                 "INSERT INTO T0810200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, "
                 "DocCustName, FTCode, WHCode, PONum, Remark, WHOpening) VALUES "
                 "(1, 8102, 'FH2603001', '2026-03-01', 'AC', '正文', 7, 'C07', '大华商贸', '01', 'W1', 'PO-11', '首批', 'N'), "
                 "(2, 8102, 'FH2603002', '2026-03-02', 'AC', '正文', 7, 'C07', '大华商贸', '01', 'W1', 'PO-12', NULL, 'Y')",
                 "INSERT INTO T0810220 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, FTCode, WHCode, UMCode, UMName, "
                 "Qty, OpenQty, OpenWH, FreeTxt) VALUES "
                 "(1, 1, 1, 1, 'A001', '螺丝', '01', 'W1', 'PC', '个', 36, 36, 24, '加急'), "
                 "(2, 1, 1, 3, 'A003', '垫片', '01', 'W1', 'PC', '个', 5, 5, 5, NULL)"})
            fixture.server.Set(QStringLiteral("demo")).Execute(QString::fromUtf8(sql));
        // Rights and the session's employee are read at log-in; the lists
        // of plants and units were read at the first log-in, before the
        // sample data existed.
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

// The session goes while the application object still exists: the shell
// logs out and the server closes inside main, not among the program's
// exit handlers, when the text codecs of this thread are already gone.
Session& TheSession()
{
    if (!g_session) {
        g_session = std::make_unique<Session>();
        qAddPostRoutine([] { g_session.reset(); });
    }
    return *g_session;
}

TInvOutMForm* EntryForm()
{
    TheSession();
    auto* form = TQXCustomForm::Create<TInvOutMForm>();
    form->resize(1000, 560);
    bool canShow = true;
    form->PrepareModule(canShow);
    form->SetModuleParams(QStringLiteral("C"), QString(), platform::Variant());
    TInvOutDM& dm = form->DM();
    TypeLine(dm, "A001", "24");
    TypeLine(dm, "A003", "5");
    dm.cdsItem.First();
    return form;
}

// The summary tab of the same bill.
QWidget* SummaryTab()
{
    TInvOutMForm* form = EntryForm();
    form->pcItems->setCurrentIndex(1);
    return form;
}

QWidget* FindForm()
{
    TheSession();
    {
        auto form = std::unique_ptr<TInvOutMForm>(TQXCustomForm::Create<TInvOutMForm>());
        form->SetModuleParams(QStringLiteral("C"), QString(), platform::Variant());
        TypeLine(form->DM(), "A001", "12");
        platform::ClientDataSet& lines = form->DM().cdsItem;
        lines.Edit();
        lines.FieldByName(QStringLiteral("Price")).SetText(QStringLiteral("10"));
        lines.Post();
        form->DM().cdsEntry.FieldByName(QStringLiteral("Remark")).SetAsString(QStringLiteral("车间领料"));
        form->DM().SaveBill();
    }
    auto* find = TQXCustomForm::Create<TInvOutFindForm>();
    return find;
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

// The customer's issue with the lines of both deliveries taken.
QWidget* CustomerForm()
{
    auto* form = PartnerForm<TInvCustOutMForm>(7, "C07", "大华商贸");
    TInvPartnerDM& dm = form->DM();
    TSelRefDocForm* docs = dm.DocPicker();
    docs->SetFixedWhere(QStringLiteral("CustomerID = 7"));
    docs->Load();
    docs->tvData->SelectAllRows();
    docs->Choose();
    TSelRefItForm* lines = dm.LinePicker();
    lines->cdsData->SetProviderName(QStringLiteral("QX_SALDocDeliveryList"));
    lines->SetFixedWhere(dm.LineCondition(docs->ChosenValue, docs->CheckedKind(), false));
    lines->Load();
    lines->tvData->SelectAllRows();
    dm.TakeSourceLines(false);
    dm.cdsEntry.FieldByName(QStringLiteral("Remark")).SetAsString(docs->RemarkText);
    dm.cdsItem.First();
    return form;
}

QWidget* DocPicker()
{
    auto* form = PartnerForm<TInvCustOutMForm>(7, "C07", "大华商贸");
    TSelRefDocForm* docs = form->DM().DocPicker();
    docs->SetFixedWhere(QStringLiteral("CustomerID = 7"));
    docs->Load();
    return docs;
}

QWidget* LinePicker()
{
    auto* form = PartnerForm<TInvCustOutMForm>(7, "C07", "大华商贸");
    TInvPartnerDM& dm = form->DM();
    TSelRefItForm* lines = dm.LinePicker();
    lines->lbTitle->setText(QStringLiteral("销售发货存货行"));
    lines->lbPartner->setText(QStringLiteral("大华商贸"));
    lines->ckWH->setVisible(false);
    lines->cdsData->SetProviderName(QStringLiteral("QX_SALDocDeliveryList"));
    lines->SetFixedWhere(dm.LineCondition(QStringLiteral(" DocEntry IN (1,2) "), PartnerOutKinds::Customer().kinds[1], false));
    lines->Load();
    return lines;
}

QWidget* SupplierForm()
{
    return PartnerForm<TInvSuppOutMForm>(4, "S04", "远达五金");
}

QWidget* CustomerFindForm()
{
    TheSession();
    return TQXCustomForm::Create<TInvCustOutFindForm>();
}

} // namespace

int main(int argc, char** argv)
{
    return platform::ui::render::Run(argc, argv, {{QStringLiteral("InvOutMForm"), [] { return static_cast<QWidget*>(EntryForm()); }},
                                                  {QStringLiteral("InvOutMFormSum"), SummaryTab},
                                                  {QStringLiteral("InvOutFindForm"), FindForm},
                                                  {QStringLiteral("InvCustOutMForm"), CustomerForm},
                                                  {QStringLiteral("SelCRefdocForm"), DocPicker},
                                                  {QStringLiteral("SelCRefitForm"), LinePicker},
                                                  {QStringLiteral("InvSuppOutMForm"), SupplierForm},
                                                  {QStringLiteral("InvCustOutFindForm"), CustomerFindForm}});
}
