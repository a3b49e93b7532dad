// The sign-offs of GL vouchers through the module against the server: who
// may approve, check and sign (and undo each) in which state and at which
// level, the order of the refusals, RatifierLimit with ModifyLimit, finance
// option 11, and the shell's actions per mode.

#include "modules/voucherdesk/tests/VoucherSaveFixture.h"

#include "platform/core/Errors.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

using namespace vouchertest;
using billtest::Warnings;

namespace {

// Puts a voucher into a given state by writing its row directly, opens it through the module in
// one mode, runs a sign-off or its undo, and reads the row back from the server. VoucherIn, Run
// and StoredOf are those steps, and RunCases chains them for a table of cases. Results come back
// three ways: as raised error text, as message texts collected in Warnings, and as shell actions
// logged in env->frame.calls. Changes to the user, company and right rows are followed by Relogin.
constexpr int kCashier = 41;

// The default value is a draft. The tests fill this by position, so the field order matters:
// {true, false, true, false} is approved and posted, neither checked nor signed.
struct StoredState {
    bool approved = false;
    bool checked = false;
    bool posted = false;
    bool signedOff = false;
};

// Enter runs Approve() and Undo runs UnApprove() in every mode. It is the voucher mode that turns
// the same call into an approval, a check or a cashier's signature.
enum class Op { Enter, Undo };

struct SignOffCase {
    const char* name;
    const char* mode;
    Op op;
    StoredState before;
    // Only text thrown as platform::Error counts here. A refusal that is merely shown as a message
    // leaves this empty and appears in Warnings instead.
    const char* error;      // the raised text; "" when it succeeds
    StoredState after;      // the stored state afterwards
    // A refusal can come before or after the confirmation. Approving an approved voucher asks
    // first and then fails, so 1; undoing on a posted voucher fails at once, so 0.
    int questions;          // questions asked
};

} // namespace

