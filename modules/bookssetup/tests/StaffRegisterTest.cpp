// The accountants' and cashiers' registers on the in-process server (SQLite
// and PostgreSQL): typed staff numbers (a prefix takes the lowest matching
// employee, an unknown one makes an employee), the employee row written
// with the register row, the staff number checked on every save, leaving
// and returning, the job titles, and the cashier check of voucher signing
// following the register.

#include "modules/bookssetup/StaffRegisterForms.h"

#include "documents/finance/tests/FinanceFormsTestUtil.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/DefAccessoriesForm.h"
#include "framework/common/pickers/SelEmployeeForm.h"

#include <QApplication>
#include <QTimer>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using financetest::OnServer;
using platform::Variant;

namespace {

// Registers accountants and cashiers through the two list forms, which share the base
// TStaffRegisterBForm, and checks both the employee row and the register row that one save writes.
// Open picks the register by its form type. Editors are not run as dialogs: the list calls
// RunEditor, where a test fills in the row, saves and returns the dialog result. That callback has
// to be set before Add or EditRow. Employees are in T0100025, accountants in T0211110 and cashiers
// in T0211100.
class StaffRegister : public OnServer {
protected:
    void SetUp() override
    {
        OnServer::SetUp();
        // Returning from the base SetUp on a skip does not end this one.
        if (IsSkipped())
            return;
        // 2004 belongs to the accountants' register and 2005 to the cashiers'. Later tests lower
        // the first and see the second as the attachments' object type.
        env->GrantRight(2004);
        env->GrantRight(2005);
        env->GrantRight(1025);   // the staff numbers
        // 002 is inserted ahead of 001, so finding 001 for the typed "00" cannot come from
        // insertion order.
        Exec(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName, EmpTitle, BsEmail) VALUES "
                            "(71, '002', '李四', '职员', 'l@x.cn'), (70, '001', '张三', '职员', 'z@x.cn')"));
        // Leaves exactly one title, with FixTag 1 and SortNo 1. The job title test counts on this:
        // one row loaded, and the next SortNo is 2.
        Exec(QStringLiteral("DELETE FROM T0100006 WHERE PropType = 'JobTitle'"));
        Exec(QStringLiteral("INSERT INTO T0100006 (PropID, PropType, PropValue, FixTag, SortNo, Remark) VALUES "
                            "(9001, 'JobTitle', '出纳员', 1, 1, '出纳员')"));
    }
    void TearDown() override
    {
        // The list has to go before the base teardown; as a plain member it would outlive it.
        list.reset();
        OnServer::TearDown();
    }
    // T is one of the concrete register forms. It is returned as the shared base, so the helpers
    // below work for both registers.
    template <class T>
    TStaffRegisterBForm& Open()
    {
        list.reset(TQXCustomForm::Create<T>());
        bool canShow = true;
        list->PrepareModule(canShow);
        list->ShowModule(canShow);
        return *list;
    }
    // Reads the stored value from the database, past the list's data set. An empty result gives an
    // empty string.
    QString Value(const QString& sql)
    {
        const Variant v = env->server.Set(QStringLiteral("demo")).Value(sql);
        return v.IsEmpty() ? QString() : v.ToString();
    }
    // Adds through the editor: the typed number, then title and name when given.
    bool AddPerson(const QString& code, const QString& title, const QString& name)
    {
        bool saved = false;
        // Takes the place of the editor dialog. The lambda holds references to this call's
        // arguments and to saved, so RunEditor has to be set again before a later Add or EditRow.
        list->RunEditor = [&](TStaffRegisterMForm& editor) {
            // The button for a new number is offered until a number is there. isVisibleTo answers
            // for the editor as if it were shown, so no window has to be open.
            EXPECT_TRUE(editor.NewCodeButton()->isVisibleTo(&editor));
            editor.AddNext()->setChecked(false);
            editor.StaffCodeEntered(code);
            EXPECT_FALSE(editor.NewCodeButton()->isVisibleTo(&editor));
            platform::ClientDataSet& row = *editor.cdsData;
            // Entering a number can leave the row in browse state, where fields cannot be set; a
            // row already being inserted or edited is left as it is.
            if (row.State() == platform::dsBrowse)
                row.Edit();
            // An empty title or name is skipped, not written. An employee who was found keeps the
            // stored value, and a new one is left with a gap, which the save then refuses.
            if (!title.isEmpty())
                row.FieldByName(QStringLiteral("EmpTitle")).SetAsString(title);
            if (!name.isEmpty())
                row.FieldByName(QStringLiteral("EmpName")).SetAsString(name);
            saved = editor.Save();
            return saved ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
        // Add calls RunEditor before it returns, so saved is already set on the next line.
        list->Add();
        return saved;
    }
    // The voucher signing's two reads of an unfrozen cashier row.
    QString SignCheck(int emp)
    {
        // Counts the row once through the provider the client reads and once in the table. "1/1"
        // means the cashier may sign on both sides, "0/0" on neither.
        const QStringList client = Rows(QStringLiteral("QX_DMCashier"),
                                        QStringLiteral("WHERE CashierID = %1 AND Frozen = 0").arg(emp),
                                        {QStringLiteral("CashierID")});
        const QString server =
            Value(QStringLiteral("SELECT COUNT(*) FROM T0211100 WHERE CashierID = %1 AND Frozen = 0").arg(emp));
        return QString::number(client.size()) + u'/' + server;
    }

    std::unique_ptr<TStaffRegisterBForm> list;
    financetest::Messages messages;
};

