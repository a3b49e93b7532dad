// The department picker on the in-process server of a temporary account
// set: the command texts it sends, the quick search with quotes and LIKE
// wildcards, picking, a second showing and an empty list.

#include "framework/common/pickers/SelDeptForm.h"
#include "framework/common/pickers/SelEmployeeForm.h"
#include "framework/common/pickers/SelFTForm.h"
#include "framework/common/pickers/SelWHForm.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

using platform::Variant;

namespace {

// Drives the department, employee, warehouse and site pickers the way a user would, on a database
// the test fills itself. A server test inserts rows into the set "demo", creates a picker, shows
// it, puts text into edValue, calls ApplySearch and then Choose, and checks the loaded rows, the
// dialog result and the values handed back. The steps of one test build on each other: search
// text, cursor position and inserted rows carry over into the next check. Codes walks the picker's
// own dataset and so moves the row that Choose takes afterwards. The condition builder is checked
// apart, without a server.
struct SeenMessages : tallytest::MessageDialogScript {
    QStringList seen;
    // Answers a scripted message with Accepted, so no dialog waits for a user, and records kind
    // and text for a later comparison.
    int Answered(const QString& kind, const QString& text) override
    {
        seen << kind + u' ' + text;
        return QDialog::Accepted;
    }
};

// Reads one field from every loaded row in order. The walk runs on the dataset itself, not on a
// copy, so the cursor ends on the last row; a caller that needs another row must move there before
// Choose.
QStringList Codes(platform::ClientDataSet& ds, const QString& field = QStringLiteral("DeptCode"))
{
    QStringList codes;
    for (ds.First(); !ds.Eof(); ds.Next())
        codes << ds.FieldByName(field).AsString();
    return codes;
}

} // namespace