class VoucherApproval : public VoucherSave {
protected:
    void SetUp() override
    {
        VoucherSave::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The same number goes into the user's EmpID, the employee row and the cashier row.
        // Together they make t-1 a cashier who is not frozen, which the signing cases need.
        Db().Execute(QStringLiteral("UPDATE T0010010 SET EmpID = %1 WHERE UserID = 't-1'").arg(kCashier));
        Db().Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName) VALUES (%1, 'C01', '出纳甲')").arg(kCashier));
        Db().Execute(QStringLiteral("INSERT INTO T0211100 (CashierID, Frozen) VALUES (%1, 0)").arg(kCashier));
        // The maker approves his own vouchers unless a case says otherwise.
        Db().Execute(QStringLiteral("UPDATE T0100000 SET RatifierLimit = 0"));
        // Comes after the rows above are written, so that the new session starts with the changed
        // user and company settings.
        Relogin();
    }
    // A saved voucher put into the state on the server.
    int VoucherIn(const StoredState& s)
    {
        // Each call saves a voucher of its own, so one case never sees the state another left
        // behind. The update then bypasses the module, which allows states such as posted without
        // running the steps that lead there.
        const int id = SavedVoucher();
        Db().Execute(QStringLiteral("UPDATE T0210100 SET ApproveTag = ?, CheckTag = ?, DueTag = ?, CashierID = ?, DocStatus = ? "
                                    "WHERE DocEntry = ?"),
                     {Variant(s.approved), Variant(s.checked), Variant(s.posted), s.signedOff ? Variant(kCashier) : Variant(),
                      Variant(s.approved ? QStringLiteral("AC") : QStringLiteral("CG")), Variant(id)});
        return id;
    }
    StoredState StoredOf(int id)
    {
        // The first arg() fills %1 with the column and the second fills %2 with the voucher's id,
        // so the order of the two calls matters.
        const QString sql = QStringLiteral("SELECT %1 FROM T0210100 WHERE DocEntry = %2");
        StoredState s;
        s.approved = Stored(sql.arg(QStringLiteral("ApproveTag")).arg(id)).ToBool();
        s.checked = Stored(sql.arg(QStringLiteral("CheckTag")).arg(id)).ToBool();
        s.posted = Stored(sql.arg(QStringLiteral("DueTag")).arg(id)).ToBool();
        // A NULL and a zero CashierID both read as unsigned. The test is for any cashier, not for
        // kCashier in particular.
        const Variant cashier = Stored(sql.arg(QStringLiteral("CashierID")).arg(id));
        s.signedOff = !cashier.IsEmpty() && cashier.ToInt() != 0;
        return s;
    }
    // The voucher opened in a mode, the operation run with OK answers; the
    // raised text (empty when none).
    QString Run(int id, const char* mode, Op op, Warnings& w)
    {
        TTestVoucherDM& dm = NewVoucher();
        // The mode is set before the voucher is opened, because the actions sent to the shell on
        // opening already depend on it.
        dm.VoucherMode = QLatin1String(mode);
        dm.OpenBill(id);
        // Drops whatever opening the voucher reported, so that the texts left in w belong to the
        // operation alone.
        w.texts.clear();
        try {
            if (op == Op::Enter)
                dm.Approve();
            else
                dm.UnApprove();
        } catch (const platform::Error& e) {
            // An empty return does not prove success: the RatifierLimit refusal, for one, only
            // shows a warning. Callers therefore also look at w.texts or the stored row.
            // Exceptions of other types pass through and fail the test.
            return e.Message();
        }
        return QString();
    }
    void RunCases(const std::vector<SignOffCase>& cases)
    {
        for (const SignOffCase& c : cases) {
            SCOPED_TRACE(c.name);
            // Declared before Run, which does not hand it to the module: the messages are
            // collected while this object exists.
            Warnings w;
            const int id = VoucherIn(c.before);
            EXPECT_EQ(Run(id, c.mode, c.op, w), QString::fromUtf8(c.error));
            const StoredState s = StoredOf(id);
            // StoredState has no comparison of its own, so its fields are compared as tuples. The
            // outer parentheses keep the macro from splitting its arguments at the commas inside
            // the braces.
            EXPECT_EQ((std::tuple{s.approved, s.checked, s.posted, s.signedOff}),
                      (std::tuple{c.after.approved, c.after.checked, c.after.posted, c.after.signedOff}));
            int questions = 0;
            for (const QString& text : w.texts)
                questions += text.startsWith(QLatin1String("question:")) ? 1 : 0;
            EXPECT_EQ(questions, c.questions) << w.texts.join(u'|').toStdString();
            // A table case may ask or raise, but a warning, such as the one shown when a sign-off
            // cannot be saved, fails it.
            EXPECT_FALSE(w.texts.join(u'|').contains(QLatin1String("warning:"))) << w.texts.join(u'|').toStdString();
        }
    }
    void SetLevel(int rightValue)
    {
        // The old right is removed before the new one is granted, so only one row for 2101
        // remains. The argument is the stored right value and not the level's number: the draft
        // level is set with 3.
        Db().Execute(QStringLiteral("DELETE FROM T0010021 WHERE ObjType = 2101"));
        env->GrantRight(2101, rightValue);
        Relogin();
    }
    // The last (enabled, visible) of a shell action.
    std::pair<bool, bool> Action(const QString& name) const
    {
        // Searches from the end because the log keeps growing as vouchers are opened; the newest
        // entry describes the current one. An entry reads "Action sbEnter 1 0" for enabled but
        // hidden.
        for (qsizetype i = env->frame.calls.size() - 1; i >= 0; --i) {
            const QStringList parts = env->frame.calls.at(i).split(u' ');
            if (parts.size() == 4 && parts[0] == QLatin1String("Action") && parts[1] == name)
                return {parts[2] == QLatin1String("1"), parts[3] == QLatin1String("1")};
        }
        // An action that was never reported counts as disabled and hidden.
        return {false, false};
    }
};

