// The sales organisation against an in-process server on SQLite and
// PostgreSQL: salespersons bound to picked, typed and new employees (the
// employee written in the save's transaction), the duplicate checks, leave
// and return; sales offices on departments (proposed codes, picked and
// typed departments, a new department); sales organisations with their
// address row and types; sales groups per office; staff numbers previewed
// by two users and counted once.

#include "modules/salesmasters/DefSOfficeForm.h"
#include "modules/salesmasters/DefSOrganizationForm.h"
#include "modules/salesmasters/DefSpForm.h"
#include "modules/salesmasters/tests/SalesMastersFixture.h"

#include "client/QXListDataDM.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/SelDeptForm.h"
#include "framework/common/pickers/SelEmployeeForm.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"

#include <QApplication>
#include <QCheckBox>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Variant;

namespace {

using salesmasterstest::Messages;

TEST(OfficeCodes, NextAfterTheSitesCodes)
{
    struct Case {
        QStringList codes;
        const char* next;
    };
    const Case cases[] = {
        {{}, "0001"},
        {{"001", "002", "003"}, "004"},
        {{"01", "02", "03", "04", "05", "06", "07", "08", "09"}, "10"},
        {{"01", "02", "04"}, "05"},   // after a deletion: never a code in use
        {{"A1", "B2"}, "03"},         // no numeric code: the count + 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(TOfficeRecordForm::NextDeptCode(c.codes), QLatin1String(c.next)) << c.codes.join(u',').toStdString();
}

class SalesOrg : public partnertest::Fixture {
protected:
    SalesOrg() : partnertest::Fixture({{1820, 1}, {1804, 1}, {1801, 1}}) {}
    void Seed() override
    {
        auto& db = Db();
        db.Execute(QStringLiteral("INSERT INTO T0100015 (FTCode, FTName) VALUES ('F1', '总厂'), ('F2', '分厂')"));
        db.Execute(QStringLiteral("INSERT INTO T0100020 (DeptID, DeptCode, DeptName, FTCode, Prin) VALUES "
                                  "(10, '001', '销售一部', 'F1', '赵'), (11, '002', '销售二部', 'F1', '钱'), "
                                  "(12, '003', '仓储部', 'F1', NULL), (20, '01', '外销部', 'F2', '孙')"));
        db.Execute(QStringLiteral("INSERT INTO T0108104 (SOCode, SOName, SODeptID) VALUES ('10', '总厂-销售一部', 10)"));
        db.Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName, EmpTitle, BsPhone, BsEmail, EmpStatus) VALUES "
                                  "(1, 'E01', '张三', '经理', '021-1', 'z@x.cn', 'AC'), (2, 'E02', '李四', NULL, NULL, NULL, 'AC')"));
        db.Execute(QStringLiteral("INSERT INTO T0108120 (SPID, SOCode, BeginDate) VALUES (1, '10', '2026-01-05')"));
    }
    std::unique_ptr<TDefSpMForm> NewSalesperson()
    {
        std::unique_ptr<TDefSpMForm> d(TQXCustomForm::Create<TDefSpMForm>());
        d->NewRecord();
        return d;
    }
    static void Set(ClientDataSet& ds, const char* field, const Variant& value)
    {
        if (ds.State() == platform::dsBrowse)
            ds.Edit();
        ds.FieldByName(QLatin1String(field)).SetValue(value);
    }
    static void Fill(TDefSpMForm& d, const QString& title = QStringLiteral("职员"))
    {
        Set(*d.cdsData, "SOCode", Variant(QStringLiteral("10")));
        Set(*d.cdsData, "EmpTitle", Variant(title));
        Set(*d.cdsData, "SexCa", Variant(QStringLiteral("M")));
        if (d.cdsData->FieldByName(QStringLiteral("EmpName")).IsNull())
            Set(*d.cdsData, "EmpName", Variant(QStringLiteral("新人")));
    }
    QString Employee(int id, const char* column)
    {
        return Stored(QStringLiteral("SELECT %1 FROM T0100025 WHERE EmpID = %2").arg(QLatin1String(column)).arg(id));
    }
};

