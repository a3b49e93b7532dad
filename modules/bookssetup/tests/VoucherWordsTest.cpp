// Voucher words on the in-process server (SQLite and PostgreSQL): the list
// opened by its module code and its rights, the word editor's number
// classes, adopted texts, first numbers and number formats, the print
// template choice, and the next-number editor's bucket texts, checks, the
// concurrent issue it refuses and the lower number it asks for.

#include "modules/bookssetup/VoucherWordForms.h"

#include "documents/finance/tests/FinanceFormsTestUtil.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>
#include <QToolButton>

using financetest::OnServer;
using platform::Variant;

namespace {

// Maintains voucher words through the list form and its two editors, and checks the number
// definitions that go with them. A word is a row in T0210010 plus a definition in T0000030 for
// each of the object types 2101 and 2102, joined by the class NumCa; counters for single periods
// are in T0000031. RunEditor and RunNextNumEditor stand in for the dialogs and have to be set
// before the call that opens them. Where a test changes tables behind an open form, RefreshData or
// a new Open lets the list see it.
class VoucherWords : public OnServer {
protected:
    void SetUp() override
    {
        OnServer::SetUp();
        // A skipped base SetUp still comes back here, so the grant below has to be passed over
        // explicitly.
        if (IsSkipped())
            return;
        // 2008 is the object type of this list's rights; the first test sets its level to 3 and
        // then to 2.
        env->GrantRight(2008);
    }
    void TearDown() override
    {
        // Released ahead of the base teardown, since members would otherwise be destroyed after
        // it.
        form.reset();
        OnServer::TearDown();
    }
    TFinVoucherCaBForm& Open()
    {
        form.reset(TQXCustomForm::Create<TFinVoucherCaBForm>());
        bool canShow = true;
        form->PrepareModule(canShow);
        form->ShowModule(canShow);
        return *form;
    }
    // Looks in the database itself, so unsaved client changes do not show. An empty result becomes
    // an empty string.
    QString Value(const QString& sql)
    {
        const Variant v = env->server.Set(QStringLiteral("demo")).Value(sql);
        return v.IsEmpty() ? QString() : v.ToString();
    }
    // Gives each definition as one line with the columns in the order listed, such as "2101 1 收
    // [N:X] 1 1 P": first number 1, next number 1. The sorting by ObjType and NumCa lets tests
    // compare the whole list.
    QStringList Definitions()
    {
        return Rows(QStringLiteral("QX_DMDocNum"),
                    QStringLiteral("WHERE ObjType IN (2101, 2102) ORDER BY ObjType, NumCa"),
                    {QStringLiteral("ObjType"), QStringLiteral("NumCa"), QStringLiteral("NumDesc"),
                     QStringLiteral("NumFormat"), QStringLiteral("FristNum"), QStringLiteral("NextNum"),
                     QStringLiteral("DateType")});
    }
    // Runs the editor on a word: fill, then save; returns the save's result.
    bool SaveWord(int numCa, const QString& word, const QString& caption, int first)
    {
        bool saved = false;
        // The lambda refers to the arguments and to saved of this call, so it must be replaced
        // before another editor is opened later.
        form->RunEditor = [&](TDefPzzMForm& editor) {
            // The box starts ticked, and a save would then go straight on to another new word.
            // Unticked, the editor is done after one save.
            editor.AddNext()->setChecked(false);
            platform::ClientDataSet& w = *editor.cdsPzz;
            // A new word is already in insert state; an existing one is in browse state and has to
            // be put into edit first.
            if (w.State() == platform::dsBrowse)
                w.Edit();
            w.FieldByName(QStringLiteral("NumDesc")).SetAsString(word);
            w.FieldByName(QStringLiteral("CaptionDesc")).SetAsString(caption);
            w.FieldByName(QStringLiteral("FristNum")).SetAsInteger(first);
            saved = editor.Save();
            return saved ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
        // A negative class means a new word. Otherwise the row is located first, because EditWord
        // works on the current one.
        if (numCa < 0)
            form->AddWord();
        else {
            EXPECT_TRUE(form->cdsData->Locate(QStringLiteral("NumCa"), Variant(numCa)));
            form->EditWord();
        }
        return saved;
    }

    std::unique_ptr<TFinVoucherCaBForm> form;
    financetest::Messages messages;
};

// Opens the list by module code, then checks the three buttons at full right, level 3 and level 2.
TEST_P(VoucherWords, OpensByItsModuleCodeAndFollowsTheRights)
{
    env->AddModules({{QStringLiteral("F008"), QStringLiteral("bookssetup.dll"), QStringLiteral("TFinVoucherCaBForm")}});
    const int handle = env->Open(QStringLiteral("F008"));
    ASSERT_GT(handle, 0);
    EXPECT_STREQ(env->Form(handle)->metaObject()->className(), "TFinVoucherCaBForm");

    Open();
    // A fresh set comes with one word, class 1, which the later tests edit.
    EXPECT_EQ(form->cdsData->RecordCount(), 1);
    for (const char* b : {"btnNew", "btnEdit", "btnNextNum"})
        EXPECT_TRUE(form->Button(b)->isEnabled()) << b;
    // Draft level (right value 3) still changes words; read-only (2) does not.
    for (const auto& [level, enabled] : {std::pair{3, true}, std::pair{2, false}}) {
        // The list is opened again after each change, since the buttons are checked against the
        // level in force at opening.
        Exec(QStringLiteral("UPDATE T0010021 SET RightValue = %1 WHERE UserGroup = 1 AND ObjType = 2008").arg(level));
        Open();
        for (const char* b : {"btnNew", "btnEdit", "btnNextNum"})
            EXPECT_EQ(form->Button(b)->isEnabled(), enabled) << level << b;
    }
}

// A new word either gets a class of its own or takes over a definition that has the same text and
// no word row yet. The steps build on each other, so their order matters.
TEST_P(VoucherWords, NewWordsTakeTheNextClassOrAnExistingText)
{
    // The first word of a set without words is class 1; length 0 counts as 1.
    Exec(QStringLiteral("DELETE FROM T0000030 WHERE ObjType IN (2101, 2102)"));
    // Word rows go together with the definitions; one left behind would already occupy a class.
    Exec(QStringLiteral("DELETE FROM T0210010"));
    Exec(QStringLiteral("DELETE FROM T0001000"));
    Exec(QStringLiteral("INSERT INTO T0001000 (ValueID, PZNumCaLen) VALUES (1, 0)"));
    Open();
    ASSERT_TRUE(SaveWord(-1, QStringLiteral("收"), QStringLiteral("收款凭证"), 1)) << messages.seen.join(u'\n').toStdString();
    // One save made a definition for each object type, with the same class, text and numbers; the
    // two differ in DateType. The format has a single X, from length 0 counted as 1.
    EXPECT_EQ(Definitions(), (QStringList{QStringLiteral("2101 1 收 [N:X] 1 1 P"), QStringLiteral("2102 1 收 [N:X] 1 1 N")}));
    EXPECT_EQ(Value(QStringLiteral("SELECT CaptionDesc FROM T0210010 WHERE NumCa = 1")), QStringLiteral("收款凭证"));
    // Columns that the editor was not given are filled in for the new definition as well.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0000030 WHERE ObjType = 2101 AND Valid = 1 AND SysTag = 1 "
                                   "AND NumBit = 0 AND SortNo = 1 AND PreDate IS NOT NULL")),
              QStringLiteral("1"));

    // Classes 1, 2 and 5: the next is 6, numbered with the set's length.
    Exec(QStringLiteral("INSERT INTO T0000030 (ObjType, NumCa, NumDesc, NumFormat) VALUES (2101, 2, '付', '[N:XX]'), "
                        "(2101, 5, '转', '[N:XX]')"));
    // Class 2 gets a word row and class 5 does not. That difference decides below between refusing
    // 付 and adopting 转.
    Exec(QStringLiteral("INSERT INTO T0210010 (NumCa) VALUES (2)"));
    Exec(QStringLiteral("UPDATE T0001000 SET PZNumCaLen = 3"));
    EXPECT_EQ(Value(QStringLiteral("SELECT PZNumCaLen FROM T0001000 WHERE ValueID = 1")), QStringLiteral("3"));
    // The rows above were written by SQL while the form was open, so it has to read them again
    // before it can pick the next class.
    form->RefreshData();
    ASSERT_TRUE(SaveWord(-1, QStringLiteral("现"), QStringLiteral("现金凭证"), 100)) << messages.seen.join(u'\n').toStdString();
    // Class 6 follows the highest class 5, and the free 3 and 4 are not reused. Length 3 gives
    // three X. The definition exists for 2102 too, although classes 2 and 5 were seeded for 2101
    // alone.
    EXPECT_EQ(Value(QStringLiteral("SELECT NumFormat FROM T0000030 WHERE ObjType = 2102 AND NumCa = 6")),
              QStringLiteral("[N:XXX]"));
    // A first number of 100 is also the next one to issue, as the class is unused.
    EXPECT_EQ(Value(QStringLiteral("SELECT NextNum FROM T0000030 WHERE ObjType = 2101 AND NumCa = 6")),
              QStringLiteral("100"));
    EXPECT_EQ(form->FocusedKey().ToInt(), 6);

    // "转" has a definition without a word row: the word adopts class 5 and
    // adds no definition. "付" has both: refused.
    const QString before = QString::number(Definitions().size());
    ASSERT_TRUE(SaveWord(-1, QStringLiteral("转"), QStringLiteral("转账凭证"), 1)) << messages.seen.join(u'\n').toStdString();
    // The number of definitions is unchanged, so the word row was attached to the existing class
    // 5, as the caption query confirms.
    EXPECT_EQ(QString::number(Definitions().size()), before);
    EXPECT_EQ(Value(QStringLiteral("SELECT CaptionDesc FROM T0210010 WHERE NumCa = 5")), QStringLiteral("转账凭证"));
    messages.seen.clear();
    EXPECT_FALSE(SaveWord(-1, QStringLiteral("付"), QStringLiteral("付款凭证"), 1));
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("warning 凭证字已经存在！")});

    // The checks, in order.
    for (const auto& [word, caption, first, text] :
         {std::tuple{"", "x", 1, "必须输入凭证字。"}, std::tuple{"y", "", 1, "必须输入凭证名称。"},
          std::tuple{"y", "x", 0, "输入第一个凭证号无效。"}}) {
        // Each case breaks one rule and has to give exactly its own warning. The last shows that 0
        // is too low for a first number, where 1 was accepted above.
        messages.seen.clear();
        EXPECT_FALSE(SaveWord(-1, QString::fromUtf8(word), QString::fromUtf8(caption), first));
        EXPECT_EQ(messages.seen, QStringList{QStringLiteral("warning ") + QString::fromUtf8(text)});
    }
}