// The who-may-do-what table at level 1, per mode.
TEST_P(VoucherApproval, SignOffsAtFullLevel)
{
    const StoredState draft;
    const StoredState approved{true, false, false, false};
    const StoredState checked{true, true, false, false};
    const StoredState signedOff{true, false, false, true};
    const StoredState posted{true, false, true, false};
    RunCases({
        {"approve a draft", "Approve", Op::Enter, draft, "", approved, 1},
        {"approve an approved voucher: no period check, the question, then the refusal", "Approve", Op::Enter, approved,
         "不能审核此凭证！", approved, 1},
        {"approve a posted voucher", "Approve", Op::Enter, posted, "不能审核此凭证！", posted, 1},
        {"undo an approval: the signature goes too", "Approve", Op::Undo, signedOff, "", draft, 1},
        {"undo the approval of a checked voucher", "Approve", Op::Undo, checked, "不能反审核此凭证！", checked, 1},
        {"undo anything on a posted voucher: no question", "Approve", Op::Undo, posted, "凭证已经登帐，不能继续处理！", posted, 0},
        {"check an approved voucher", "Check", Op::Enter, approved, "", checked, 1},
        {"check a draft", "Check", Op::Enter, draft, "不能复核此凭证！", draft, 1},
        {"check a checked voucher", "Check", Op::Enter, checked, "不能复核此凭证！", checked, 1},
        {"undo a check", "Check", Op::Undo, checked, "", approved, 1},
        {"undo the check of an unchecked voucher", "Check", Op::Undo, approved, "不能反复核此凭证！", approved, 1},
        {"sign an approved voucher", "Cashier", Op::Enter, approved, "", signedOff, 1},
        {"sign a draft", "Cashier", Op::Enter, draft, "不能进行此凭证的出纳签字！", draft, 1},
        {"sign a signed voucher", "Cashier", Op::Enter, signedOff, "不能进行此凭证的出纳签字！", signedOff, 1},
        {"undo a signature", "Cashier", Op::Undo, signedOff, "", approved, 1},
        {"undo the signature of an unsigned voucher", "Cashier", Op::Undo, approved, "不能撤销此凭证的出纳签字！", approved, 1},
        {"entry mode approves a stored draft", "E", Op::Enter, draft, "", approved, 1},
    });
    // The sign-off fields name the user; the approved text follows AutoTag.
    const int id = VoucherIn(draft);
    // Marks the voucher as system-made, which selects the status text: approving adds the suffix
    // 正文 to 系统产生, and undoing the approval takes it away again.
    Db().Execute(QStringLiteral("UPDATE T0210100 SET AutoTag = 'Y' WHERE DocEntry = %1").arg(id));
    Warnings w;
    ASSERT_EQ(Run(id, "Approve", Op::Enter, w), QString());
    EXPECT_EQ(StoredText(QStringLiteral("SELECT RatifierID FROM T0210100 WHERE DocEntry = %1").arg(id)), QStringLiteral("t-1"));
    EXPECT_EQ(StoredText(QStringLiteral("SELECT StatusDesc FROM T0210100 WHERE DocEntry = %1").arg(id)), QStringLiteral("系统产生-正文"));
    ASSERT_EQ(Run(id, "Check", Op::Enter, w), QString());
    EXPECT_EQ(StoredText(QStringLiteral("SELECT CheckerID FROM T0210100 WHERE DocEntry = %1").arg(id)), QStringLiteral("t-1"));
    // The check has to be undone first, since the approval of a checked voucher cannot be undone.
    ASSERT_EQ(Run(id, "Check", Op::Undo, w), QString());
    ASSERT_EQ(Run(id, "Approve", Op::Undo, w), QString());
    EXPECT_EQ(StoredText(QStringLiteral("SELECT StatusDesc FROM T0210100 WHERE DocEntry = %1").arg(id)), QStringLiteral("系统产生"));
    EXPECT_EQ(StoredText(QStringLiteral("SELECT RatifierID FROM T0210100 WHERE DocEntry = %1").arg(id)), QStringLiteral("<null>"));
}

