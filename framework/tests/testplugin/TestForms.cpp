/*
 * Provides plug-in forms that tests steer by named parameters and inspect by named values. The
 * module form records what it is given, acts on certain names and reports its state; two small
 * variants show a message for each parameter or refuse to be shown. The browse form turns
 * parameters into list conditions, loads on request and counts its loads. The function at the end
 * registers these forms together with the card and definition modules.
 */
#include "framework/tests/testplugin/TestForms.h"
#include "framework/tests/testplugin/TestDialogs.h"

#include "framework/QXDllExport.h"
#include "client/QXListDataDM.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridView.h"

#include <QLabel>
#include <QVBoxLayout>

using platform::Variant;

TTestModuleForm::TTestModuleForm()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("测试模块窗体"), this));
}

void TTestModuleForm::SetModuleParams(const QString& kind, const QString& name, const Variant& value)
{
    // m_params is empty only on the first call, so SettingParams() is sampled once and later calls
    // cannot overwrite the result.
    if (m_params.isEmpty())
        m_firstSettingParams = SettingParams();
    // Recorded before the name is acted on, so a parameter that throws is listed too. Kind "A",
    // name "Title" and value "X" give "A|Title|X"; an empty value gives "A|Title|".
    m_params << kind + u'|' + name + u'|' + (value.IsEmpty() ? QString() : value.ToString());
    m_kind = kind;
    m_name = name;
    m_value = value;
    // FreeSelf uses deleteLater because the form is still inside its own method; it is destroyed
    // after control returns to the event loop. Fail throws the value as the error text. A name not
    // listed here is recorded and has no other effect.
    if (name == QLatin1String("CanClose"))
        m_canClose = value.ToBool();
    else if (name == QLatin1String("CanShow"))
        m_canShow = value.ToBool();
    else if (name == QLatin1String("FreeSelf"))
        deleteLater();
    else if (name == QLatin1String("Fail"))
        throw platform::Error(value.ToString());
    else if (name == QLatin1String("ObjType"))
        SetObjType(value.ToInt());
    else if (name == QLatin1String("Title"))
        SetTitle(value.ToString());
    else if (name == QLatin1String("SubTitle"))
        SetSubTitle(value.ToString());
}

void TTestModuleForm::GetModuleValue(const QString& name, Variant& value)
{
    // Params joins the recorded entries with ";", while Kind, Name and Value give the latest call
    // only. SettingParams is the sample from the first call. An unknown name leaves value
    // unchanged.
    if (name == QLatin1String("Params"))
        value = Variant(m_params.join(u';'));
    else if (name == QLatin1String("Kind"))
        value = Variant(m_kind);
    else if (name == QLatin1String("Name"))
        value = Variant(m_name);
    else if (name == QLatin1String("Value"))
        value = m_value;
    else if (name == QLatin1String("Handle"))
        value = Variant(Handle());
    else if (name == QLatin1String("ParentHandle"))
        value = Variant(ParentHandle());
    else if (name == QLatin1String("Tag"))
        value = Variant(QXFrame::Tag(this));
    else if (name == QLatin1String("CloseQueries"))
        value = Variant(m_closeQueries);
    else if (name == QLatin1String("AccessLevel"))
        value = Variant(AccessLevel());
    else if (name == QLatin1String("SettingParams"))
        value = Variant(m_firstSettingParams);
    else if (name == QLatin1String("ClassName"))
        value = Variant(QString::fromLatin1(metaObject()->className()));
    else if (name == QLatin1String("SessionData")) {
        // Which session datasets the library holds: "none", those of the
        // shell's open session ("current"), or others ("stale").
        using namespace QXDllExport;
        // Compares addresses, not contents: the held pointer must be the very dataset ListData
        // finds under that name now. A null pointer or a missing ListData counts as not current.
        const auto current = [](platform::ClientDataSet* held, const char* dataSet) {
            return held && ListData && held == ListData->FindDataSet(QLatin1String(dataSet));
        };
        // "none" needs all three pointers to be null and "current" needs all three to match. A
        // mixture, such as two that match and one null, is reported as "stale".
        if (!SysInitInfoData && !InitSalValueData && !InitPurValueData)
            value = Variant(QStringLiteral("none"));
        else if (current(SysInitInfoData, "CDS_SysInitInfo") && current(InitSalValueData, "CDS_InitSalValue")
                 && current(InitPurValueData, "CDS_InitPurValue"))
            value = Variant(QStringLiteral("current"));
        else
            value = Variant(QStringLiteral("stale"));
    }
    else if (name == QLatin1String("GridUpdateCount"))
        value = Variant(GridUpdateCount());
}

void TTestModuleForm::ShowModule(bool& canShow)
{
    // The base class runs for its other effects; its answer in canShow is then replaced by the one
    // the test has set.
    TQXCustomChildForm::ShowModule(canShow);
    canShow = m_canShow;
}

void TTestModuleForm::CloseQuery(bool& canClose)
{
    // Counted whether or not closing is allowed, so a test can tell a refused query from one that
    // was not made.
    ++m_closeQueries;
    canClose = m_canClose;
}