// Changing FristNum may carry NextNum along only while no number has been issued; otherwise
// numbers already used would come up again.
TEST_P(VoucherWords, FirstNumberMovesAnUnusedNextNumberOnly)
{
    Open();
    // Class 1 is unused, so both definitions move to first number 50 and next number 50.
    ASSERT_TRUE(SaveWord(1, QStringLiteral("记"), QStringLiteral("记账凭证"), 50)) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(Definitions(), (QStringList{QStringLiteral("2101 1 记 [N:XXXX] 50 50 M"),
                                          QStringLiteral("2102 1 记 [N:XXXX] 50 50 N")}));
    // Numbers issued: the definition's next number stays, bucket counters too.
    Exec(QStringLiteral("UPDATE T0000030 SET NextNum = 57 WHERE ObjType = 2101"));
    Exec(QStringLiteral("INSERT INTO T0000031 (ObjType, NumCa, DateStr, NextNum) VALUES (2101, 1, '202612', 57)"));
    // Now 2101 stands at first 50 and next 57, so only its first number becomes 10. 2102 still has
    // 50 for both and counts as unused, so both become 10.
    ASSERT_TRUE(SaveWord(1, QStringLiteral("记"), QStringLiteral("记账凭证"), 10)) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(Definitions(), (QStringList{QStringLiteral("2101 1 记 [N:XXXX] 10 57 M"),
                                          QStringLiteral("2102 1 记 [N:XXXX] 10 10 N")}));
    // The period's counter is not touched by the word editor; the table holds just the row
    // inserted above.
    EXPECT_EQ(Value(QStringLiteral("SELECT NextNum FROM T0000031")), QStringLiteral("57"));
}