// The entry mode's 审核 approves the voucher on screen once it is stored
// unchanged; otherwise it says why, asks nothing and stores nothing.
TEST_P(VoucherApproval, EntryModeApprovesAStoredVoucherOrSaysWhyNot)
{
    Warnings w;
    TTestVoucherDM& fresh = NewVoucher();
    fresh.VoucherMode = QStringLiteral("E");
    PutTwoLines(fresh, 100, 100);
    w.texts.clear();
    fresh.Approve();
    // Comparing the whole list also proves that no question was asked before the message.
    EXPECT_EQ(w.texts, QStringList{QStringLiteral("information:凭证尚未保存，请先保存凭证再审核。")});

    const int id = VoucherIn({});
    TTestVoucherDM& dm = NewVoucher();
    dm.VoucherMode = QStringLiteral("E");
    dm.OpenBill(id);
    PutLine(dm, 1, {{"ItExplanation", Variant(QStringLiteral("改"))}});
    w.texts.clear();
    dm.Approve();
    EXPECT_EQ(w.texts, QStringList{QStringLiteral("information:凭证已经修改，请先保存凭证再审核。")});
    // The edit made above was never saved, so the stored voucher is still an unchanged draft and
    // can be reused below.
    EXPECT_FALSE(StoredOf(id).approved);

    SetLevel(3);
    // In entry mode the missing right is reported as information with no question. In Approve mode
    // at the same level the question comes first and the refusal is raised.
    EXPECT_EQ(Run(id, "E", Op::Enter, w), QString());
    EXPECT_EQ(w.texts, QStringList{QStringLiteral("information:没有凭证审核权限，不能审核此凭证。")});
    EXPECT_FALSE(StoredOf(id).approved);
}

// Level 2 (draft entry) signs and withdraws the signature, nothing else.
TEST_P(VoucherApproval, SignOffsAtDraftLevel)
{
    SetLevel(3);
    const StoredState draft;
    const StoredState approved{true, false, false, false};
    const StoredState signedOff{true, false, false, true};
    RunCases({
        {"approve", "Approve", Op::Enter, draft, "不能审核此凭证！", draft, 1},
        {"check", "Check", Op::Enter, approved, "不能复核此凭证！", approved, 1},
        {"sign", "Cashier", Op::Enter, approved, "", signedOff, 1},
        {"undo the signature", "Cashier", Op::Undo, signedOff, "", approved, 1},
        {"undo the approval", "Approve", Op::Undo, approved, "不能反审核此凭证！", approved, 1},
    });
}

// The refusals that come before the question: a frozen cashier, the maker
// approving under RatifierLimit, a closed period of an unapproved voucher.
TEST_P(VoucherApproval, RefusalsBeforeTheQuestion)
{
    // Takes effect without a new login: the next signature is already refused.
    Db().Execute(QStringLiteral("UPDATE T0211100 SET Frozen = 1"));
    Warnings w;
    const int id = VoucherIn({true, false, false, false});
    EXPECT_EQ(Run(id, "Cashier", Op::Enter, w), QStringLiteral("执行失败，无效出纳用户不能进行出纳签字！"));
    EXPECT_TRUE(w.texts.isEmpty());

    Db().Execute(QStringLiteral("UPDATE T0100000 SET RatifierLimit = 1"));
    Relogin();
    // The logged-in user makes this voucher himself, which is what RatifierLimit forbids him to
    // approve.
    const int own = VoucherIn({});
    EXPECT_EQ(Run(own, "Approve", Op::Enter, w), QString());
    EXPECT_EQ(w.texts, QStringList{QStringLiteral("warning:审核人与制单人不能为同一人。")});
    EXPECT_FALSE(StoredOf(own).approved);

    Db().Execute(QStringLiteral("UPDATE T0102000 SET Locked = 'Y' WHERE PeriodID = 3"));
    // The voucher is still a draft after the refused approval. A check of a draft would normally
    // ask and then raise 不能复核此凭证！; here the closed period is reported first and nothing is raised.
    EXPECT_EQ(Run(own, "Check", Op::Enter, w), QString());
    EXPECT_EQ(w.texts, QStringList{QStringLiteral("error:凭证记账日期所在会计期间被冻结，不可以添加记账凭证。")});
}