void TTestOnceForm::SetModuleParams(const QString& kind, const QString& name, const Variant& value)
{
    // Runs first so that the parameter is recorded and acted on. If it throws, as Fail does,
    // neither the message nor the change to ShowAsForm follows.
    TTestModuleForm::SetModuleParams(kind, name, value);
    QXDllExport::ShellMessage(QStringLiteral("已处理：") + name);
    SetShowAsForm(false);
}

void TTestHiddenForm::PrepareModule(bool& canShow)
{
    // Refuses during preparation, without calling the base class's preparation.
    canShow = false;
}

TTestBrowseForm::TTestBrowseForm()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* top = new QLabel(this);
    top->setObjectName(QStringLiteral("lbTopSplitter"));
    auto* grid = new platform::ui::Grid(this);
    grid->setObjectName(QStringLiteral("grdMain"));
    auto* bottom = new QLabel(this);
    bottom->setObjectName(QStringLiteral("lbSplitter"));
    layout->addWidget(top);
    // Only the grid has a stretch factor, so it takes the spare height between the two labels.
    layout->addWidget(grid, 1);
    layout->addWidget(bottom);

    m_list = CreateClientDataSet(QStringLiteral("cdsList"));
    m_list->SetProviderName(QStringLiteral("QX_TestList"));
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("tvMain"));
    view->SetDataSet(m_list);
    view->SetKeyFieldNames(QStringLiteral("DocEntry"));
    for (const char* field : {"DocEntry", "DocNum", "DocType", "Qty"})
        view->CreateColumn(QString::fromLatin1(field));
    AttachGrid(grid);
    SetGridView(view);
    SetMainDataSet(m_list);
    SetTitle(QStringLiteral("测试单"));
}

void TTestBrowseForm::SetModuleParams(const QString& kind, const QString& name, const Variant& value)
{
    // Most names only store a setting; Load and Refresh act at once, so conditions such as Where
    // or Order have to be sent before them. Names not handled here go to the base class.
    if (name == QLatin1String("ObjType")) {
        SetObjType(value.ToInt());
        // Tells PrepareModule that a type was given, so its default does not replace it.
        m_objTypeSet = true;
    } else if (name == QLatin1String("Where"))
        WhereText = value.ToString();
    else if (name == QLatin1String("FixedWhere"))
        FixedWhereText = value.ToString();
    else if (name == QLatin1String("Order"))
        OrderText = value.ToString();
    else if (name == QLatin1String("FixedOrder"))
        FixedOrderText = value.ToString();
    else if (name == QLatin1String("TopCount"))
        TopCount = value.ToInt();
    else if (name == QLatin1String("AutoRefresh"))
        AutoRefresh = value.ToBool();
    else if (name == QLatin1String("UseInList"))
        UseInList = value.ToBool();
    else if (name == QLatin1String("Title"))
        SetTitle(value.ToString());
    else if (name == QLatin1String("Load"))
        LoadData(true);
    else if (name == QLatin1String("Refresh"))
        RefreshData();
    else
        TChildBrowseForm::SetModuleParams(kind, name, value);
}

void TTestBrowseForm::GetModuleValue(const QString& name, Variant& value)
{
    // RecordCount and RecNo give -1 for a closed list, which keeps it apart from an open list with
    // 0 rows. CommandText can be read in either state.
    if (name == QLatin1String("CommandText"))
        value = Variant(m_list->CommandText());
    else if (name == QLatin1String("RecordCount"))
        value = Variant(m_list->Active() ? m_list->RecordCount() : -1);
    else if (name == QLatin1String("RecNo"))
        value = Variant(m_list->Active() ? m_list->RecNo() : -1);
    else if (name == QLatin1String("DocNum"))
        value = m_list->Active() && !m_list->IsEmpty() ? m_list->FieldByName(QStringLiteral("DocNum")).Value()
                                                        : Variant();
    else if (name == QLatin1String("Loads"))
        value = Variant(m_loads);
    else if (name == QLatin1String("AccessLevel"))
        value = Variant(AccessLevel());
}

void TTestBrowseForm::PrepareModule(bool& canShow)
{
    TChildBrowseForm::PrepareModule(canShow);
    // The default applies only if no ObjType parameter came before; the object type is settled
    // before the list is loaded below.
    if (!m_objTypeSet) {
        SetObjType(9901);   // tallytest::TestListObjType
        m_objTypeSet = true;
    }
    LoadData(false);
}

void TTestBrowseForm::AfterLoadData()
{
    // Read back as Loads, which lets a test see whether a parameter caused another load.
    ++m_loads;
}

// Uses PluginObject without a check, so it must be set before this runs. A form class added to the
// plug-in needs its own line here.
static void RegisterForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TTestMainForm>();
    QXDllExport::PluginObject->RegisterFormClass<TTestListForm>();
    QXDllExport::PluginObject->RegisterFormClass<TTestEntryForm>();
    QXDllExport::PluginObject->RegisterFormClass<TTestOnceForm>();
    QXDllExport::PluginObject->RegisterFormClass<TTestHiddenForm>();
    QXDllExport::PluginObject->RegisterFormClass<TTestBrowseForm>();
    QXDllExport::PluginObject->RegisterFormClass<TTestCardForm>();
    QXDllExport::PluginObject->RegisterFormClass<TTestDefineForm>();
}
TALLY_PLUGIN_FORMS(RegisterForms)