// A picked employee keeps its id and takes the dialog's fields at save; a
// typed prefix binds the first employee with its full code (here one
// already in the office: refused); a typed unknown code makes a new
// employee with the office's department and site; unbinding keeps title
// and phone; a code another employee holds is refused.
TEST_P(SalesOrg, PostsOnEmployees)
{
    {   // picked
        auto d = NewSalesperson();
        d->RunPicker = [](TSelEmployeeForm& p) {
            p.cdsData->Open();
            return p.cdsData->Locate(QStringLiteral("EmpID"), Variant(2)) ? int(QDialog::Accepted) : 0;
        };
        d->PickEmployee();
        EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("SpID")).AsInteger(), 2);
        EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("EmpCode")).AsString(), QStringLiteral("E02"));
        Fill(*d);
        Set(*d->cdsData, "EmpName", Variant(QStringLiteral("李四新")));
        Messages m;
        d->btnSaveClick();
        EXPECT_TRUE(m.seen.isEmpty()) << m.seen.join(u'|').toStdString();
        EXPECT_EQ(d->SavedKey, 2);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0108120 WHERE SPID = 2 AND SOCode = '10'")), 1);
        EXPECT_EQ(Employee(2, "EmpName"), QStringLiteral("李四新"));
        EXPECT_EQ(Employee(2, "EmpTitle"), QStringLiteral("职员"));
        EXPECT_EQ(Employee(2, "SexCa"), QStringLiteral("M"));
    }
    {   // typed prefix: the first employee, in the office already
        auto d = NewSalesperson();
        d->EmpCodeEntered(QStringLiteral("E0"));
        EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("SpID")).AsInteger(), 1);
        EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("EmpCode")).AsString(), QStringLiteral("E01"));
        EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("EmpTitle")).AsString(), QStringLiteral("经理"));
        Fill(*d, QStringLiteral("经理"));
        Messages m;
        d->btnSaveClick();
        EXPECT_EQ(m.seen, QStringList{QStringLiteral("warning 在指定销售部门内已经存在此销售员！")});
        // unbinding: title and phone stay
        d->EmpCodeEntered(QStringLiteral("N9"));
        EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("SpID")).AsInteger(), -1);
        EXPECT_TRUE(d->cdsData->FieldByName(QStringLiteral("EmpName")).IsNull());
        EXPECT_TRUE(d->cdsData->FieldByName(QStringLiteral("BsEmail")).IsNull());
        EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("EmpTitle")).AsString(), QStringLiteral("经理"));
        EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("BsPhone")).AsString(), QStringLiteral("021-1"));
        EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("EmpCode")).AsString(), QStringLiteral("N9"));
        // a new employee with the office's department and site
        Set(*d->cdsData, "EmpName", Variant(QStringLiteral("王五")));
        Set(*d->cdsData, "SexCa", Variant(QStringLiteral("W")));
        m.seen.clear();
        d->btnSaveClick();
        EXPECT_TRUE(m.seen.isEmpty()) << m.seen.join(u'|').toStdString();
        const int id = Count(QStringLiteral("SELECT EmpID FROM T0100025 WHERE EmpCode = 'N9'"));
        ASSERT_GT(id, 2);
        EXPECT_EQ(d->SavedKey, id);
        EXPECT_EQ(Employee(id, "EmpStatus"), QStringLiteral("AC"));
        EXPECT_EQ(Employee(id, "DeptID"), QStringLiteral("10"));
        EXPECT_EQ(Employee(id, "FTCode"), QStringLiteral("F1"));
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0100025 WHERE EmpID = %1 AND EmpDate = "
                                       "(SELECT BeginDate FROM T0108120 WHERE SPID = %1)").arg(id)),
                  1);
    }
    {   // a code another employee holds
        auto d = NewSalesperson();
        d->EmpCodeEntered(QStringLiteral("E02"));
        Fill(*d);
        Set(*d->cdsData, "SOCode", Variant(QStringLiteral("10")));
        Set(*d->cdsData, "EmpCode", Variant(QStringLiteral("E01")));
        Messages m;
        d->btnSaveClick();
        EXPECT_EQ(m.seen, QStringList{QStringLiteral("warning 保存失败，职员代码重复！")});
    }
    // The same employee may serve two offices.
    Db().Execute(QStringLiteral("INSERT INTO T0108104 (SOCode, SOName, SODeptID) VALUES ('11', '总厂-销售二部', 11)"));
    auto d = NewSalesperson();
    d->EmpCodeEntered(QStringLiteral("E01"));
    Fill(*d, QStringLiteral("经理"));
    Set(*d->cdsData, "SOCode", Variant(QStringLiteral("11")));
    Messages m;
    d->btnSaveClick();
    EXPECT_TRUE(m.seen.isEmpty()) << m.seen.join(u'|').toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0108120 WHERE SPID = 1")), 2);
}