// Takes one cashier through registering, leaving and returning. After each step SignCheck shows
// whether voucher signing would still find an unfrozen row.
TEST_P(StaffRegister, ACashierRegisteredHereSignsUntilLeaving)
{
    Open<TTillCashierBForm>();
    EXPECT_TRUE(list->EmptyBar()->isVisible() || !list->HasRows());
    // With no row to act on, the button shows the return text; once somebody active is focused it
    // offers leaving.
    EXPECT_EQ(list->Button("btnDuty")->text(), QStringLiteral("在岗"));
    // "00" takes the lowest matching employee, "001"; its data are overwritten.
    ASSERT_TRUE(AddPerson(QStringLiteral("00"), QStringLiteral("出纳员"), QStringLiteral("张三丰")))
        << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(Value(QStringLiteral("SELECT EmpName FROM T0100025 WHERE EmpID = 70")), QStringLiteral("张三丰"));
    EXPECT_EQ(Value(QStringLiteral("SELECT EmpTitle FROM T0100025 WHERE EmpID = 70")), QStringLiteral("出纳员"));
    // The email was not typed, so the employee's stored one has to survive the overwrite.
    EXPECT_EQ(Value(QStringLiteral("SELECT BsEmail FROM T0100025 WHERE EmpID = 70")), QStringLiteral("z@x.cn"));
    // Still the two seeded employees: the prefix matched 001 and made no third one.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0100025")), QStringLiteral("2"));
    // After the save the list stands on the new row, which ToggleDuty below acts on.
    EXPECT_EQ(list->FocusedKey().ToInt(), 70);
    EXPECT_EQ(SignCheck(70), QStringLiteral("1/1"));

    // Leaving: frozen with the server date, no more signing; back: cleared.
    EXPECT_EQ(list->Button("btnDuty")->text(), QStringLiteral("离岗"));
    ASSERT_TRUE(list->ToggleDuty()) << messages.seen.join(u'\n').toStdString();
    // As the first message of the test it also shows that adding the person raised none.
    EXPECT_EQ(messages.seen.first(), QStringLiteral("question 确定离岗选择的出纳人员吗？"));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0211100 WHERE CashierID = 70 AND Frozen = 1 AND EndDate IS NOT NULL")),
              QStringLiteral("1"));
    // The row is still in the register, but the Frozen = 0 condition no longer finds it on either
    // side.
    EXPECT_EQ(SignCheck(70), QStringLiteral("0/0"));
    EXPECT_EQ(list->Button("btnDuty")->text(), QStringLiteral("在岗"));
    // The same call works both ways, by the state of the focused row. Returning empties EndDate as
    // well as Frozen.
    ASSERT_TRUE(list->ToggleDuty());
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0211100 WHERE CashierID = 70 AND Frozen = 0 AND EndDate IS NULL")),
              QStringLiteral("1"));
    EXPECT_EQ(SignCheck(70), QStringLiteral("1/1"));
}

// The shell's attachments command opens the focused person's attachments
// under the list's object type; an empty list opens none.
TEST_P(StaffRegister, AttachmentsOfTheFocusedPerson)
{
    Open<TTillCashierBForm>();
    int shown = 0;
    QString opened;
    // Accessories blocks in a modal dialog, so the closing step is queued beforehand and runs
    // inside the dialog's event loop. It notes the object type and entry before it clicks close.
    const auto answer = [&] {
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<TDefAccessoriesForm*>(QApplication::activeModalWidget())) {
                ++shown;
                opened = QStringLiteral("%1/%2").arg(d->ObjType()).arg(d->EntryID());
                d->btnClose()->click();
            }
        });
    };
    ASSERT_FALSE(list->HasRows());
    // Nothing is queued to close a dialog here, because an empty list must not open one.
    list->Accessories();
    EXPECT_EQ(shown, 0);
    ASSERT_TRUE(AddPerson(QStringLiteral("00"), QStringLiteral("出纳员"), QStringLiteral("张三丰")))
        << messages.seen.join(u'\n').toStdString();
    answer();
    list->Accessories();
    EXPECT_EQ(shown, 1);
    // 2005 is the cashier list's object type and 70 the EmpID of the person just added.
    EXPECT_EQ(opened, QStringLiteral("2005/70"));
}