TEST(SelListForm, SearchConditionsQuoteTheTextAndKeepWildcards)
{
    using M = TSelListForm::Match;
    // One field for each kind of match. Begins gives 'ab%', Contains '%ab%' and Equals 'ab',
    // joined by OR in the order of this list.
    const QList<TSelListForm::SearchField> fields = {
        {QStringLiteral("C"), M::Begins}, {QStringLiteral("N"), M::Contains}, {QStringLiteral("E"), M::Equals}};
    // A quote is doubled in all three literals, so a text that starts with a quote and holds a
    // semicolon and dashes stays plain search text. % and _ pass unchanged: they act as wildcards
    // in the two LIKE tests but are ordinary characters in the equality.
    struct Case {
        const char16_t* text;
        const char16_t* condition;
    } const cases[] = {
        {u"ab", u"C LIKE 'ab%' OR N LIKE '%ab%' OR E = 'ab'"},
        {u"O'K", u"C LIKE 'O''K%' OR N LIKE '%O''K%' OR E = 'O''K'"},
        {u"'; DROP TABLE T0100020; --", u"C LIKE '''; DROP TABLE T0100020; --%' OR N LIKE '%''; DROP TABLE T0100020; "
                                        u"--%' OR E = '''; DROP TABLE T0100020; --'"},
        {u"%a_", u"C LIKE '%a_%' OR N LIKE '%%a_%' OR E = '%a_'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TSelListForm::BuildSearchCondition(fields, QString::fromUtf16(c.text)), QString::fromUtf16(c.condition))
            << QString::fromUtf16(c.text).toStdString();
}

// Carries the database backend as its parameter and holds no state. The tests of all four pickers
// use it, and each builds its own account set, so no rows pass from one test to another.
class SelDeptFormOnServer : public ::testing::TestWithParam<platform::sql::Backend> {};

TEST_P(SelDeptFormOnServer, ListsSearchesAndPicksDepartments)
{
    // The order of the locals matters: they are destroyed in reverse, so the picker goes first,
    // then the plug-in that was built on env.shell, and the fixture last.
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    frameworktest::InProcessPlugin in{*env.shell};
    auto& db = env.server.Set(QStringLiteral("demo"));
    // Bound as parameters, the quote in O'K needs no doubling here. This is the row that the
    // quoted search must find.
    db.Execute(QStringLiteral("INSERT INTO T0100020 (DeptID, DeptCode, DeptName, FTCode, BsAllPhone, BsFax, Prin, "
                              "Remark) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               {Variant(7), Variant(QStringLiteral("D02")), Variant(QStringLiteral("O'K 车间")),
                Variant(QStringLiteral("F1")), Variant(QStringLiteral("010-1")), Variant(QStringLiteral("010-2")),
                Variant(QStringLiteral("王五")), Variant(QStringLiteral("一号楼"))});
    // D01 has the lowest code but belongs to F2, so it shows that the plant sorts before the code.
    db.Execute(QStringLiteral("INSERT INTO T0100020 (DeptID, DeptCode, DeptName, FTCode) VALUES (?, ?, ?, ?)"),
               {Variant(8), Variant(QStringLiteral("D01")), Variant(QStringLiteral("财务部")),
                Variant(QStringLiteral("F2"))});
    db.Execute(QStringLiteral("INSERT INTO T0100020 (DeptID, DeptCode, DeptName, FTCode) VALUES (?, ?, ?, ?)"),
               {Variant(9), Variant(QStringLiteral("D03")), Variant(QStringLiteral("销售部")),
                Variant(QStringLiteral("F1"))});
    // Declared ahead of the picker and kept to the end, so the last check covers each step in
    // between.
    SeenMessages messages;

    std::unique_ptr<TSelDeptForm> picker(TQXCustomForm::Create<TSelDeptForm>());
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("从清单选择"));
    picker->show();
    // The same dataset object serves every reload, so this reference stays good for the whole
    // test.
    platform::ClientDataSet& ds = *picker->cdsData;
    // The text is compared exactly, blanks included. With no condition set, 1=1 fills the WHERE
    // clause.
    EXPECT_EQ(ds.CommandText(), QStringLiteral("TOP 2000   WHERE 1=1 ORDER BY FTCode, DeptCode"));
    // Plant first, then code: D02 and D03 of F1, then D01 of F2.
    EXPECT_EQ(Codes(ds), (QStringList{QStringLiteral("D02"), QStringLiteral("D03"), QStringLiteral("D01")}));
    for (const char* field : {"DeptID", "DeptCode", "DeptName", "FTCode", "BsAllPhone", "BsFax", "Prin", "Remark"})
        EXPECT_NE(ds.FindField(QString::fromLatin1(field)), nullptr) << field;

    // A quote in the search text finds the row and breaks nothing.
    picker->edValue->setText(QStringLiteral("O'K"));
    // QLineEdit::setText does not emit editingFinished, so the search is applied by a direct call.
    picker->ApplySearch();
    // The code is matched at its start, name and remark anywhere. The parentheses keep the OR
    // terms together as one condition.
    EXPECT_EQ(ds.CommandText(), QStringLiteral("TOP 2000   WHERE (DeptCode LIKE 'O''K%' OR DeptName LIKE '%O''K%' OR "
                                               "Remark LIKE '%O''K%')  ORDER BY FTCode, DeptCode"));
    EXPECT_EQ(Codes(ds), QStringList{QStringLiteral("D02")});
    // A typed % first turns the begins-search of the code into a contains-search.
    picker->edValue->setText(QStringLiteral("%3"));
    picker->ApplySearch();
    // '%3' becomes DeptCode LIKE '%3%', which D03 meets; no name or remark holds a 3.
    EXPECT_EQ(Codes(ds), QStringList{QStringLiteral("D03")});
    // "选择" takes the focused row's DeptID.
    picker->Choose();
    EXPECT_EQ(picker->result(), mrOk);
    // 9 is the DeptID of D03, the one row left, on which Codes has put the cursor.
    EXPECT_EQ(picker->KeyValue.ToInt(), 9);

    // A second showing keeps the search, reloads and forgets the last pick.
    db.Execute(QStringLiteral("INSERT INTO T0100020 (DeptID, DeptCode, DeptName) VALUES (10, 'E03', '仓储部')"));
    // The new row has no FTCode and matches '%3', so a reload with the kept search must bring it
    // in.
    picker->show();
    EXPECT_TRUE(picker->KeyValue.IsNull());
    EXPECT_EQ(picker->edValue->text(), QStringLiteral("%3"));
    // E03 comes before D03 because its missing plant sorts ahead of F1 on each tested backend.
    EXPECT_EQ(Codes(ds), (QStringList{QStringLiteral("E03"), QStringLiteral("D03")}));

    // An empty text clears the user's condition.
    picker->edValue->clear();
    picker->ApplySearch();
    // The three rows from the start and E03, now without any search condition.
    EXPECT_EQ(ds.RecordCount(), 4);

    // "选择" in an empty list closes with Cancel, without a message.
    picker->edValue->setText(QStringLiteral("无此部门"));
    picker->ApplySearch();
    EXPECT_TRUE(ds.IsEmpty());
    picker->Choose();
    EXPECT_EQ(picker->result(), mrCancel);
    // The key stays null as well, so a caller cannot take the earlier 9 for a new pick.
    EXPECT_TRUE(picker->KeyValue.IsNull());
    EXPECT_TRUE(messages.seen.isEmpty());
}

TEST_P(SelDeptFormOnServer, EmployeesComeWithTheirDepartmentInPlantDepartmentAndHiringOrder)
{
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    frameworktest::InProcessPlugin in{*env.shell};
    auto& db = env.server.Set(QStringLiteral("demo"));
    db.Execute(QStringLiteral("INSERT INTO T0100020 (DeptID, DeptCode, DeptName, FTCode) VALUES "
                              "(1, 'D1', '财务部', 'F1'), (2, 'D2', '销售部', 'F1')"));
    // E04 has DeptID 0, which matches no department, and the lowest plant code. E01 and E02 share
    // a department and differ in hiring date, which tests the descending date.
    db.Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName, FTCode, DeptID, EmpTitle, EmpDate) "
                              "VALUES (11, 'E01', '张三', 'F1', 2, '经理', '2020-03-01'), "
                              "(12, 'E02', '李四', 'F1', 2, '业务员', '2023-05-01'), "
                              "(13, 'E03', '王五', 'F1', 1, '会计', '2021-01-01'), "
                              "(14, 'E04', '赵六', 'F0', 0, NULL, NULL)"));
    std::unique_ptr<TSelEmployeeForm> picker(TQXCustomForm::Create<TSelEmployeeForm>());
    picker->show();
    platform::ClientDataSet& ds = *picker->cdsData;
    // A row without a department stays in the list.
    EXPECT_EQ(Codes(ds, QStringLiteral("EmpCode")),
              (QStringList{QStringLiteral("E04"), QStringLiteral("E03"), QStringLiteral("E02"), QStringLiteral("E01")}));
    // The department's name is searched with the employee's own texts.
    picker->edValue->setText(QStringLiteral("销售"));
    picker->ApplySearch();
    // Neither employee of the sales department has 销售 in a text of their own, so the DeptName term
    // alone finds them.
    EXPECT_EQ(ds.CommandText(),
              QStringLiteral("TOP 2000   WHERE (EmpCode LIKE '销售%' OR EmpName LIKE '%销售%' OR DeptName LIKE "
                             "'%销售%' OR EmpTitle LIKE '%销售%' OR Remark LIKE '%销售%')  ORDER BY FTCode, DeptCode, "
                             "EmpDate DESC, EmpCode"));
    EXPECT_EQ(Codes(ds, QStringLiteral("EmpCode")), (QStringList{QStringLiteral("E02"), QStringLiteral("E01")}));
    // Both rows left have the same department, so it does not matter on which one the cursor
    // stands.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DeptName")).AsString(), QStringLiteral("销售部"));
    // Codes left the cursor on E01. Without this step Choose would hand back 11 instead of 12.
    ds.First();
    picker->Choose();
    EXPECT_EQ(picker->result(), mrOk);
    EXPECT_EQ(picker->KeyValue.ToInt(), 12);
    picker->show();
    picker->edValue->setText(QStringLiteral("无此人"));
    picker->ApplySearch();
    picker->Choose();
    EXPECT_EQ(picker->result(), mrCancel);
    EXPECT_TRUE(picker->KeyValue.IsNull());
}

