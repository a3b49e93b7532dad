#pragma once
// Module forms of the test plug-in. Each records the parameter triples it
// is given and answers them through GetFormValue; parameters (any kind)
// steer it:
//   "CanClose" (Boolean)  its CloseQuery answer (true at first)
//   "CanShow"  (Boolean)  its ShowModule answer (true at first)
//   "FreeSelf"            the form frees itself (deleteLater)
//   "Fail"     (text)     SetModuleParams raises that text
//   "ObjType"  (integer)  SetObjType
//   "Title", "SubTitle"   SetTitle, SetSubTitle
// Values it answers: "Params" (the triples "kind|name|value" joined by
// ";"), "Kind", "Name", "Value" (the last triple), "Handle",
// "ParentHandle", "Tag", "CloseQueries" (CloseQuery calls), "AccessLevel",
// "SettingParams" (SettingParams during the first hand-over), "ClassName",
// "GridUpdateCount".

#include "framework/QXBrowseForm.h"
#include "framework/QXCustomChildForm.h"

#include <QStringList>

class TTestModuleForm : public TQXCustomChildForm {
    Q_OBJECT
public:
    TTestModuleForm();
    void SetModuleParams(const QString& kind, const QString& name, const platform::Variant& value) override;
    void GetModuleValue(const QString& name, platform::Variant& value) override;
    void ShowModule(bool& canShow) override;
    void CloseQuery(bool& canClose) override;
    void SetCanClose(bool on) { m_canClose = on; }
    int CloseQueries() const { return m_closeQueries; }

protected:
    QStringList m_params;
    QString m_kind, m_name;
    platform::Variant m_value;
    bool m_canClose = true;
    bool m_canShow = true;
    bool m_firstSettingParams = false;
    int m_closeQueries = 0;
};

// A list form and an entry form: two classes of one library.
class TTestListForm : public TTestModuleForm {
    Q_OBJECT
};

class TTestEntryForm : public TTestModuleForm {
    Q_OBJECT
};

// The main page stand-in.
class TTestMainForm : public TTestModuleForm {
    Q_OBJECT
};

// Does its work while it gets its parameters and clears ShowAsForm: it
// shows "已处理：<name>" on the shell's status line and is not kept.
class TTestOnceForm : public TTestModuleForm {
    Q_OBJECT
public:
    void SetModuleParams(const QString& kind, const QString& name, const platform::Variant& value) override;
};

// PrepareModule answers false: no form stays open.
class TTestHiddenForm : public TTestModuleForm {
    Q_OBJECT
public:
    void PrepareModule(bool& canShow) override;
};

// A list over the provider QX_TestList (testing/PluginFixture.h) with its
// grid between the splitter labels; the key field is DocEntry. It takes
// its object type TestListObjType (9901) in PrepareModule and loads there.
// Parameters: "ObjType" (integer), "Where", "FixedWhere", "Order",
// "FixedOrder" (texts), "TopCount" (integer), "AutoRefresh", "UseInList"
// (Booleans), "Title" (text), "Load" (LoadData(true)), "Refresh"
// (RefreshData). Values: "CommandText", "RecordCount", "RecNo", "DocNum"
// (of the current row), "Loads" (opens of the list), "AccessLevel".
class TTestBrowseForm : public TChildBrowseForm {
    Q_OBJECT
public:
    TTestBrowseForm();
    void SetModuleParams(const QString& kind, const QString& name, const platform::Variant& value) override;
    void GetModuleValue(const QString& name, platform::Variant& value) override;
    void PrepareModule(bool& canShow) override;
    void AfterLoadData() override;

    platform::ClientDataSet* List() const { return m_list; }
    int Loads() const { return m_loads; }

private:
    platform::ClientDataSet* m_list = nullptr;
    bool m_objTypeSet = false;
    int m_loads = 0;
};