// Under ModifyLimit another user's voucher cannot be changed, but a second
// user approves and checks it: a sign-off writes only sign-off fields.
TEST_P(VoucherApproval, ModifyLimitWithRatifierLimitLetsASecondUserApprove)
{
    const int id = VoucherIn({});
    // Gives the voucher a different maker, so the logged-in user becomes the second user whom both
    // limits are about.
    Db().Execute(QStringLiteral("UPDATE T0210100 SET MakerID = 'other', Maker = '别人' WHERE DocEntry = %1").arg(id));
    Db().Execute(QStringLiteral("UPDATE T0010010 SET ModifyLimit = 1"));
    Db().Execute(QStringLiteral("UPDATE T0100000 SET RatifierLimit = 1"));
    Relogin();
    Warnings w;
    EXPECT_EQ(Run(id, "Approve", Op::Enter, w), QString());
    EXPECT_EQ(w.texts, QStringList{QStringLiteral("question:是否审核此凭证？")});
    EXPECT_TRUE(StoredOf(id).approved);
    // The user who approved may check as well; the two sign-offs need not come from different
    // people.
    EXPECT_EQ(Run(id, "Check", Op::Enter, w), QString());
    EXPECT_TRUE(StoredOf(id).checked);

    // Changing its lines is still refused.
    TTestVoucherDM& dm = NewVoucher();
    dm.OpenBill(id);
    PutLine(dm, 1, {{"ItExplanation", Variant(QStringLiteral("改"))}});
    EXPECT_FALSE(dm.CanSave());
}

// A sign-off save that fails (another session posted the voucher
// meanwhile): the approval keeps its fields as unsaved changes, the undo
// shows the stored voucher again; both warn with the server's text.
TEST_P(VoucherApproval, FailedSignOffSaves)
{
    const int draft = VoucherIn({});
    const int approved = VoucherIn({true, false, false, false});
    // Must run after OpenBill, so that the module still holds the unposted row. Posted beforehand,
    // the voucher would be refused by its state and the save would never be tried.
    const auto postElsewhere = [&](int id) {
        Db().Execute(QStringLiteral("UPDATE T0210100 SET DueTag = 1 WHERE DocEntry = %1").arg(id));
    };
    Warnings w;
    TTestVoucherDM& dm = NewVoucher();
    dm.VoucherMode = QStringLiteral("Approve");
    dm.OpenBill(draft);
    postElsewhere(draft);
    dm.Approve();
    ASSERT_EQ(w.texts.size(), 2) << w.texts.join(u'|').toStdString();
    EXPECT_EQ(w.texts[0], QStringLiteral("question:是否审核此凭证？"));
    EXPECT_EQ(w.texts[1], QStringLiteral("warning:") + dm.MessageText());
    EXPECT_FALSE(dm.MessageText().isEmpty());
    // The module and the server now differ: the approval stands on screen, while the stored row is
    // unapproved.
    EXPECT_TRUE(dm.cdsEntry.FieldByName(QStringLiteral("ApproveTag")).AsBoolean()) << "kept as an unsaved change";
    EXPECT_FALSE(StoredOf(draft).approved);

    // Cleared before the next voucher is opened, so the count of two below also shows that leaving
    // the unsaved approval behind brings up no message.
    w.texts.clear();
    dm.OpenBill(approved);
    postElsewhere(approved);
    dm.UnApprove();
    ASSERT_EQ(w.texts.size(), 2) << w.texts.join(u'|').toStdString();
    EXPECT_EQ(w.texts[0], QStringLiteral("question:是否撤销此凭证的审核？"));
    EXPECT_TRUE(w.texts[1].startsWith(QLatin1String("warning:")));
    // Here a true value means the undo was dropped: the field was reloaded and agrees with the
    // stored row again.
    EXPECT_TRUE(dm.cdsEntry.FieldByName(QStringLiteral("ApproveTag")).AsBoolean()) << "the stored voucher shown again";
    EXPECT_EQ(Text(dm.cdsEntry, "DocStatus"), QStringLiteral("AC"));
    EXPECT_TRUE(StoredOf(approved).approved);
}

// Option 11: the cashier signs drafts only, and the buttons follow.
TEST_P(VoucherApproval, OptionElevenSignsBeforeApproval)
{
    SetFinanceOptions({11});
    const StoredState draft;
    const StoredState approved{true, false, false, false};
    // Signed without being approved, a state the cashier reaches only with this option on.
    const StoredState signedDraft{false, false, false, true};
    RunCases({
        {"sign a draft", "Cashier", Op::Enter, draft, "", signedDraft, 1},
        {"sign an approved voucher", "Cashier", Op::Enter, approved, "不能进行此凭证的出纳签字！", approved, 1},
        {"undo the signature of a draft", "Cashier", Op::Undo, signedDraft, "", draft, 1},
    });
    Warnings w;
    const int unapproved = VoucherIn(draft);
    const int approvedID = VoucherIn(approved);
    TTestVoucherDM& dm = NewVoucher();
    dm.VoucherMode = QStringLiteral("Cashier");
    dm.OpenBill(unapproved);
    EXPECT_EQ(Action(QStringLiteral("sbEnter")), std::pair(true, true));
    // The button stays visible but is disabled, the reverse of the default, where the approved
    // voucher enables it and the draft does not.
    dm.OpenBill(approvedID);
    EXPECT_EQ(Action(QStringLiteral("sbEnter")), std::pair(false, true));
}