// Leaving and returning after the question; a toggle the server cannot
// apply (the row deleted meanwhile) is cancelled with its warning.
TEST_P(SalesOrg, LeaveAndReturn)
{
    TDefSpForm list;
    // The fixture's second log-in keeps the shell lists of its first.
    for (const char* name : {"CDS_SalSO", "CDS_Plant"})
        env->shell->ReopenListDataSet(QLatin1String(name));
    Db().Execute(QStringLiteral("UPDATE T0100025 SET SexCa = 'M' WHERE EmpID = 1"));
    bool canShow = true;
    list.PrepareModule(canShow);
    ASSERT_EQ(list.cdsData->RecordCount(), 1);
    QToolButton* stop = list.Button("sbIsStop");
    EXPECT_EQ(stop->text(), QStringLiteral("离岗"));
    Messages m;
    list.TogglePost();
    EXPECT_EQ(m.seen, QStringList{QStringLiteral("question 确认销售员 \"张三\" 已离岗？")});
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0108120 WHERE SPID = 1 AND EndDate IS NOT NULL")), 1);
    EXPECT_EQ(stop->text(), QStringLiteral("上岗"));
    list.TogglePost();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0108120 WHERE SPID = 1 AND EndDate IS NULL")), 1);
    Db().Execute(QStringLiteral("DELETE FROM T0108120"));
    m.seen.clear();
    list.TogglePost();
    ASSERT_EQ(m.seen.size(), 2);
    EXPECT_TRUE(m.seen[1].startsWith(QStringLiteral("warning "))) << m.seen.join(u'|').toStdString();
    EXPECT_TRUE(list.cdsData->FieldByName(QStringLiteral("EndDate")).IsNull());
    EXPECT_EQ(list.cdsData->ChangeCount(), 0);
}