TEST_P(SelDeptFormOnServer, WarehousesHandBackTheirCodeAndName)
{
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    frameworktest::InProcessPlugin in{*env.shell};
    auto& db = env.server.Set(QStringLiteral("demo"));
    // W01 occurs in both plants, so the code alone does not tell which warehouse was picked. W02
    // is locked and still belongs in the list.
    db.Execute(QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName, Lock) VALUES "
                              "(5, 'F2', 'W01', '成品库', 0), (6, 'F1', 'W02', '原料库', 1), (7, 'F1', 'W01', '总库', 0)"));
    std::unique_ptr<TSelWHForm> picker(TQXCustomForm::Create<TSelWHForm>());
    EXPECT_EQ(picker->btnFind, nullptr);
    picker->show();
    platform::ClientDataSet& ds = *picker->cdsData;
    EXPECT_EQ(ds.CommandText(), QStringLiteral("TOP 2000   WHERE 1=1 ORDER BY FTCode, WHCode"));
    // The two F1 warehouses by code, 总库 (W01) and 原料库 (W02), then 成品库 of F2.
    EXPECT_EQ(Codes(ds, QStringLiteral("WHName")),
              (QStringList{QStringLiteral("总库"), QStringLiteral("原料库"), QStringLiteral("成品库")}));
    EXPECT_NE(ds.FindField(QStringLiteral("WHID")), nullptr);
    picker->edValue->setText(QStringLiteral("成品"));
    picker->ApplySearch();
    EXPECT_EQ(ds.CommandText(),
              QStringLiteral("TOP 2000   WHERE (WHCode LIKE '成品%' OR WHName LIKE '%成品%')  ORDER BY FTCode, WHCode"));
    picker->Choose();
    EXPECT_EQ(picker->result(), mrOk);
    // Here the key is the warehouse code, not the numeric WHID as one might expect from the
    // department picker.
    EXPECT_EQ(picker->KeyValue.ToString(), QStringLiteral("W01"));
    EXPECT_EQ(picker->WHCode, QStringLiteral("W01"));
    EXPECT_EQ(picker->WHName, QStringLiteral("成品库"));
    // The dataset still stands on the picked row after closing. WHID 5 tells this W01 from number
    // 7 with the same code.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("WHID")).AsInteger(), 5);
    // The next showing forgets the pick; an empty list closes with Cancel.
    picker->show();
    // Code and name are cleared along with the key, so the three never describe different picks.
    EXPECT_TRUE(picker->WHCode.isEmpty());
    EXPECT_TRUE(picker->WHName.isEmpty());
    EXPECT_TRUE(picker->KeyValue.IsNull());
    picker->edValue->setText(QStringLiteral("无此库"));
    picker->ApplySearch();
    picker->Choose();
    EXPECT_EQ(picker->result(), mrCancel);
    EXPECT_TRUE(picker->WHCode.isEmpty());
}

