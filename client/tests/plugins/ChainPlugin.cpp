// A small plug-in for the loader's tests, built twice (qxtest_chain and
// qxtest_chain2) so that a test has two libraries with globals of their own.
// Built a third time as qxtest_failing, whose CreatePlugin always fails.
// It implements IQXPlugin directly: every module code gives a plain form
// named after the code, except "NOFORM", which gives no form.
//
// What the tests steer and read, without sharing a symbol with the library:
// - the application's property "qxtest.log" (QStringList): one line per
//   call, "<library> <operation> <module code> ...";
// - a form's property "refuse" (bool): its CloseQuery answers false;
// - a form's property "declineShow" (bool): ShowForm answers -1;
// - a form's property "asked" (int): how often CloseQuery was asked.
// CloseForm asks CloseQuery unless the form is marked close-approved.

#include "client/FormHandles.h"
#include "client/FormMessages.h"
#include "client/IQXChildForm.h"
#include "client/IQXPlugin.h"
#include "client/IQXShell.h"

#include "platform/core/Errors.h"

#include <QApplication>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#ifndef QXTEST_LIBRARY
#define QXTEST_LIBRARY "chain"
#endif

namespace {

void Log(const QString& line)
{
    QStringList log = qApp->property("qxtest.log").toStringList();
    log << QStringLiteral(QXTEST_LIBRARY " ") + line;
    qApp->setProperty("qxtest.log", log);
}

class TestForm : public QWidget, public IQXChildForm {
public:
    explicit TestForm(const QString& code) : m_code(code)
    {
        setObjectName(code);
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(QStringLiteral("模块 %1").arg(code), this);
        label->setObjectName(QStringLiteral("lbCode"));
        layout->addWidget(label);
        layout->addStretch();
    }
    ~TestForm() override { Log(QStringLiteral("destroy ") + m_code); }
    const QString& Code() const { return m_code; }

    int QueryInterface(const QUuid&, void**) override { return -1; }
    int AddRef() override { return 1; }
    int Release() override { return 1; }
    void Audit() override {}
    void Save() override {}
    void Print() override {}
    void Cancel() override { Log(QStringLiteral("cancel ") + m_code); }
    void PrintPreview() override {}
    void SendEmail() override {}
    void SendMessage() override {}
    void ToWord() override {}
    void ToExcel() override {}
    void UpdateShellActions() override { Log(QStringLiteral("actions ") + m_code); }
    void ShowVoucher() override {}
    void SerialBatchNo() override {}
    void Reserved() override {}
    void ItemAttribute() override {}
    void Accessories() override {}
    void CloseQuery(bool& canClose) override
    {
        setProperty("asked", property("asked").toInt() + 1);
        Log(QStringLiteral("query ") + m_code);
        if (property("refuse").toBool())
            canClose = false;
    }

private:
    QString m_code;
};

class TestPlugin final : public IQXPlugin {
public:
    virtual ~TestPlugin() { CloseAllForms(); }

    int QueryInterface(const QUuid&, void**) override { return -1; }
    int AddRef() override { return ++m_refs; }
    int Release() override
    {
        const int refs = --m_refs;
        if (refs == 0) {
            Log(QStringLiteral("release"));
            delete this;
        }
        return refs;
    }
    void ReloadSystemInfo(bool reset) override { Log(QStringLiteral("reload %1").arg(reset)); }
    void SetFormParams(int handle, const QString& kind, const QString& name, const platform::Variant& value) override
    {
        Log(QStringLiteral("params %1 %2 %3 %4").arg(Find(handle).Code(), kind, name, value.ToString()));
    }
    void GetFormValue(int handle, const QString& name, platform::Variant& value) override
    {
        value = platform::Variant(Find(handle).Code() + QLatin1Char('.') + name);
    }
    int CreateModuleForm(const QString& code, int parent, const QString& kind, const QString& name,
                         const platform::Variant& value) override
    {
        Log(QStringLiteral("create %1 %2 %3 %4").arg(code).arg(parent).arg(kind, name));
        if (code.compare(QLatin1String("NOFORM"), Qt::CaseInsensitive) == 0)
            return 0;
        auto* form = new TestForm(code);
        const int handle = FormHandles::Assign(form, form);
        m_forms.insert(handle, form);
        return handle;
    }
    int ShowForm(int handle, const QString& kind, const QString& name, const platform::Variant&) override
    {
        TestForm& form = Find(handle);
        Log(QStringLiteral("show %1 %2 %3").arg(form.Code(), kind, name));
        if (form.property("declineShow").toBool())
            return -1;
        form.show();
        return handle;
    }
    int CloseForm(int handle) override
    {
        TestForm& form = Find(handle);
        if (!FormMessages::CloseApproved(handle)) {
            bool canClose = true;
            form.CloseQuery(canClose);
            if (!canClose)
                return -1;
        }
        Log(QStringLiteral("close ") + form.Code());
        m_forms.remove(handle);
        delete &form;
        return 0;
    }
    int CloseAllForms() override
    {
        if (!m_forms.isEmpty())
            Log(QStringLiteral("closeall"));
        const auto forms = std::exchange(m_forms, {});
        for (const QPointer<TestForm>& form : forms)
            delete form.data();
        return 0;
    }

private:
    TestForm& Find(int handle)
    {
        TestForm* form = m_forms.value(handle).data();
        if (!form)
            throw platform::Error(QStringLiteral("显示模块 %1 窗体错误，模块窗体未创建").arg(handle));
        return *form;
    }

    int m_refs = 0;
    QMap<int, QPointer<TestForm>> m_forms;
};

} // namespace

extern "C" __attribute__((visibility("default"))) void CreatePlugin(IQXPlugin*& plugin, IQXShell* shell,
                                                                    QApplication*, QScreen*)
{
    if (!shell || shell->CheckVersion(QStringLiteral("ZARN"), QStringLiteral("2013")) != 0)
        throw platform::Error(QStringLiteral("装载库文件失败，使用的库文件版本检查错误。"));
#ifdef QXTEST_ALWAYS_FAIL
    throw platform::Error(QStringLiteral("装载库文件失败，使用的库文件版本检查错误。"));
#endif
    auto* object = new TestPlugin;
    object->AddRef();
    plugin = object;
    Log(QStringLiteral("load"));
}