// A new office proposes the site's next code; a picked department of the
// site names the office and locks the site; a typed code of another site
// binds that department and its site; a new department gets its id at the
// save, SOCode = DeptID, and the department row takes the office's site.
TEST_P(SalesOrg, OfficesOnDepartments)
{
    std::unique_ptr<TDefSOfficeMForm> d(TQXCustomForm::Create<TDefSOfficeMForm>());
    d->NewRecord();
    d->EditRow();
    d->cdsData->FieldByName(QStringLiteral("FTCode")).SetAsString(QStringLiteral("F1"));
    d->ProposeCode();
    EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("DeptCode")).AsString(), QStringLiteral("004"));
    d->RunPicker = [](TSelDeptForm& p) {
        p.cdsData->SetCommandText(QStringLiteral("WHERE ") + p.FixedWhereText);
        p.cdsData->Open();
        return p.cdsData->Locate(QStringLiteral("DeptID"), Variant(11)) ? int(QDialog::Accepted) : 0;
    };
    d->PickDept();
    EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("SOName")).AsString(), QStringLiteral("总厂-销售二部"));
    EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("SOCode")).AsString(), QStringLiteral("11"));
    EXPECT_TRUE(d->edFTCode->EffectiveReadOnly());
    d->DeptCodeEntered(QStringLiteral("01"));   // F2's "01": any site
    EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("DeptID")).AsInteger(), 20);
    EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("FTCode")).AsString(), QStringLiteral("F2"));
    EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("SOName")).AsString(), QStringLiteral("分厂-外销部"));
    d->DeptCodeEntered(QStringLiteral("X9"));   // none: unbound, a new department
    EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("DeptID")).AsInteger(), -1);
    d->CodeExitRule();
    EXPECT_FALSE(d->edFTCode->EffectiveReadOnly());
    d->EditRow();
    d->cdsData->FieldByName(QStringLiteral("FTCode")).SetAsString(QStringLiteral("F1"));
    d->cdsData->FieldByName(QStringLiteral("DeptName")).SetAsString(QStringLiteral("新部"));
    d->cdsData->FieldByName(QStringLiteral("SOName")).SetAsString(QStringLiteral("总厂-新部"));
    d->cdsData->FieldByName(QStringLiteral("BsPhone")).SetAsString(QStringLiteral("021-9"));
    Messages m;
    d->btnSaveClick();
    EXPECT_TRUE(m.seen.isEmpty()) << m.seen.join(u'|').toStdString();
    const int id = d->SavedKey;
    ASSERT_GT(id, 20);
    EXPECT_EQ(Stored(QStringLiteral("SELECT SOCode FROM T0108104 WHERE SODeptID = %1").arg(id)), QString::number(id));
    EXPECT_EQ(Stored(QStringLiteral("SELECT FTCode FROM T0100020 WHERE DeptID = %1").arg(id)), QStringLiteral("F1"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT BsPhone FROM T0100020 WHERE DeptID = %1").arg(id)), QStringLiteral("021-9"));
    // A department already an office, and a code of the site in use.
    d->NewRecord();
    d->DeptCodeEntered(QStringLiteral("001"));
    Set(*d->cdsData, "SOName", Variant(QStringLiteral("x")));
    d->btnSaveClick();
    EXPECT_EQ(m.seen, QStringList{QStringLiteral("warning 指定销售部门已经存在！")});
    d->NewRecord();
    d->EditRow();
    d->cdsData->FieldByName(QStringLiteral("FTCode")).SetAsString(QStringLiteral("F1"));
    d->cdsData->FieldByName(QStringLiteral("DeptCode")).SetAsString(QStringLiteral("002"));
    d->cdsData->FieldByName(QStringLiteral("DeptName")).SetAsString(QStringLiteral("y"));
    d->cdsData->FieldByName(QStringLiteral("SOName")).SetAsString(QStringLiteral("y"));
    m.seen.clear();
    d->btnSaveClick();
    EXPECT_EQ(m.seen, QStringList{QStringLiteral("warning 保存失败，部门代码重复！")});
}

// The list's save refreshes the shell's office list and the status line.
TEST_P(SalesOrg, OfficeListRefreshesTheShellList)
{
    ClientDataSet* shell = TOrgRecordForm::ShellList(QStringLiteral("SalSO"));
    ASSERT_NE(shell, nullptr);
    TDefSOfficeForm list;
    bool canShow = true;
    list.PrepareModule(canShow);
    QTimer::singleShot(0, [&list] {
        auto* d = static_cast<TDefSOfficeMForm*>(list.Dialog());
        d->DeptCodeEntered(QStringLiteral("002"));
        d->ckEnter->setChecked(false);
        d->btnSaveClick();
        if (d->isVisible())
            d->reject();
    });
    env->frame.calls.clear();
    list.OpenRecord(true);
    EXPECT_EQ(list.cdsData->RecordCount(), 2);
    EXPECT_EQ(shell->RecordCount(), 2);
    // The status line counts the rows after the save.
    const QStringList status = env->frame.calls.filter(QRegularExpression(QStringLiteral("^I ")));
    ASSERT_FALSE(status.isEmpty());
    EXPECT_TRUE(status.last().startsWith(QStringLiteral("I 查询到 2 行"))) << status.last().toStdString();
    EXPECT_TRUE(shell->Locate(QStringLiteral("SOCode"), Variant(QStringLiteral("11"))));
}

// Groups: "0001" for an office without groups, "0004" after three, codes
// per office; a duplicate code fails the save; a group in use is not
// deleted; a new salesperson's group is cleared when its office changes.
TEST_P(SalesOrg, SalesGroups)
{
    Db().Execute(QStringLiteral("INSERT INTO T0108104 (SOCode, SOName, SODeptID) VALUES ('11', '总厂-销售二部', 11)"));
    std::unique_ptr<TDefSalSGForm> groups(TQXCustomForm::Create<TDefSalSGForm>());
    TDefSalSGForm& g = *groups;
    g.SetOffice(QStringLiteral("10"), QStringLiteral("总厂-销售一部"));
    g.LoadData();
    g.NewRow();
    EXPECT_EQ(g.cdsData->FieldByName(QStringLiteral("SGCode")).AsString(), QStringLiteral("0001"));
    g.cdsData->FieldByName(QStringLiteral("SGName")).SetAsString(QStringLiteral("一组"));
    g.NewRow();
    g.NewRow();
    g.SaveAndClose();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0108105 WHERE SOCode = '10'")), 3);
    g.LoadData();
    g.NewRow();
    EXPECT_EQ(g.cdsData->FieldByName(QStringLiteral("SGCode")).AsString(), QStringLiteral("0004"));
    g.cdsData->Cancel();
    g.SetOffice(QStringLiteral("11"), QStringLiteral("总厂-销售二部"));
    g.LoadData();
    g.NewRow();
    EXPECT_EQ(g.cdsData->FieldByName(QStringLiteral("SGCode")).AsString(), QStringLiteral("0001"));
    g.NewRow();
    g.cdsData->FieldByName(QStringLiteral("SGCode")).SetAsString(QStringLiteral("0001"));
    EXPECT_ANY_THROW(g.SaveAndClose());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0108105 WHERE SOCode = '11'")), 0);

    Db().Execute(QStringLiteral("UPDATE T0108120 SET SGCode = '0001' WHERE SPID = 1"));
    g.SetOffice(QStringLiteral("10"), QStringLiteral("总厂-销售一部"));
    g.LoadData();
    ASSERT_TRUE(g.cdsData->Locate(QStringLiteral("SGCode"), Variant(QStringLiteral("0001"))));
    g.cdsData->Delete();
    EXPECT_ANY_THROW(g.SaveAndClose());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0108105 WHERE SOCode = '10'")), 3);

    auto d = NewSalesperson();
    Set(*d->cdsData, "SOCode", Variant(QStringLiteral("10")));
    EXPECT_EQ(d->cdsSG->RecordCount(), 3);
    Set(*d->cdsData, "SGCode", Variant(QStringLiteral("0002")));
    Set(*d->cdsData, "SOCode", Variant(QStringLiteral("11")));
    EXPECT_TRUE(d->cdsData->FieldByName(QStringLiteral("SGCode")).IsNull());
    EXPECT_EQ(d->cdsSG->RecordCount(), 0);
    // Loading keeps the stored group.
    d->LoadRecord(Variant(platform::VariantArray{Variant(1), Variant(QStringLiteral("10"))}));
    EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("SGCode")).AsString(), QStringLiteral("0001"));
}