// sbEnter and sbUnEnter (enabled, visible) per mode and state; the editing
// actions and the state code of the signing modes.
TEST_P(VoucherApproval, ActionsPerMode)
{
    const StoredState draft;
    const StoredState approved{true, false, false, false};
    const StoredState checked{true, true, false, false};
    const StoredState signedOff{true, false, false, true};
    const StoredState posted{true, false, true, false};
    using P = std::pair<bool, bool>;
    struct Row {
        const char* mode;
        StoredState state;
        P enter;
        P undo;
    };
    // In each row exactly one of the two buttons is visible, and it may be disabled. For a checked
    // voucher in Approve mode the undo is shown but disabled, because the check must go first.
    const Row rows[] = {
        {"Approve", draft, {true, true}, {false, false}},    {"Approve", approved, {false, false}, {true, true}},
        {"Approve", checked, {false, false}, {false, true}}, {"Approve", posted, {false, false}, {false, true}},
        {"Check", draft, {false, true}, {false, false}},     {"Check", approved, {true, true}, {false, false}},
        {"Check", checked, {false, false}, {true, true}},    {"Cashier", draft, {false, true}, {false, false}},
        {"Cashier", approved, {true, true}, {false, false}}, {"Cashier", signedOff, {false, false}, {true, true}},
        {"E", draft, {true, true}, {false, false}},          {"E", approved, {false, false}, {false, true}},
        {"E", posted, {false, false}, {false, true}},
        {"B", approved, {false, false}, {false, true}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.mode) + " A" + std::to_string(r.state.approved) + " C" + std::to_string(r.state.checked) +
                     " D" + std::to_string(r.state.posted) + " K" + std::to_string(r.state.signedOff));
        const int id = VoucherIn(r.state);
        TTestVoucherDM& dm = NewVoucher();
        dm.VoucherMode = QLatin1String(r.mode);
        dm.OpenBill(id);
        EXPECT_EQ(Action(QStringLiteral("sbEnter")), r.enter);
        EXPECT_EQ(Action(QStringLiteral("sbUnEnter")), r.undo);
        // Wrapping both sides compares the characters; comparing the raw pointers would not.
        const bool entry = QLatin1String(r.mode) == QLatin1String("E");
        // Saving is blocked only by posting, while adding and deleting end with approval. An
        // approved, unposted voucher in entry mode thus has sbSave enabled and DataRowAppend
        // disabled.
        EXPECT_EQ(Action(QStringLiteral("sbSave")).first, entry && !r.state.posted);
        EXPECT_EQ(Action(QStringLiteral("DataRowAppend")).first, entry && !r.state.approved);
        EXPECT_EQ(Action(QStringLiteral("DataDelete")).first, entry && !r.state.approved);
        if (!entry) {
            EXPECT_EQ(dm.StateCode(), 5);
        }
    }
    // Option 19: a system-made draft is read-only in entry mode.
    SetFinanceOptions({19});
    const int id = VoucherIn(draft);
    Db().Execute(QStringLiteral("UPDATE T0210100 SET AutoTag = 'Y' WHERE DocEntry = %1").arg(id));
    TTestVoucherDM& dm = NewVoucher();
    // The options are loaded before opening, as nothing later in this test works out the state
    // again. The same draft without option 19 would have DataDelete enabled.
    dm.LoadFinanceOptions();
    dm.OpenBill(id);
    EXPECT_EQ(dm.StateCode(), 3);
    EXPECT_FALSE(Action(QStringLiteral("DataDelete")).first);
}

INSTANTIATE_TEST_SUITE_P(Backends, VoucherApproval, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             // The backend's name becomes the suffix of each test name, so it must
                             // be unique and hold only characters GoogleTest accepts there.
                             return tallytest::BackendText(backendInfo.param);
                         });