// Runs through the editor's refusals, then makes an employee from an unknown number, tries to take
// another's number, draws a new one and ends with reduced rights.
TEST_P(StaffRegister, UnknownNumbersMakeEmployeesAndClashesAreRefused)
{
    Open<TFinPurseBearerBForm>();
    // The checks, in order.
    for (const auto& [title, name, text] : {std::tuple{"", "王五", "必须选择职员职务。"},
                                            std::tuple{"出纳员", "", "必须输入职员名称。"}}) {
        // Cleared for each case, so that comparing the whole list proves one warning and no second
        // one. Each case leaves out a single field.
        messages.seen.clear();
        EXPECT_FALSE(AddPerson(QStringLiteral("A9"), QString::fromUtf8(title), QString::fromUtf8(name)));
        EXPECT_EQ(messages.seen, QStringList{QStringLiteral("warning ") + QString::fromUtf8(text)});
    }
    // The number used in both refused attempts is accepted as soon as title and name are present.
    ASSERT_TRUE(AddPerson(QStringLiteral("A9"), QStringLiteral("出纳员"), QStringLiteral("王五")))
        << messages.seen.join(u'\n').toStdString();
    // The employee's ID is assigned during the save and not known beforehand, so the queries go by
    // EmpCode.
    const QString id = Value(QStringLiteral("SELECT EmpID FROM T0100025 WHERE EmpCode = 'A9'"));
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(Value(QStringLiteral("SELECT EmpStatus FROM T0100025 WHERE EmpCode = 'A9'")), QStringLiteral("AC"));
    // One matching row shows that employee and register row were written together: linked by ID,
    // with the same date, and active.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0100025 E JOIN T0211110 R ON R.PurseBearerID = E.EmpID "
                                   "WHERE E.EmpCode = 'A9' AND E.EmpDate = R.BeginDate AND R.Frozen = 0")),
              QStringLiteral("1"));
    // The same employee may be a cashier too: the registers are apart.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0211100")), QStringLiteral("0"));

    // Changing the number to another employee's is refused on any save.
    list->RunEditor = [&](TStaffRegisterMForm& editor) {
        // Opened by EditRow, the editor has the title for changing and does not offer a new
        // number.
        EXPECT_EQ(editor.Title(), QStringLiteral(" 财务会计人员资料：修改"));
        EXPECT_FALSE(editor.NewCodeButton()->isVisibleTo(&editor));
        editor.cdsData->Edit();
        // 002 is the number of the seeded 李四, so the save has to stop with the clash warning.
        editor.cdsData->FieldByName(QStringLiteral("EmpCode")).SetAsString(QStringLiteral("002"));
        messages.seen.clear();
        EXPECT_FALSE(editor.Save());
        EXPECT_EQ(messages.seen, QStringList{QStringLiteral("warning 新建职员号已经存在！")});
        return int(QDialog::Rejected);
    };
    list->EditRow();
    // One 002 means that the edited person did not get the number beside its owner.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0100025 WHERE EmpCode = '002'")), QStringLiteral("1"));

    // "产生新职员编号" takes the next staff number for good.
    list->RunEditor = [&](TStaffRegisterMForm& editor) {
        editor.NewStaffCode();
        EXPECT_EQ(editor.cdsData->FieldByName(QStringLiteral("EmpCode")).AsString().size(), 3);
        EXPECT_FALSE(editor.NewCodeButton()->isVisibleTo(&editor));
        return int(QDialog::Rejected);
    };
    list->Add();
    // The editor was left with Rejected, yet the counter has moved on from 1: a drawn number is
    // not given back on cancel.
    EXPECT_NE(Value(QStringLiteral("SELECT NextNum FROM T0000030 WHERE ObjType = 1025 AND NumCa = 1")), QStringLiteral("1"));

    // Draft level registers nobody.
    Exec(QStringLiteral("UPDATE T0010021 SET RightValue = 3 WHERE UserGroup = 1 AND ObjType = 2004"));
    // The list is opened again so that it takes up the right just lowered to 3. That level, which
    // still edits voucher words, disables all three buttons here.
    Open<TFinPurseBearerBForm>();
    for (const char* b : {"btnNew", "btnEdit", "btnDuty"})
        EXPECT_FALSE(list->Button(b)->isEnabled()) << b;
}