// Two users preview one staff number; the first save takes it, the second
// fails whole; the counter moved once. The fixture's user has 1820 and no
// right on 1025.
TEST_P(SalesOrg, StaffNumbersCountedBySaves)
{
    EXPECT_EQ(QXDllExport::CheckRight(1025), 0);
    auto a = NewSalesperson();
    auto b = NewSalesperson();
    a->NewEmpCode();
    b->NewEmpCode();
    const QString code = a->cdsData->FieldByName(QStringLiteral("EmpCode")).AsString();
    EXPECT_EQ(code, QStringLiteral("001"));
    EXPECT_EQ(b->cdsData->FieldByName(QStringLiteral("EmpCode")).AsString(), code);
    for (TDefSpMForm* d : {a.get(), b.get()}) {
        Fill(*d);
        Set(*d->cdsData, "EmpName", Variant(QStringLiteral("甲")));
    }
    Messages m;
    a->btnSaveClick();
    EXPECT_TRUE(m.seen.isEmpty()) << m.seen.join(u'|').toStdString();
    b->btnSaveClick();
    ASSERT_EQ(m.seen.size(), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0100025 WHERE EmpCode = '001'")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0108120")), 2);
    EXPECT_EQ(QXDllExport::GetNextDocNum(1025, 1, false, QXDllExport::GetSysDate()), QStringLiteral("002"));
    // The second takes the next proposal.
    b->NewRecord();
    b->NewEmpCode();
    EXPECT_EQ(b->cdsData->FieldByName(QStringLiteral("EmpCode")).AsString(), QStringLiteral("002"));
    // A typed code that is not the proposal counts nothing.
    auto c = NewSalesperson();
    c->EmpCodeEntered(QStringLiteral("Z77"));
    Fill(*c);
    m.seen.clear();
    c->btnSaveClick();
    EXPECT_TRUE(m.seen.isEmpty()) << m.seen.join(u'|').toStdString();
    EXPECT_EQ(QXDllExport::GetNextDocNum(1025, 1, false, QXDllExport::GetSysDate()), QStringLiteral("002"));
}