// Covers the template list when there is nothing to choose from, then the editor's way of staying
// open for the next word.
TEST_P(VoucherWords, WithoutPrintTemplatesTheOneChoiceStoresNone)
{
    Open();
    form->RunEditor = [&](TDefPzzMForm& editor) {
        EXPECT_EQ(editor.Title(), QStringLiteral(" 凭证字：修改"));
        // The single entry is a placeholder that says there is no template, so the choice is not
        // an empty list.
        EXPECT_EQ(editor.cdsTemplates->RecordCount(), 1);
        EXPECT_EQ(editor.cdsTemplates->FieldByName(QStringLiteral("TemplatesName")).AsString(), QStringLiteral("无打印模板"));
        editor.cdsPzz->Edit();
        // An empty choice has to be stored as NULL, as the query below checks, and not as an empty
        // string.
        editor.cdsPzz->FieldByName(QStringLiteral("PrintTemplateID")).SetAsString(QString());
        editor.cdsPzz->FieldByName(QStringLiteral("InDebit")).SetAsString(QStringLiteral("1001-1002,1012"));
        EXPECT_TRUE(editor.Save()) << messages.seen.join(u'\n').toStdString();
        return int(QDialog::Accepted);
    };
    form->EditWord();
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0210010 WHERE NumCa = 1 AND PrintTemplateID IS NULL "
                                   "AND InDebit = '1001-1002,1012'")),
              QStringLiteral("1"));
    // "保存后添加新凭证字": the editor stays on a new word.
    form->RunEditor = [&](TDefPzzMForm& editor) {
        EXPECT_EQ(editor.Title(), QStringLiteral(" 凭证字：添加"));
        // Ticked from the start, and here left so, unlike in SaveWord.
        EXPECT_TRUE(editor.AddNext()->isChecked());
        platform::ClientDataSet& w = *editor.cdsPzz;
        w.FieldByName(QStringLiteral("NumDesc")).SetAsString(QStringLiteral("收"));
        w.FieldByName(QStringLiteral("CaptionDesc")).SetAsString(QStringLiteral("收款凭证"));
        w.FieldByName(QStringLiteral("FristNum")).SetAsInteger(1);
        EXPECT_TRUE(editor.Save());
        EXPECT_EQ(editor.Title(), QStringLiteral(" 凭证字：添加"));
        // After the save the data set is already inserting the next word, with its text blank.
        EXPECT_EQ(w.State(), platform::dsInsert);
        EXPECT_TRUE(w.FieldByName(QStringLiteral("NumDesc")).IsNull());
        // Rejecting drops the second, untouched word but not the one saved before it, so the list
        // has 2 rows: the one it came with and 收.
        return int(QDialog::Rejected);
    };
    form->AddWord();
    EXPECT_EQ(form->cdsData->RecordCount(), 2);
}

