// Pictures of the navigator's forms for scripts/render-ui: the console over
// a temporary server's public tree, the node editor, the module picker, the
// four control-centre pages, the posting-account dialog, the set-up dialogs
// and each page of the parameter wizard.
// The settings go to a private folder, so nothing of the user's changes.

#include "framework/QXDllExport.h"
#include "modules/navhub/ControlCentreForm.h"
#include "modules/navhub/FinGLAccountingConfigureMForm.h"
#include "modules/navhub/DefAccttypeForm.h"
#include "framework/common/masterdata/DefPropValueMForm.h"
#include "modules/navhub/MainForm.h"
#include "modules/navhub/NodeDirForm.h"
#include "modules/navhub/PeriodsMForm.h"
#include "modules/navhub/SelModulesForm.h"
#include "modules/navhub/SelPeriodsForm.h"
#include "modules/navhub/ShowTempAccountingForm.h"
#include "modules/navhub/StartGLForm.h"
#include "modules/navhub/tools/ChartTemplateData.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/tools/RenderMain.h"
#include "testing/PluginFixture.h"

#include <QGuiApplication>
#include <QTabWidget>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// The in-process server, the logged-in shell and this program's framework.
struct Session {
    // The body hands the fixture's shell to CreatePlugin, which works because members are built
    // before the body runs.
    Session()
    {
        // Set to null before the call, so the destructor's test reads a defined value whatever
        // CreatePlugin does with the pointer.
        plugin = nullptr;
        CreatePlugin(plugin, fixture.shell.get(), qobject_cast<QApplication*>(QCoreApplication::instance()),
                     QGuiApplication::primaryScreen());
    }
    // A destructor's body runs before its members go, so the plug-in is released while the fixture
    // and its shell still exist.
    ~Session()
    {
        if (plugin)
            plugin->Release();
    }
    tallytest::PluginFixture fixture;
    IQXPlugin* plugin;
};

// Built at the first call and shared by all the pictures of one run. The application object must
// exist by then, because the constructor takes it from QCoreApplication::instance(); a call before
// that would hand CreatePlugin a null application.
Session& TheSession()
{
    static Session session;
    return session;
}

// The parameter wizard on one of its pages, as a user with the right on
// the account-set parameters sees it on a new set.
QWidget* Wizard(int page)
{
    // The session outlives a single picture, so the right is granted once per process however many
    // wizard pages are drawn. The grant comes before the form is created and loaded.
    static bool granted = false;
    if (!granted) {
        TheSession().fixture.GrantRight(1006);
        granted = true;
    }
    auto* form = TQXCustomForm::Create<TStartGLForm>();
    form->Load();
    // Page 6 alone gets item counts: 3, 2 and 1 for the indexes 0, 1 and 2. They are set after
    // Load and before the page is turned to.
    if (page == 6) {
        form->SetItemCount(0, 3);
        form->SetItemCount(1, 2);
        form->SetItemCount(2, 1);
    }
    form->Pages()->setCurrentIndex(page);
    form->resize(760, 600);
    return form;
}

// Builds a form that is opened as a module. PrepareModule stands in for the opening by the shell,
// and what it leaves in canShow is not read: the form is returned for its picture either way.
template <class T>
QWidget* Page()
{
    // Called for its side effect: the first picture asked for starts the server and the plug-in,
    // and this has to happen before a form is created.
    TheSession();
    auto* form = TQXCustomForm::Create<T>();
    bool canShow = false;
    form->PrepareModule(canShow);
    form->resize(1100, 620);
    return form;
}

} // namespace