// Organisations: the address ids at the first save only; type codes "01",
// then "03" after two; a type in use is not deleted; the shell's list
// CDS_SalOG shows a new organisation after the list's save.
TEST_P(SalesOrg, Organisations)
{
    std::unique_ptr<TDefOGTypeForm> typeForm(TQXCustomForm::Create<TDefOGTypeForm>());
    TDefOGTypeForm& types = *typeForm;
    types.LoadData();
    types.NewRow();
    EXPECT_EQ(types.cdsData->FieldByName(QStringLiteral("PropValue")).AsString(), QStringLiteral("01"));
    types.cdsData->FieldByName(QStringLiteral("Remark")).SetAsString(QStringLiteral("直营"));
    types.NewRow();
    types.cdsData->FieldByName(QStringLiteral("Remark")).SetAsString(QStringLiteral("代理"));
    types.SaveAndClose();
    types.LoadData();
    types.NewRow();
    EXPECT_EQ(types.cdsData->FieldByName(QStringLiteral("PropValue")).AsString(), QStringLiteral("03"));
    types.cdsData->Cancel();

    ClientDataSet* shell = TOrgRecordForm::ShellList(QStringLiteral("SalOG"));
    ASSERT_NE(shell, nullptr);
    const int before = shell->RecordCount();
    TDefSOrganizationForm list;
    bool canShow = true;
    list.PrepareModule(canShow);
    QTimer::singleShot(0, [&list] {
        auto* d = static_cast<TDefSOrganizationMForm*>(list.Dialog());
        EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("AddressID")).AsInteger(), -1);
        EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("OGType")).AsString(), QStringLiteral("01"));
        d->NewCode();
        d->cdsData->FieldByName(QStringLiteral("OGName")).SetAsString(QStringLiteral("华东事业部"));
        d->SelectPhone(2);
        d->edAddPhone->SetEditText(QStringLiteral("021-2"));
        d->cdsData->FieldByName(QStringLiteral("AddPhone2")).SetAsString(QStringLiteral("021-2"));
        d->ckEnter->setChecked(false);
        d->btnSaveClick();
        if (d->isVisible())
            d->reject();
    });
    list.OpenRecord(true);
    ASSERT_EQ(list.cdsData->RecordCount(), 1);
    EXPECT_EQ(shell->RecordCount(), before + 1);
    const QString code = list.cdsData->FieldByName(QStringLiteral("OGCode")).AsString();
    EXPECT_EQ(code, QStringLiteral("001"));
    const int address = Count(QStringLiteral("SELECT OGAddressID FROM T0108101 WHERE OGCode = '001'"));
    EXPECT_GT(address, 0);
    EXPECT_EQ(Stored(QStringLiteral("SELECT AddPhone2 FROM T0100095 WHERE AddressID = %1").arg(address)),
              QStringLiteral("021-2"));
    EXPECT_EQ(QXDllExport::GetNextDocNum(1801, 1, false, QXDllExport::GetSysDate()), QStringLiteral("002"));
    // An edit keeps its address row.
    auto* d = static_cast<TDefSOrganizationMForm*>(list.Dialog());
    d->LoadRecord(Variant(code));
    d->EditRow();
    d->cdsData->FieldByName(QStringLiteral("Fax")).SetAsString(QStringLiteral("021-3"));
    Messages m;
    d->btnSaveClick();
    EXPECT_TRUE(m.seen.isEmpty()) << m.seen.join(u'|').toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT OGAddressID FROM T0108101 WHERE OGCode = '001'")), address);
    EXPECT_EQ(Stored(QStringLiteral("SELECT Fax FROM T0100095 WHERE AddressID = %1").arg(address)), QStringLiteral("021-3"));
    // A second organisation with the same code is refused.
    d->NewRecord();
    Set(*d->cdsData, "OGCode", Variant(code));
    Set(*d->cdsData, "OGName", Variant(QStringLiteral("重复")));
    d->btnSaveClick();
    EXPECT_EQ(m.seen, QStringList{QStringLiteral("warning 保存失败，销售事业部代码重复！")});

    // The type in use stays.
    types.LoadData();
    ASSERT_TRUE(types.cdsData->Locate(QStringLiteral("PropValue"), Variant(QStringLiteral("01"))));
    types.cdsData->Delete();
    EXPECT_ANY_THROW(types.SaveAndClose());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0100006 WHERE PropType = 'OGType'")), 2);
}

