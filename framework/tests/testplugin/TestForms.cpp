#include "framework/tests/testplugin/TestForms.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"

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
    if (m_params.isEmpty())
        m_firstSettingParams = SettingParams();
    m_params << kind + u'|' + name + u'|' + (value.IsEmpty() ? QString() : value.ToString());
    m_kind = kind;
    m_name = name;
    m_value = value;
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
    else if (name == QLatin1String("GridUpdateCount"))
        value = Variant(GridUpdateCount());
}

void TTestModuleForm::ShowModule(bool& canShow)
{
    TQXCustomChildForm::ShowModule(canShow);
    canShow = m_canShow;
}

void TTestModuleForm::CloseQuery(bool& canClose)
{
    ++m_closeQueries;
    canClose = m_canClose;
}

void TTestOnceForm::SetModuleParams(const QString& kind, const QString& name, const Variant& value)
{
    TTestModuleForm::SetModuleParams(kind, name, value);
    QXDllExport::ShellMessage(QStringLiteral("已处理：") + name);
    SetShowAsForm(false);
}

void TTestHiddenForm::PrepareModule(bool& canShow)
{
    canShow = false;
}

static void RegisterForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TTestMainForm>();
    QXDllExport::PluginObject->RegisterFormClass<TTestListForm>();
    QXDllExport::PluginObject->RegisterFormClass<TTestEntryForm>();
    QXDllExport::PluginObject->RegisterFormClass<TTestOnceForm>();
    QXDllExport::PluginObject->RegisterFormClass<TTestHiddenForm>();
}
TALLY_PLUGIN_FORMS(RegisterForms)