// Chooses the employee with the picker instead of typing a number. The picked data have to arrive
// in the editor and survive the save, including a phone that the test never types.
TEST_P(StaffRegister, APickedEmployeeIsTakenWhole)
{
    Exec(QStringLiteral("UPDATE T0100025 SET BsPhone = '010-9', BsExt = '12' WHERE EmpID = 71"));
    Open<TFinPurseBearerBForm>();
    bool saved = false;
    list->RunEditor = [&](TStaffRegisterMForm& editor) {
        editor.AddNext()->setChecked(false);
        // Replaces the picker dialog in the same way as RunEditor. The test has to load the rows
        // itself; the row left current on Accepted is the one taken over.
        editor.RunPicker = [](TSelEmployeeForm& picker) {
            picker.LoadData(true);
            EXPECT_TRUE(picker.cdsData->Locate(QStringLiteral("EmpID"), Variant(71)));
            return int(QDialog::Accepted);
        };
        editor.PickEmployee();
        platform::ClientDataSet& row = *editor.cdsData;
        // Number and phone come from employee 71's stored row. The title is then changed to the
        // one seeded job title.
        EXPECT_EQ(row.FieldByName(QStringLiteral("EmpCode")).AsString(), QStringLiteral("002"));
        EXPECT_EQ(row.FieldByName(QStringLiteral("BsPhone")).AsString(), QStringLiteral("010-9"));
        row.FieldByName(QStringLiteral("EmpTitle")).SetAsString(QStringLiteral("出纳员"));
        editor.grab().save(QDir::current().filePath(QStringLiteral("FinPurseBearerMForm.png")));
        saved = editor.Save();
        // The result is Accepted in any case; whether the save worked is carried out in saved and
        // asserted after Add.
        return int(QDialog::Accepted);
    };
    list->Add();
    ASSERT_TRUE(saved) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(Value(QStringLiteral("SELECT BsPhone FROM T0100025 WHERE EmpID = 71")), QStringLiteral("010-9"));
    EXPECT_EQ(Value(QStringLiteral("SELECT EmpTitle FROM T0100025 WHERE EmpID = 71")), QStringLiteral("出纳员"));
    // The phone column shows phone "-" extension.
    EXPECT_EQ(list->cdsData->FieldByName(QStringLiteral("BsPhone")).DisplayText(), QStringLiteral("010-9-12"));
    // A picture of the list for viewing, not compared with anything.
    list->resize(1000, 300);
    list->grab().save(QDir::current().filePath(QStringLiteral("FinPurseBearerBForm.png")));
}

// A title is typed as Remark alone; saving copies it to PropValue, which is what the query finds.
// Rows with FixTag 1 belong to the system and cannot be deleted.
TEST_P(StaffRegister, JobTitlesStoreTheirNameAndTheSystemsStay)
{
    TDefJobTitleForm titles;
    ASSERT_NO_THROW(titles.LoadData());
    platform::ClientDataSet& rows = *titles.DataSet;
    ASSERT_EQ(rows.RecordCount(), 1);
    ASSERT_NO_THROW(rows.Append());
    // Append fills in the ID and the order by itself. The seeded title has SortNo 1, so the new
    // one gets 2.
    EXPECT_GT(rows.FieldByName(QStringLiteral("PropID")).AsInteger(), 0);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("SortNo")).AsInteger(), 2);
    rows.FieldByName(QStringLiteral("Remark")).SetAsString(QStringLiteral("主管会计"));
    rows.Post();
    ASSERT_TRUE(titles.SaveTitles()) << messages.seen.join(u'\n').toStdString();
    // After the save the form hands back the title just added as its result.
    EXPECT_EQ(titles.ResultValue.ToString(), QStringLiteral("主管会计"));
    EXPECT_EQ(Value(QStringLiteral("SELECT PropValue FROM T0100006 WHERE Remark = '主管会计' AND FixTag = 0")),
              QStringLiteral("主管会计"));
    ASSERT_NO_THROW(titles.LoadData());
    ASSERT_TRUE(titles.DataSet->Locate(QStringLiteral("PropID"), Variant(9001)));
    // 9001 is the seeded title with FixTag 1. The delete throws on the client already, before any
    // save.
    EXPECT_THROW(titles.DataSet->Delete(), platform::Error);
}

INSTANTIATE_TEST_SUITE_P(Backends, StaffRegister, ::testing::ValuesIn(tallytest::Backends()), financetest::BackendName);

} // namespace