// Edits the counters by period. A save must not overwrite a number issued since the editor loaded,
// and lowering a counter needs confirmation.
TEST_P(VoucherWords, NextNumbersPerBucket)
{
    // Six digits are read as year and period, eight zeros stand for counting without dates, and
    // any other text such as 2013 is returned unchanged.
    EXPECT_EQ(TDefDocNumNextNumMForm::BucketText(QStringLiteral("201312")), QStringLiteral("2013年第12期"));
    EXPECT_EQ(TDefDocNumNextNumMForm::BucketText(QStringLiteral("00000000")), QStringLiteral("全部（不按日期计数）"));
    EXPECT_EQ(TDefDocNumNextNumMForm::BucketText(QStringLiteral("2013")), QStringLiteral("2013"));

    Open();
    // An unused word: an empty grid.
    form->RunNextNumEditor = [&](TDefDocNumNextNumMForm& editor) {
        EXPECT_TRUE(editor.cdsNext->IsEmpty());
        return int(QDialog::Rejected);
    };
    form->EditNextNumbers();

    // Two periods for 2101 and one undated counter for 2102. The editor is expected to show 2
    // rows, so the one for 2102 is left out.
    Exec(QStringLiteral("INSERT INTO T0000031 (ObjType, NumCa, DateStr, NextNum) VALUES (2101, 1, '202611', 12), "
                        "(2101, 1, '202612', 30), (2102, 1, '00000000', 4)"));
    // Runs one round of the editor on period 202612. value is the new next number, concurrent lets
    // the counter move before the save, and answers are the replies to its questions. The result
    // is that of the save.
    const auto edit = [&](int value, bool concurrent, std::initializer_list<int> answers) {
        bool saved = false;
        messages.seen.clear();
        messages.Answer(answers);
        form->RunNextNumEditor = [&](TDefDocNumNextNumMForm& editor) {
            platform::ClientDataSet& next = *editor.cdsNext;
            EXPECT_EQ(next.RecordCount(), 2);
            EXPECT_TRUE(next.Locate(QStringLiteral("DateStr"), Variant(QStringLiteral("202612"))));
            // The field shows the readable text, while Locate above still finds the row by the raw
            // 202612.
            EXPECT_EQ(next.FieldByName(QStringLiteral("DateStr")).DisplayText(), QStringLiteral("2026年第12期"));
            next.Edit();
            // 0 is refused as soon as it is assigned, before Post; the valid value then goes into
            // the same edit.
            EXPECT_THROW(next.FieldByName(QStringLiteral("NextNum")).SetAsInteger(0), platform::Error);
            next.FieldByName(QStringLiteral("NextNum")).SetAsInteger(value);
            // Plays another client that draws a number after the editor has loaded its rows and
            // before it saves.
            if (concurrent)
                Exec(QStringLiteral("UPDATE T0000031 SET NextNum = NextNum + 1 WHERE DateStr = '202612'"));
            saved = editor.Save();
            return int(QDialog::Accepted);
        };
        form->EditNextNumbers();
        return saved;
    };
    // Raising the counter from 30 to 40 cannot repeat a number, so no question is expected and no
    // answer prepared.
    EXPECT_TRUE(edit(40, false, {}));
    EXPECT_EQ(Value(QStringLiteral("SELECT NextNum FROM T0000031 WHERE DateStr = '202612'")), QStringLiteral("40"));
    // The server issued a number meanwhile: refused, nothing written back.
    EXPECT_FALSE(edit(45, true, {}));
    EXPECT_EQ(messages.seen.last(), QStringLiteral("warning 保存失败，无法更新当前时段序号。"));
    // 41 is the 40 saved before plus the one number issued meanwhile; the 45 was not written.
    EXPECT_EQ(Value(QStringLiteral("SELECT NextNum FROM T0000031 WHERE DateStr = '202612'")), QStringLiteral("41"));
    // A lower number asks: "否" keeps the counter, "是" writes it.
    EXPECT_FALSE(edit(5, false, {2}));
    ASSERT_EQ(messages.seen.size(), 1);
    EXPECT_TRUE(messages.seen[0].contains(QStringLiteral("重复的凭证号"))) << messages.seen[0].toStdString();
    EXPECT_EQ(Value(QStringLiteral("SELECT NextNum FROM T0000031 WHERE DateStr = '202612'")), QStringLiteral("41"));
    // The same edit with the answer 1 goes through, so the confirmation was all that stood in the
    // way.
    EXPECT_TRUE(edit(5, false, {1})) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(Value(QStringLiteral("SELECT NextNum FROM T0000031 WHERE DateStr = '202612'")), QStringLiteral("5"));
}

// Both the client checks and the counter update are run against each available backend.
INSTANTIATE_TEST_SUITE_P(Backends, VoucherWords, ::testing::ValuesIn(tallytest::Backends()), financetest::BackendName);

} // namespace