// Gives the renderer a table of picture names, each with a function that builds its widget.
// Nothing is built while the table is filled; a form and its sample data come into being when its
// function is called. A new picture needs one more entry here, with a name of its own.
int main(int argc, char** argv)
{
    // Lives until main returns, so the folder is there for as long as Run works. The variable is
    // set before Run, since the session and the forms start inside it.
    QTemporaryDir config;
    qputenv("TALLY_CONFIG_DIR", config.path().toUtf8());
    return platform::ui::render::Run(
        argc, argv,
        {{QStringLiteral("MainForm"),
          [] {
              TheSession();
              auto* form = TQXCustomForm::Create<TMainForm>();
              bool canShow = false;
              form->PrepareModule(canShow);
              form->resize(900, 560);
              // The cast makes the lambda return QWidget*, the same type that Page and Wizard
              // give, instead of the form's own class.
              return static_cast<QWidget*>(form);
          }},
         {QStringLiteral("NodeDirForm"),
          [] {
              TheSession();
              auto* form = TQXCustomForm::Create<TNodeDirForm>();
              form->SetOkCaption(QStringLiteral("修改"));
              form->SetDirName(QStringLiteral("主控台"));
              form->SetModuleNo(QStringLiteral("SFMF"));
              return static_cast<QWidget*>(form);
          }},
         {QStringLiteral("SelModulesForm"),
          [] {
              TheSession();
              return static_cast<QWidget*>(TQXCustomForm::Create<TSelModulesForm>());
          }},
         {QStringLiteral("PeriodsMForm"), [] {
              TheSession();
              auto* form = TQXCustomForm::Create<TPeriodsMForm>();
              form->show();
              // click() acts as a user's click would, so handlers of the clicked signal run too;
              // setChecked would not emit that signal. A disabled button ignores click(), so the
              // form is shown first.
              form->rb13->click();
              return static_cast<QWidget*>(form);
          }},
         {QStringLiteral("SelPeriodsForm"), [] {
              TheSession();
              auto* form = TQXCustomForm::Create<TSelPeriodsForm>();
              form->show();
              return static_cast<QWidget*>(form);
          }},
         {QStringLiteral("DefPropValueMForm"), [] {
              TheSession();
              auto* form = TQXCustomForm::Create<TDefPropValueMForm>();
              platform::ClientDataSet names;
              // One record with two fields names the properties. PropCount below has to agree with
              // it: two fields, DefProp0 and DefProp1, and a count of 2.
              names.AddField(QStringLiteral("DefProp0"), platform::FieldType::WideString, 20);
              names.AddField(QStringLiteral("DefProp1"), platform::FieldType::WideString, 20);
              names.CreateDataSet();
              names.AppendRecord({platform::Variant(QStringLiteral("颜色")), platform::Variant(QStringLiteral("尺寸"))});
              // The form's inputs are filled before show, the sample rows after it, because the
              // rows go through the form's own AppendValue.
              form->PropCount = 2;
              form->PropNames = names.Data();
              form->FeeFlags = QStringLiteral("10");
              form->show();
              // Two rows: the code is the bare word and the value adds one character, so 红 gives
              // the code 红 and the value 红色.
              for (const char* v : {"红", "蓝"}) {
                  form->AppendValue();
                  form->cdsData->Edit();
                  form->cdsData->FieldByName(QStringLiteral("PropCode")).SetValue(platform::Variant(QString::fromUtf8(v)));
                  form->cdsData->FieldByName(QStringLiteral("PropValue")).SetValue(platform::Variant(QString::fromUtf8(v) + QStringLiteral("色")));
                  form->cdsData->Post();
              }
              return static_cast<QWidget*>(form);
          }},
         {QStringLiteral("DefAccttypeForm"), [] {
              TheSession();
              auto* form = TQXCustomForm::Create<TDefAccttypeForm>();
              form->show();
              for (const char* name : {"资产", "负债", "损益"}) {
                  // The field is written with no Edit in between, so this relies on InsertType
                  // leaving the new row open for writing. Post then closes the row before the next
                  // one is inserted.
                  form->InsertType();
                  form->cdsData->FieldByName(QStringLiteral("AcctTypeDesc"))
                      .SetValue(platform::Variant(QString::fromUtf8(name)));
                  form->cdsData->Post();
              }
              return static_cast<QWidget*>(form);
          }},
         {QStringLiteral("ShowTempAccountingForm"), [] {
              TheSession();
              using platform::Variant;
              platform::ClientDataSet types;
              types.AddField(QStringLiteral("AcctType"), platform::FieldType::Integer);
              types.AddField(QStringLiteral("AcctTypeDesc"), platform::FieldType::WideString, 60);
              types.CreateDataSet();
              // The types are numbered from 1 in list order, giving 1 to 5. The account rows below
              // refer to these numbers: 2202 carries type 2 (负债) and 6001 type 5 (损益), so
              // reordering this list would change the accounts' types.
              int n = 0;
              for (const char* t : {"资产", "负债", "权益", "成本", "损益"})
                  types.AppendRecord({Variant(++n), Variant(QString::fromUtf8(t))});
              platform::ClientDataSet accounts;
              accounts.AddField(QStringLiteral("AcctID"), platform::FieldType::Integer);
              accounts.AddField(QStringLiteral("AcctCode"), platform::FieldType::WideString, 20);
              accounts.AddField(QStringLiteral("AcctName"), platform::FieldType::WideString, 60);
              accounts.AddField(QStringLiteral("AcctType"), platform::FieldType::Integer);
              accounts.AddField(QStringLiteral("Levels"), platform::FieldType::Integer);
              accounts.AddField(QStringLiteral("DC"), platform::FieldType::WideString, 1);
              accounts.AddField(QStringLiteral("IsNode"), platform::FieldType::Boolean);
              accounts.AddField(QStringLiteral("IsControl"), platform::FieldType::Boolean);
              accounts.AddField(QStringLiteral("ACItemDesc"), platform::FieldType::WideString, 60);
              accounts.CreateDataSet();
              struct Row {
                  const char* code;
                  const char* name;
                  int type, levels;
                  const char* dc;
                  bool node, control;
                  const char* items;
              };
              int id = 0;
              // IsNode is true on accounts without children: 1002 has the child 100201 and is
              // false, while 100201, at level 2, is true. A row added below an account must keep
              // this and the level in step.
              for (const Row& r : {Row{"1001", "库存现金", 1, 1, "D", true, false, "无辅助核算项"},
                                   Row{"1002", "银行存款", 1, 1, "D", false, false, ""},
                                   Row{"100201", "工商银行", 1, 2, "D", true, false, ""},
                                   Row{"1122", "应收账款", 1, 1, "D", true, true, "客户"},
                                   Row{"2202", "应付账款", 2, 1, "C", true, true, "供应商"},
                                   Row{"6001", "主营业务收入", 5, 1, "C", true, false, ""}})
                  accounts.AppendRecord({Variant(++id), Variant(QString::fromUtf8(r.code)), Variant(QString::fromUtf8(r.name)),
                                         Variant(r.type), Variant(r.levels), Variant(QString::fromUtf8(r.dc)), Variant(r.node),
                                         Variant(r.control), Variant(QString::fromUtf8(r.items))});
              auto* form = TQXCustomForm::Create<TShowTempAccountingForm>();
              form->SetData(accounts.Data(), types.Data());
              form->show();
              return static_cast<QWidget*>(form);
          }},
         {QStringLiteral("ShowTempAccountingFormStandard"), [] {
              // The enterprise standard's chart as the system database holds it.
              TheSession();
              // Templates() returns a temporary list, so its first entry is copied. The list is in
              // code order, which makes this the template with the lowest code; first() needs a
              // list that is not empty.
              const ChartTemplateData::Template chart = ChartTemplateData::Templates().first();
              platform::ClientDataSet accounts;
              // The packets carry their field names as well as the rows, so no AddField or
              // CreateDataSet is needed here, unlike in the hand-made sample above.
              accounts.SetXMLData(chart.accounts);
              platform::ClientDataSet types;
              types.SetXMLData(chart.types);
              auto* form = TQXCustomForm::Create<TShowTempAccountingForm>();
              form->SetData(accounts.Data(), types.Data());
              form->show();
              form->ChooseTab(2);
              // The result is not tested: without an account 2221 the picture is still made, with
              // whatever row is then current.
              form->cdsAccount->Locate(QStringLiteral("AcctCode"), platform::Variant(QStringLiteral("2221")));
              return static_cast<QWidget*>(form);
          }},
         {QStringLiteral("ProfessionalForm"), [] { return Page<TProfessionalForm>(); }},
         {QStringLiteral("NormalForm"), [] { return Page<TNormalForm>(); }},
         {QStringLiteral("NormalNWDForm"), [] { return Page<TNormalNWDForm>(); }},
         {QStringLiteral("SpreadForm"), [] { return Page<TSpreadForm>(); }},
         {QStringLiteral("FinGLAccountingConfigureMForm"), [] {
              TheSession();
              return static_cast<QWidget*>(TQXCustomForm::Create<TFinGLAccountingConfigureMForm>());
          }},
         {QStringLiteral("FinGLAccountingConfigureMForm-stock"), [] {
              TheSession();
              auto* form = TQXCustomForm::Create<TFinGLAccountingConfigureMForm>();
              // The category is added before the second page (index 1) is turned to, so the page
              // is shown with it already there.
              form->AddCategory(true);
              form->Pages()->setCurrentIndex(1);
              return static_cast<QWidget*>(form);
          }},
         {QStringLiteral("StartGLForm-0-overview"), [] { return Wizard(0); }},
         {QStringLiteral("StartGLForm-1-periods"), [] { return Wizard(1); }},
         {QStringLiteral("StartGLForm-2-finance"), [] { return Wizard(2); }},
         {QStringLiteral("StartGLForm-3-cashier"), [] { return Wizard(3); }},
         {QStringLiteral("StartGLForm-4-sales"), [] { return Wizard(4); }},
         {QStringLiteral("StartGLForm-5-purchase"), [] { return Wizard(5); }},
         {QStringLiteral("StartGLForm-6-items"), [] { return Wizard(6); }},
         {QStringLiteral("StartGLForm-7-display"), [] { return Wizard(7); }}});
}