// The lists open one another by module code.
TEST_P(SalesOrg, ListsOpenTheirNeighbours)
{
    partnertest::ExpectNeighboursOpen(*env, QStringLiteral("salesmasters.dll"),
                                      {{"SDSO", "TDefSOfficeForm", "sbSP", "SDSP", "TDefSpForm"},
                                       {"SDSP", "TDefSpForm", "sbSO", "SDSO", "TDefSOfficeForm"},
                                       {"SDOG", "TDefSOrganizationForm", "sbSP", "SDSP", "TDefSpForm"},
                                       {"SDOG", "TDefSOrganizationForm", "sbSO", "SDSO", "TDefSOfficeForm"}});
}

// The list and the three dialogs as pictures (SalesOrg-*.png beside the test).
TEST_P(SalesOrg, Pictures)
{
    if (GetParam() != platform::sql::Backend::SQLite)
        GTEST_SKIP() << "pictures are taken once";
    TDefSpForm list;
    // The fixture's second log-in keeps the shell lists of its first.
    for (const char* name : {"CDS_SalSO", "CDS_Plant"})
        env->shell->ReopenListDataSet(QLatin1String(name));
    Db().Execute(QStringLiteral("UPDATE T0100025 SET SexCa = 'M' WHERE EmpID = 1"));
    bool canShow = true;
    list.PrepareModule(canShow);
    list.resize(900, 360);
    list.show();
    QApplication::processEvents();
    list.grab().save(QStringLiteral("SalesOrg-list.png"));
    std::unique_ptr<TDefSpMForm> sp(TQXCustomForm::Create<TDefSpMForm>());
    sp->LoadRecord(Variant(platform::VariantArray{Variant(1), Variant(QStringLiteral("10"))}));
    std::unique_ptr<TDefSOfficeMForm> office(TQXCustomForm::Create<TDefSOfficeMForm>());
    office->NewRecord();
    std::unique_ptr<TDefSOrganizationMForm> og(TQXCustomForm::Create<TDefSOrganizationMForm>());
    og->NewRecord();
    for (auto [dialog, name] : {std::pair<QWidget*, const char*>{sp.get(), "salesperson"}, {office.get(), "office"},
                                {og.get(), "organisation"}}) {
        dialog->show();
        QApplication::processEvents();
        EXPECT_TRUE(dialog->grab().save(QStringLiteral("SalesOrg-%1.png").arg(QLatin1String(name))));
        dialog->hide();
    }
}

SALESMASTERS_BACKENDS(SalesOrg);

} // namespace