// Sites: the code matched at its start, name, address and person in
// charge anywhere; the caller's fixed condition leaves its own site out
// whatever the search; a new showing keeps the search and reloads.
TEST_P(SelDeptFormOnServer, SitesLeaveOutTheCallersSite)
{
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    frameworktest::InProcessPlugin in{*env.shell};
    auto& db = env.server.Set(QStringLiteral("demo"));
    db.Execute(QStringLiteral("INSERT INTO T0100015 (FTCode, FTName, Principal, Address) VALUES "
                              "('F1', '总厂', '张三', '北京'), ('F2', '分厂', '李四', '上海北路'), ('B3', '北厂', NULL, NULL)"));
    std::unique_ptr<TSelFTForm> picker(TQXCustomForm::Create<TSelFTForm>());
    // Set before the first showing, so that the first load already leaves F1 out.
    picker->SetFixedWhere(QStringLiteral("FTCode <> 'F1'"));
    picker->show();
    platform::ClientDataSet& ds = *picker->cdsData;
    EXPECT_EQ(Codes(ds, QStringLiteral("FTCode")), (QStringList{"B3", "F2"}));
    picker->edValue->setText(QStringLiteral("北"));
    picker->ApplySearch();
    // B3 matches by its name 北厂 and F2 by its address 上海北路. F1 would match by 北京, so the fixed
    // condition has to hold for the whole OR group and not just for one term.
    EXPECT_EQ(Codes(ds, QStringLiteral("FTCode")), (QStringList{"B3", "F2"}));
    picker->edValue->setText(QStringLiteral("F"));
    picker->ApplySearch();
    // F1 starts with F too and stays out again; B3 matches in none of the searched fields.
    EXPECT_EQ(Codes(ds, QStringLiteral("FTCode")), QStringList{"F2"});
    picker->Choose();
    EXPECT_EQ(picker->result(), mrOk);
    EXPECT_EQ(picker->FTCode, QStringLiteral("F2"));
    EXPECT_EQ(picker->FTName, QStringLiteral("分厂"));
    // F2 was the only row that met both the fixed condition and the kept search "F". The next
    // showing is therefore empty only if it reads the table again and keeps both.
    db.Execute(QStringLiteral("DELETE FROM T0100015 WHERE FTCode = 'F2'"));
    picker->show();
    EXPECT_TRUE(picker->KeyValue.IsNull());
    EXPECT_TRUE(ds.IsEmpty());
    picker->Choose();
    EXPECT_EQ(picker->result(), mrCancel);
    EXPECT_TRUE(picker->FTCode.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, SelDeptFormOnServer, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             // The backend's text becomes part of the test name; GoogleTest
                             // accepts only unique names of letters, digits and underscores here.
                             return tallytest::BackendText(backendInfo.param);
                         });
