// The cheque actions against an in-process server on SQLite and
// PostgreSQL: a book bought and its range row, the take-out "2-5,16,18"
// with its rows and counters, the last number emptying the book, a deleted
// cheque giving its number back, the state table of cheque use (payee,
// approval by another user, void and restore, check back), a book deleted
// or refused, the template stored alone, two readers of one book taking at
// once (one succeeds, no number twice), crafted deltas refused by the
// server's cheque rule at level 2 and for a restore to "AC", batches on the
// cheque tables outside the plug-in's two forms refused, and the list
// form's tree conditions, subtotals and totals, the single deletion with
// summary rows shown and the print request of three cheques.

#include "modules/draftbook/DraftBookActions.h"
#include "modules/draftbook/DraftBookBForm.h"
#include "modules/draftbook/DraftBookDialogs.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/DateifFrame.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "framework/tests/LoginAgain.h"
#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/TreePopupEdit.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QRadioButton>

using platform::ClientDataSet;
using platform::Variant;
using tallytest::PluginFixture;

namespace {

// Fixture for the tests below, each run once per database backend. The helpers buy a book, take
// cheques out and save a cheque through the same draftbook functions the dialogs are tested with,
// while Stored, Count, Unused, State and Counters read the tables on the server directly. A test
// can therefore compare what an action reported with what was really stored.
class DraftBook : public frameworktest::FrameworkSetTest {
protected:
    void SetUp() override
    {
        if (!StartPlugin())
            return;
        Exec("INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, FormatStr, CurrName, LastPrcnt, AdjustTag, "
             "Active) VALUES ('USD', 'N', 2, 6.83, ',0.00', '美元', 6.83, 0, 1)");
        // Account 3 is kept in RMB and account 4 in USD. The tests pass these pairs to Buy, and
        // the bank accounts inserted next use the same pairs, which is where the bank names
        // expected later come from.
        Exec("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, PLevelCode, IsNode, "
             "IsBank, IsCash, DC, CurrCode) VALUES "
             "(3, '100201', '工行', '银行存款-工行', 1, 2, '1.02.01.', '1.02.', 1, 1, 0, 'D', 'RMB'), "
             "(4, '100202', '中行', '银行存款-中行', 1, 2, '1.02.02.', '1.02.', 1, 1, 0, 'D', 'USD')");
        Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, BankName, BankAccountCode) VALUES "
             "(1, 3, 'RMB', '工商银行', '6222001'), (2, 4, 'USD', '中国银行', '7788120')");
        // A second user in the same group, with the id "t-2". Approval needs one, because the user
        // who made a cheque may not approve it.
        env->server.AddUser(QStringLiteral("demo"), QStringLiteral("t-2"), QStringLiteral("审核员"), Variant("pw2"), 0,
                            PluginFixture::UserGroup);
        env->GrantRight(2156);
        Login(PluginFixture::User, PluginFixture::Password);
    }
    void Login(const QString& user, const QString& password)
    {
        // ASSERT_EQ leaves only this function when it fails; the calling test carries on with
        // whatever session it then has.
        ASSERT_EQ(frameworktest::LoginAgain(*env, in, {}, user, password), 0);
    }
    void Exec(const QString& sql) { env->server.Set(QStringLiteral("demo")).Execute(sql); }
    // The SQL literals hold Chinese text, so they are decoded as UTF-8 before they are run.
    void Exec(const char* sql) { Exec(QString::fromUtf8(sql)); }
    Variant Stored(const QString& sql) { return env->server.Set(QStringLiteral("demo")).Value(sql); }
    int Count(const QString& where)
    {
        return Stored(QStringLiteral("SELECT COUNT(*) FROM T0211800 WHERE ") + where).ToInt();
    }
    QString Unused(int book)
    {
        // A book with no numbers left may hold NULL here; it is turned into an empty string so
        // that tests can compare plain text.
        const Variant v = Stored(QStringLiteral("SELECT NFormatNum FROM T0211810 WHERE CheckGroupID = %1").arg(book));
        return v.IsNull() ? QString() : v.ToString();
    }
    // A bought book, saved as the purchase dialog saves it.
    int Buy(int acct, const char* curr, const char* type, const char* pattern, int first, int last)
    {
        ClientDataSet book(QStringLiteral("cdsCheckGroup"));
        // The condition on -1 is meant to match no book, so the data set opens with its columns
        // but without rows, ready for Append.
        draftbook::OpenOn(book, QStringLiteral("QX_FINDocCheckGroup"), QStringLiteral("WHERE CheckGroupID = -1"));
        book.Append();
        book.FieldByName(QStringLiteral("AcctID")).SetAsInteger(acct);
        book.FieldByName(QStringLiteral("CurrCode")).SetAsString(QLatin1String(curr));
        book.FieldByName(QStringLiteral("CheckType")).SetAsString(QLatin1String(type));
        book.FieldByName(QStringLiteral("FormatNum")).SetAsString(QString::fromUtf8(pattern));
        book.FieldByName(QStringLiteral("BeginNum")).SetAsInteger(first);
        book.FieldByName(QStringLiteral("EndNum")).SetAsInteger(last);
        book.FieldByName(QStringLiteral("BuyDate")).SetValue(Variant(QXDllExport::GetSysDate()));
        book.Post();
        // CheckBook runs on the posted row before it is saved, in that order; a result that tests
        // false means that nothing stands against the purchase.
        EXPECT_FALSE(draftbook::CheckBook(book, true));
        draftbook::SaveBook(book);
        // The id was not set by this helper, so it can be read from the row only after the save.
        return book.FieldByName(QStringLiteral("CheckGroupID")).AsInteger();
    }
    void OpenBook(ClientDataSet& books, int id)
    {
        draftbook::OpenOn(books, QStringLiteral("QX_FINDocCheckGroup"), QStringLiteral("WHERE CheckGroupID = %1").arg(id));
    }
    // Reads the book anew on each call, so the take-out starts from the numbers stored at that
    // moment. A refusal is not caught here: the platform::Error reaches the test.
    // TwoReadersOfOneBook does without this helper because it needs a copy that has gone stale.
    draftbook::TakeResult TakeOut(int book, const char* typed, const char* dept = "财务部")
    {
        ClientDataSet books(QStringLiteral("cdsData"));
        OpenBook(books, book);
        draftbook::TakeEntry e;
        e.docDate = Variant(QXDllExport::GetSysDate());
        e.advanceDate = Variant(QXDllExport::GetSysDate());
        e.limitMoney = Variant(QStringLiteral("1000.50"));
        e.deptName = QString::fromUtf8(dept);
        e.userName = QStringLiteral("李四");
        e.offsettingName = QStringLiteral("对方公司");
        return draftbook::TakeCheques(books, e, QString::fromUtf8(typed));
    }
    void OpenCheque(ClientDataSet& cheque, int book, int number)
    {
        // Rows with DocStatus '00' stand for ranges of unused numbers and lie in the same table as
        // the cheques. Leaving them out makes sure that a range starting at the wanted number is
        // not opened as a cheque.
        draftbook::OpenOn(cheque, QStringLiteral("QX_FINDocCheck"),
                          QStringLiteral("WHERE CheckGroupID = %1 AND BNum = %2 AND DocStatus <> '00'").arg(book).arg(number));
        ASSERT_EQ(cheque.RecordCount(), 1);
    }
    // Runs one action on one cheque and returns the error message, or an empty string on success.
    // As the tests below use them, 'S' saves, 'A' approves, 'D' voids a cheque or restores a
    // voided one, and 'C' checks it back.
    QString Save(int book, int number, QChar action, const std::function<void(ClientDataSet&)>& edit = {})
    {
        ClientDataSet cheque(QStringLiteral("cdsCheck"));
        OpenCheque(cheque, book, number);
        // Without an edit function the row stays unchanged, and the action alone decides what is
        // saved.
        if (edit) {
            cheque.Edit();
            edit(cheque);
            cheque.Post();
        }
        try {
            draftbook::SaveCheckUse(cheque, action);
        } catch (const platform::Error& e) {
            return e.Message();
        }
        return {};
    }
    QString State(int book, int number)
    {
        // Joins both states into one text, so "CG/A" is a cheque taken out and not yet written,
        // and "CG/C" one that has been written out.
        return Stored(QStringLiteral("SELECT DocStatus + '/' + CheckStatus FROM T0211800 WHERE CheckGroupID = %1 AND "
                                     "BNum = %2 AND DocStatus <> '00'")
                          .arg(book)
                          .arg(number))
            .ToString();
    }
    // Returns taken, written out and void counts as one text. The three exclude each other: after
    // four cheques are taken and one of them is written out the result is "3,1,0", not "4,1,0".
    // The casts are needed because + on the bare columns would add the numbers.
    QString Counters(int book)
    {
        return Stored(QStringLiteral("SELECT CAST(UseCount AS nvarchar(10)) + ',' + CAST(WipeOutCount AS nvarchar(10)) "
                                     "+ ',' + CAST(BlankOutCount AS nvarchar(10)) FROM T0211810 WHERE CheckGroupID = %1")
                          .arg(book))
            .ToString();
    }
};

TEST_P(DraftBook, BuyTakeOutAndGiveBack)
{
    const int book = Buy(3, "RMB", "1", "00B678**88", 26, 50);
    EXPECT_EQ(Unused(book), QStringLiteral("26-50"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocNum FROM T0211800 WHERE CheckGroupID = %1").arg(book)).ToString(),
              QStringLiteral("00B6782688 - 00B6785088"));

    const int small = Buy(3, "RMB", "2", "**", 1, 20);
    const draftbook::TakeResult r = TakeOut(small, "2-5,16,18");
    EXPECT_EQ(r.count, 6);
    EXPECT_EQ(Unused(small), QStringLiteral("1,6-15,17,19-20"));
    // Num holds the first unused number of the book, here 1, since the take-out began at 2.
    EXPECT_EQ(Stored(QStringLiteral("SELECT Num FROM T0211810 WHERE CheckGroupID = %1").arg(small)).ToInt(), 1);
    EXPECT_EQ(Counters(small), QStringLiteral("6,0,0"));
    EXPECT_EQ(Count(QStringLiteral("DocStatus = 'CG' AND CheckStatus = 'A' AND OffsettingName = '对方公司' AND "
                                   "CheckGroupID = %1").arg(small)), 6);
    // One '00' row for each range left over: 1, 6-15, 17 and 19-20.
    EXPECT_EQ(Count(QStringLiteral("DocStatus = '00' AND CheckGroupID = %1").arg(small)), 4);
    EXPECT_EQ(Stored(QStringLiteral("SELECT BNum FROM T0211800 WHERE CheckID = %1").arg(r.firstCheckID)).ToInt(), 2);
    ClientDataSet counts(QStringLiteral("cdsCounts"));
    OpenBook(counts, small);
    // The counts come with the book's row as it is opened: 20 numbers in all, 6 used, and 20 - 6 =
    // 14 left.
    EXPECT_EQ(counts.FieldByName(QStringLiteral("NumCount")).AsInteger(), 20);
    EXPECT_EQ(counts.FieldByName(QStringLiteral("UCount")).AsInteger(), 6);
    EXPECT_EQ(counts.FieldByName(QStringLiteral("NCount")).AsInteger(), 14);
    EXPECT_EQ(counts.FieldByName(QStringLiteral("BankName")).AsString(), QStringLiteral("工商银行"));

    // The one-cheque book: taking its number empties it; deleting the
    // cheque gives the number back as the single unused number.
    const int one = Buy(4, "USD", "3", "X****", 7, 7);
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocNum FROM T0211800 WHERE CheckGroupID = %1").arg(one)).ToString(),
              QStringLiteral("X0007"));
    // A new book writes its range with both ends even for a single number. Once the number has
    // been taken and given back, the list is written anew and the same range reads "7".
    EXPECT_EQ(Unused(one), QStringLiteral("7-7"));
    TakeOut(one, "7");
    EXPECT_TRUE(Unused(one).isEmpty());
    // With no unused number left there is no first one either, so Num becomes NULL and not 0.
    EXPECT_TRUE(Stored(QStringLiteral("SELECT Num FROM T0211810 WHERE CheckGroupID = %1").arg(one)).IsNull());
    EXPECT_EQ(Count(QStringLiteral("DocStatus = '00' AND CheckGroupID = %1").arg(one)), 0);
    ClientDataSet cheque(QStringLiteral("cdsCheck"));
    OpenCheque(cheque, one, 7);
    draftbook::DeleteCheque(cheque);
    EXPECT_EQ(Unused(one), QStringLiteral("7"));
    EXPECT_EQ(Counters(one), QStringLiteral("0,0,0"));
    // The one row left is the new '00' range for number 7; the cheque's own row is gone.
    EXPECT_EQ(Count(QStringLiteral("CheckGroupID = %1").arg(one)), 1);
}

TEST_P(DraftBook, UseStates)
{
    const int book = Buy(3, "RMB", "1", "**", 1, 10);
    TakeOut(book, "1-4");
    // A payee, issue date and amount make the cheque written out.
    EXPECT_EQ(Save(book, 1, u'S', [](ClientDataSet& c) {
                  c.FieldByName(QStringLiteral("Payee")).SetAsString(QStringLiteral("某公司"));
              }),
              QStringLiteral("必须输入签发日期。"));
    EXPECT_EQ(Save(book, 1, u'S', [](ClientDataSet& c) {
                  c.FieldByName(QStringLiteral("Payee")).SetAsString(QStringLiteral("某公司"));
                  c.FieldByName(QStringLiteral("AffixToDate")).SetValue(Variant(QXDllExport::GetSysDate()));
                  c.FieldByName(QStringLiteral("CheckMoney")).SetValue(Variant(QStringLiteral("123.45")));
              }),
              QString());
    EXPECT_EQ(State(book, 1), QStringLiteral("CG/C"));
    // Writing cheque 1 out moves it from the first count to the second, so 4 taken become 3 and 1.
    EXPECT_EQ(Counters(book), QStringLiteral("3,1,0"));
    // The maker cannot approve; another user with full right can.
    EXPECT_EQ(Save(book, 1, u'A'), QStringLiteral("制单人与审核人不能是同一人。"));
    // Void and restore: a written cheque comes back as taken out.
    EXPECT_EQ(Save(book, 2, u'D'), QString());
    EXPECT_EQ(State(book, 2), QStringLiteral("CA/D"));
    EXPECT_EQ(Counters(book), QStringLiteral("2,1,1"));
    // The same action letter works both ways: on a voided cheque 'D' restores it and the void
    // count falls back to 0.
    EXPECT_EQ(Save(book, 2, u'D'), QString());
    EXPECT_EQ(State(book, 2), QStringLiteral("CG/A"));
    EXPECT_EQ(Counters(book), QStringLiteral("3,1,0"));
    // Cheque 1 was made by the first user, so the approval that was refused above can succeed only
    // after this change of login.
    Login(QStringLiteral("审核员"), QStringLiteral("pw2"));
    EXPECT_EQ(Save(book, 1, u'A'), QString());
    EXPECT_EQ(State(book, 1), QStringLiteral("AC/C"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT RatifierID FROM T0211800 WHERE CheckGroupID = %1 AND BNum = 1").arg(book))
                  .ToString(),
              QStringLiteral("t-2"));
    // An approved cheque is neither deleted nor voided; check back closes it.
    ClientDataSet approved(QStringLiteral("cdsCheck"));
    OpenCheque(approved, book, 1);
    EXPECT_THROW(draftbook::DeleteCheque(approved), platform::Error);
    // Only the opening of the message is compared, as the reason for the refusal follows it.
    EXPECT_TRUE(Save(book, 1, u'D').startsWith(QStringLiteral("保存支票使用信息失败！")));
    EXPECT_EQ(Save(book, 1, u'C'), QString());
    EXPECT_EQ(State(book, 1), QStringLiteral("CL/C"));
    // A book with cheques is not deleted; an unused one goes with its ranges.
    ClientDataSet books(QStringLiteral("cdsData"));
    OpenBook(books, book);
    EXPECT_THROW(draftbook::DeleteBook(books), platform::Error);
    // No cheque is taken from this book, so it has just its '00' row, and the deletion must remove
    // that row and the book itself.
    const int unused = Buy(3, "RMB", "2", "**", 1, 5);
    OpenBook(books, unused);
    draftbook::DeleteBook(books);
    EXPECT_EQ(Count(QStringLiteral("CheckGroupID = %1").arg(unused)), 0);
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0211810 WHERE CheckGroupID = %1").arg(unused)).ToInt(), 0);
    // The template alone, quotes kept as data.
    draftbook::StoreTemplate(book, QStringLiteral("{T'1}"));
    // The quote must come back unchanged, which shows that it did not end the text literal in the
    // statement that stored it.
    EXPECT_EQ(Stored(QStringLiteral("SELECT PrintTemplateID FROM T0211810 WHERE CheckGroupID = %1").arg(book)).ToString(),
              QStringLiteral("{T'1}"));
    draftbook::StoreTemplate(book, QString());
    // An empty template id is stored as NULL, so "no template" has one form in the table.
    EXPECT_TRUE(Stored(QStringLiteral("SELECT PrintTemplateID FROM T0211810 WHERE CheckGroupID = %1").arg(book)).IsNull());
}

TEST_P(DraftBook, TwoReadersOfOneBook)
{
    const int book = Buy(3, "RMB", "1", "**", 1, 20);
    ClientDataSet first(QStringLiteral("cdsFirst")), second(QStringLiteral("cdsSecond"));
    // Both copies must be opened before the first take-out. The second then still lists 1-20 as
    // unused, although 1-3 will be gone from the stored book.
    OpenBook(first, book);
    OpenBook(second, book);
    draftbook::TakeEntry e;
    e.docDate = e.advanceDate = Variant(QXDllExport::GetSysDate());
    e.deptName = QStringLiteral("财务部");
    e.userName = QStringLiteral("李四");
    EXPECT_EQ(draftbook::TakeCheques(first, e, QStringLiteral("1-3")).count, 3);
    try {
        // In the stale copy number 1 is still unused, so the check on numbers lets it pass and the
        // refusal comes from saving the book. The message shows this: it speaks of another user's
        // change and not of a number already taken.
        draftbook::TakeCheques(second, e, QStringLiteral("1"));
        // Without this line a second take-out that succeeded would pass unnoticed, because the
        // only check on the message sits in the catch block.
        ADD_FAILURE() << "the second take-out went through";
    } catch (const platform::Error& failure) {
        EXPECT_EQ(failure.Message(), QStringLiteral("其他用户已修改凭证。"));
    }
    // The refused take-out must leave nothing behind: one row for number 1, and the list and
    // counters as the first reader stored them.
    EXPECT_EQ(Count(QStringLiteral("CheckGroupID = %1 AND BNum = 1").arg(book)), 1);
    EXPECT_EQ(Unused(book), QStringLiteral("4-20"));
    EXPECT_EQ(Counters(book), QStringLiteral("3,0,0"));
}

TEST_P(DraftBook, ServerRefusesCraftedStates)
{
    const int book = Buy(3, "RMB", "1", "**", 1, 10);
    TakeOut(book, "1-2");
    EXPECT_EQ(Save(book, 2, u'D'), QString());
    // Posts the edit and applies it directly, without going through SaveCheckUse. The checks made
    // there are skipped, so a refusal has to come from the server. It returns the server's
    // message, or an empty string if the change was accepted.
    const auto craft = [&](int number, const std::function<void(ClientDataSet&)>& edit) {
        ClientDataSet cheque(QStringLiteral("cdsCheck"));
        OpenCheque(cheque, book, number);
        cheque.Edit();
        edit(cheque);
        cheque.Post();
        try {
            QXDllExport::ApplyUpdatesChecked(cheque);
        } catch (const platform::Error& e) {
            return e.Message();
        }
        return QString();
    };
    // A restore must go back to "CG"/"A".
    EXPECT_TRUE(craft(2, [](ClientDataSet& c) {
                    c.FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("AC"));
                    c.FieldByName(QStringLiteral("CheckStatus")).SetAsString(QStringLiteral("A"));
                }).contains(QStringLiteral("恢复作废的支票只能回到已领用状态")));
    // The maker approving through a crafted delta.
    EXPECT_TRUE(craft(1, [](ClientDataSet& c) {
                    c.FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("AC"));
                    c.FieldByName(QStringLiteral("RatifierID")).SetAsString(PluginFixture::User);
                }).contains(QStringLiteral("审核人只能是当前登录的用户")));
    // Level 2 (draft right) approves nothing.
    Exec("UPDATE T0010021 SET RightValue = 3 WHERE ObjType = 2156 AND UserGroup = 1");
    // A RightValue of 3 gives level 2. The change is followed by a new login before the lower
    // right is tested. This is the second user, so the rule that a maker may not approve cannot be
    // the cause of the next refusal.
    Login(QStringLiteral("审核员"), QStringLiteral("pw2"));
    EXPECT_TRUE(craft(1, [](ClientDataSet& c) {
                    c.FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("AC"));
                    c.FieldByName(QStringLiteral("RatifierID")).SetAsString(QStringLiteral("t-2"));
                }).contains(QStringLiteral("只有拥有全部权限的用户可以审核支票")));
    // Both refused changes to cheque 1 left its stored state as it was after the take-out.
    EXPECT_EQ(State(book, 1), QStringLiteral("CG/A"));
    // A draft save is allowed at level 2.
    EXPECT_EQ(Save(book, 1, u'S', [](ClientDataSet& c) {
                  c.FieldByName(QStringLiteral("Remark")).SetAsString(QStringLiteral("备注"));
              }),
              QString());
}

// Batches on the cheque tables run only in the plug-in's own forms (the
// unused ranges of one book deleted, one book's template set); any other
// write of them, at level 2 or 1, is refused whole and changes nothing.
TEST_P(DraftBook, BatchesWriteChequeTablesOnlyInThePluginsForms)
{
    const int book = Buy(3, "RMB", "1", "**", 1, 10);
    TakeOut(book, "1-2");
    // Puts all that a batch could change into one text: row counts, unused list, counters and
    // template. With 1-2 taken from a book of ten, and no other book, it reads
    // "3,1,2|3-10|2,0,0|": three rows, of which one is a range and two are cheques.
    const auto snapshot = [&] {
        QStringList parts;
        for (const char* where : {"1 = 1", "DocStatus = '00'", "DocStatus = 'CG' AND CheckStatus = 'A'"})
            parts << QString::number(Count(QString::fromUtf8(where)));
        const Variant tpl = Stored(QStringLiteral("SELECT PrintTemplateID FROM T0211810 WHERE CheckGroupID = %1").arg(book));
        return parts.join(u',') + u'|' + Unused(book) + u'|' + Counters(book) + u'|' + (tpl.IsNull() ? QString() : tpl.ToString());
    };
    const QString before = snapshot();
    // Each %1 is replaced by the book's id. Some entries would change little or nothing, such as
    // setting '00' to '00', or the subquery that works out to this very book. They are refused all
    // the same, so what counts is the form of a statement and not its effect.
    const char* const crafted[] = {
        "UPDATE T0211800 SET DocStatus = 'AC', RatifierID = 't-2' WHERE CheckGroupID = %1",
        "UPDATE T0211800 SET DocStatus = '00' WHERE DocStatus = '00' AND CheckGroupID = %1",
        "INSERT INTO T0211800 (CheckID, CheckGroupID, DocNum, BNum, ENum, DocStatus, CheckStatus, Printed) "
        "VALUES (9999, %1, '99', 99, 99, 'AC', 'A', 0)",
        "DELETE FROM T0211800 WHERE CheckGroupID = %1",
        "DELETE FROM T0211800 WHERE DocStatus = '00' AND CheckGroupID = %1 OR 1 = 1",
        "DELETE FROM T0211800 WHERE DocStatus = '00' AND CheckGroupID = (SELECT MAX(CheckGroupID) FROM T0211810) + %1 - %1",
        "-- writes: T0211800\nDELETE FROM T0211800 WHERE DocStatus = 'CG' AND CheckGroupID = %1",
        // A form first, then a crafted statement: nothing of the batch runs.
        "DELETE FROM T0211800 WHERE DocStatus = '00' AND CheckGroupID = %1\n"
        "UPDATE T0211800 SET DocStatus = 'CA', CheckStatus = 'D' WHERE CheckGroupID = %1",
        "UPDATE T0211810 SET UseCount = 0 WHERE CheckGroupID = %1",
        "UPDATE T0211810 SET PrintTemplateID = 'X', NFormatNum = '1-10' WHERE CheckGroupID = %1",
        "DELETE FROM T0211810 WHERE CheckGroupID = %1",
    };
    // Puts the rights line in front of the batch, so a refusal is not due to that line being
    // absent. An empty result means the batch ran.
    const auto run = [&](const QString& batch) {
        try {
            QXDllExport::ExecuteBatch(QStringLiteral("-- rights: 2156\n") + batch);
        } catch (const platform::Error& e) {
            return e.Message();
        }
        return QString();
    };
    // The snapshot is compared after every statement and not once at the end, so a batch that ran
    // in part is reported with its own text.
    const auto refusesAll = [&] {
        for (const char* c : crafted) {
            const QString batch = QString::fromUtf8(c).arg(book);
            EXPECT_TRUE(run(batch).contains(QStringLiteral("批处理不能这样修改数据表"))) << batch.toStdString();
            EXPECT_EQ(snapshot(), before) << batch.toStdString();
        }
    };
    refusesAll();   // level 1
    Exec("UPDATE T0010021 SET RightValue = 3 WHERE ObjType = 2156 AND UserGroup = 1");
    Login(QStringLiteral("审核员"), QStringLiteral("pw2"));
    refusesAll();   // level 2
    // The plug-in's forms still run at level 2.
    EXPECT_EQ(run(QStringLiteral("UPDATE T0211810 SET PrintTemplateID = N'T1' WHERE CheckGroupID = %1").arg(book)), QString());
    // The range row of 3-10 goes, and the two cheques taken before must still be there.
    EXPECT_EQ(run(QStringLiteral("DELETE FROM T0211800 WHERE DocStatus = '00' AND CheckGroupID = %1").arg(book)), QString());
    EXPECT_EQ(Count(QStringLiteral("CheckGroupID = %1 AND DocStatus = '00'").arg(book)), 0);
    EXPECT_EQ(Count(QStringLiteral("CheckGroupID = %1").arg(book)), 2) << "the taken cheques stay";
}

TEST_P(DraftBook, ListTreeSummariesDeleteAndPrint)
{
    // Two types under account 3 and one under account 4. This gives six tree nodes for the first
    // account (account, currency, two types, two books) and four for the second, besides the first
    // node.
    const int cash = Buy(3, "RMB", "1", "C**", 1, 5);
    const int transfer = Buy(3, "RMB", "2", "T**", 1, 5);
    const int dollars = Buy(4, "USD", "1", "D**", 1, 3);
    TakeOut(cash, "1-2");
    TakeOut(transfer, "3");
    TakeOut(dollars, "1");
    // Range rows keep no amount, so only the four taken cheques count in the sums: 10.25 twice for
    // C, once for T and once for D.
    Exec("UPDATE T0211800 SET CheckMoney = 10.25 WHERE DocStatus = 'CG'");
    tallytest::RecordedMessages messages;
    auto form = std::make_unique<TDraftBookBForm>();
    bool canShow = true;
    form->PrepareModule(canShow);
    // The tree: the first node, then account, currency, type and book nodes.
    ASSERT_EQ(form->cdsBankAccount->RecordCount(), 1 + 6 + 4);
    EXPECT_TRUE(form->NodeCondition(0).isEmpty());
    QStringList conditions;
    for (int node = 1; node < 5; ++node)
        conditions << form->NodeCondition(node);
    EXPECT_EQ(conditions, (QStringList{QStringLiteral("AcctID = 3"), QStringLiteral("AcctID = 3 AND CurrCode = 'RMB'"),
                                       QStringLiteral("AcctID = 3 AND CurrCode = 'RMB' AND CheckType = '1'"),
                                       QStringLiteral("AcctID = 3 AND CurrCode = 'RMB' AND CheckType = '1' AND "
                                                      "CheckGroupID = %1").arg(cash)}));
    form->LoadData(true);
    QStringList shown;
    // Walks the list with its summary rows in place. The RMB total is 20.5 + 10.25 = 30.75, and
    // the USD total starts afresh at 10.25, because amounts in different currencies are not added
    // up.
    for (form->cdsData->First(); !form->cdsData->Eof(); form->cdsData->Next())
        shown << form->cdsData->FieldByName(QStringLiteral("DocNum")).AsString() + u':' +
                     form->cdsData->FieldByName(QStringLiteral("CheckMoney")).AsString();
    // Two types in RMB: rows, 小计, rows, 小计, 合计; one type in USD: 小计, 合计.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("C01:10.25"), QStringLiteral("C02:10.25"), QStringLiteral("C03 - C05:"),
                                  QStringLiteral("小计:20.5"), QStringLiteral("T01 - T02:"), QStringLiteral("T03:10.25"),
                                  QStringLiteral("T04 - T05:"), QStringLiteral("小计:10.25"), QStringLiteral("合计:30.75"),
                                  QStringLiteral("D01:10.25"), QStringLiteral("D02 - D03:"), QStringLiteral("小计:10.25"),
                                  QStringLiteral("合计:10.25")}))
        << shown.join(u',').toStdString();
    // The summary rows lie in the same data set as the cheques, yet must not count as changes, or
    // the next save would try to send them.
    EXPECT_EQ(form->cdsData->ChangeCount(), 0);
    // No summary rows with both boxes clear; a book node lists its book.
    form->ShowSubtotals = form->ShowTotals = false;
    form->ChooseNode(4);
    EXPECT_EQ(form->cdsData->RecordCount(), 3);
    EXPECT_TRUE(form->edCheck->EditValue().ToString().startsWith(QStringLiteral("工商银行-")));
    EXPECT_TRUE(form->edCheck->EditValue().ToString().endsWith(QStringLiteral("-支票号码：C01 - C05")))
        << form->edCheck->EditValue().ToString().toStdString();

    // Deleting with summary rows shown sends the one deletion.
    form->ShowSubtotals = form->ShowTotals = true;
    form->ChooseNode(0);
    ASSERT_TRUE(form->cdsData->Locate(QStringLiteral("DocNum"), Variant(QStringLiteral("T03"))));
    // Answers the question that the form asks before it deletes.
    messages.answer = 1;
    form->DeleteCheque();
    // Number 3 closes the gap between T01 - T02 and T04 - T05, so the three pieces become one
    // range, and one row in the table.
    EXPECT_EQ(Unused(transfer), QStringLiteral("1-5"));
    EXPECT_EQ(Count(QStringLiteral("CheckGroupID = %1").arg(transfer)), 1);
    EXPECT_EQ(Count(QStringLiteral("CheckID < 0")), 0);

    // Printing three selected cheques: PRTB gets three rows and the last
    // selected cheque's template.
    draftbook::StoreTemplate(cash, QStringLiteral("TPL-C"));
    draftbook::StoreTemplate(dollars, QStringLiteral("TPL-D"));
    // The templates were stored after the list was loaded, so it has to be read again before
    // printing can see them.
    form->ReloadKeepingRow();
    QStringList handed;
    int whereRows = 0, dataRows = 0;
    QString templateID;
    // Records the request in place of opening a module. The 41 is just the value handed back; the
    // next hook does not look at the number it receives.
    env->frame.openModule = [&](const QString& code, int, const QString& kind, const QString&, const Variant& value) {
        handed << code + u':' + kind + u':' + value.ToString();
        return 41;
    };
    // Notes each parameter in the order it is sent. Those of kind "D" carry a packed data set,
    // which is unpacked here to count its rows; the one named "WHERE" is counted apart from the
    // other.
    env->frame.setFormParams = [&](int, const QString& kind, const QString& name, const Variant& value) {
        handed << kind + u':' + name;
        if (name == u"TemplateID")
            templateID = value.ToString();
        if (kind == u"D") {
            ClientDataSet packet(QStringLiteral("cdsPacket"));
            packet.SetData(value.ToBytes());
            (name == u"WHERE" ? whereRows : dataRows) = packet.RecordCount();
        }
    };
    form->tvData->ClearSelection();
    const int docNum = form->cdsData->FieldByName(QStringLiteral("DocNum")).Index();
    // The rows are found by cheque number, since summary and range rows stand between the cheques
    // and shift their positions.
    for (int r = 0; r < form->cdsData->RecordCount(); ++r) {
        const QString number = form->cdsData->ValueAt(r, docNum).ToString();
        if (number == u"C01" || number == u"C02" || number == u"D01")
            form->tvData->selectionModel()->select(form->tvData->Model()->index(r, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    ASSERT_EQ(form->tvData->SelectedRowCount(), 3);
    form->PrintCheques();
    EXPECT_EQ(handed, (QStringList{QStringLiteral("PRTB:O:2157"), QStringLiteral("S:XMLData"),
                                   QStringLiteral("Value:TemplateID"), QStringLiteral("D:DATA"),
                                   QStringLiteral("D:WHERE"), QStringLiteral("R:KeyFieldName")}))
        << handed.join(u',').toStdString();
    EXPECT_EQ(whereRows, 3);
    EXPECT_EQ(dataRows, 3);
    // D01 is the lowest of the three selected rows, so the dollar book's template is used for all
    // of them, the two cheques of the other book included.
    EXPECT_EQ(templateID, QStringLiteral("TPL-D"));
}

TEST_P(DraftBook, PurchaseDialogAndBookList)
{
    tallytest::RecordedMessages messages;
    TFinBuyCheckEForm buy;
    buy.Prepare();
    // No cheque templates: the one choice "无打印模板", an empty id.
    ASSERT_EQ(buy.cdsTemplates->RecordCount(), 1);
    EXPECT_EQ(buy.cdsTemplates->FieldByName(QStringLiteral("TemplatesName")).AsString(), QStringLiteral("无打印模板"));
    // Edit mode 3 leaves the whole purchase open to change; once a cheque has been taken from the
    // book, Prepare gives mode 2.
    EXPECT_EQ(buy.EditMode(), 3);
    EXPECT_EQ(buy.cdsCheckGroup->FieldByName(QStringLiteral("CheckType")).AsString(), QStringLiteral("1"));
    // The checks in order, each stopping the save.
    const auto set = [&](const char* field, const Variant& v) {
        buy.cdsCheckGroup->Edit();
        buy.cdsCheckGroup->FieldByName(QLatin1String(field)).SetValue(v);
        buy.cdsCheckGroup->Post();
    };
    // The steps build on each other: each value settles the complaint before it and uncovers the
    // next one. With the start at 10, an end of 5 is present but lies below the start, so the last
    // message speaks of both numbers.
    const struct {
        const char* field;
        Variant value;
        const char* message;
    } steps[] = {{"FormatNum", Variant::Null(), "必须输入支票规则。"},
                 {"FormatNum", Variant(QStringLiteral("No.")), "输入支票规则无效。"},
                 {"FormatNum", Variant(QStringLiteral("No.****")), "必须输入起始号码。"},
                 {"BeginNum", Variant(10), "必须输入结束号码。"},
                 {"EndNum", Variant(5), "输入起始号码与结束号码无效。"}};
    for (const auto& step : steps) {
        set(step.field, step.value);
        EXPECT_FALSE(buy.Confirm());
        EXPECT_EQ(messages.seen.last(), QStringLiteral("information ") + QString::fromUtf8(step.message));
    }
    set("EndNum", Variant(30));
    ASSERT_TRUE(buy.Confirm());
    EXPECT_TRUE(buy.Saved);
    const int id = buy.cdsCheckGroup->FieldByName(QStringLiteral("CheckGroupID")).AsInteger();
    EXPECT_EQ(Unused(id), QStringLiteral("10-30"));
    // The test chose no account, so 3 is what the dialog put in when it was prepared.
    EXPECT_EQ(Stored(QStringLiteral("SELECT AcctID FROM T0211810 WHERE CheckGroupID = %1").arg(id)).ToInt(), 3);
    EXPECT_TRUE(Stored(QStringLiteral("SELECT PrintTemplateID FROM T0211810 WHERE CheckGroupID = %1").arg(id)).IsNull());

    // A used book: edit mode 2, only the template is stored.
    TakeOut(id, "10");
    buy.CheckGroupID = id;
    buy.Prepare();
    EXPECT_EQ(buy.EditMode(), 2);
    EXPECT_TRUE(buy.lbAccount->text().contains(QStringLiteral("工商银行")));
    set("FormatNum", Variant(QStringLiteral("Changed**")));
    set("PrintTemplateID", Variant(QStringLiteral("TPL")));
    ASSERT_TRUE(buy.Confirm());
    // Confirm succeeds, but Saved is false because the book itself was not saved. It was true
    // after the first purchase, so the value from that round must not carry over.
    EXPECT_FALSE(buy.Saved);
    // The pattern typed in mode 2 is dropped and only the template reaches the table.
    EXPECT_EQ(Stored(QStringLiteral("SELECT FormatNum + '|' + PrintTemplateID FROM T0211810 WHERE CheckGroupID = %1").arg(id))
                  .ToString(),
              QStringLiteral("No.****|TPL"));

    // The book list: search by type text and by date; delete refused when used.
    Buy(4, "USD", "2", "T**", 1, 9);
    TFinBuyCheckBForm list;
    list.LoadData();
    EXPECT_EQ(list.cdsData->RecordCount(), 2);
    // The search matches the text shown for a type and not only stored values: the row holds '2'
    // and the user types its name.
    list.Search(QStringLiteral("转账支票"));
    ASSERT_EQ(list.cdsData->RecordCount(), 1);
    EXPECT_EQ(list.cdsData->FieldByName(QStringLiteral("CheckType")).DisplayText(), QStringLiteral("转账支票"));
    list.Search(QXDllExport::GetSysDate().Date().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(list.cdsData->RecordCount(), 2);
    list.Search(QStringLiteral("1999/1/1"));
    EXPECT_EQ(list.cdsData->RecordCount(), 0);
    // A quote in the search text has to find nothing, not break the condition it is put into.
    list.Search(QStringLiteral("O'Hare"));
    EXPECT_EQ(list.cdsData->RecordCount(), 0);
    list.Search(QString());
    ASSERT_TRUE(list.cdsData->Locate(QStringLiteral("CheckGroupID"), Variant(id)));
    list.DeleteBook();
    EXPECT_EQ(messages.seen.last(), QStringLiteral("error 支票已经使用，不可以删除。"));
    // Changed tells the caller whether to reload, so a refused deletion must leave it false.
    EXPECT_FALSE(list.Changed);
}

TEST_P(DraftBook, TakeOutDialogAndQuery)
{
    tallytest::RecordedMessages messages;
    // A book of one number, emptied at once, so that there is a book the dialog must not offer.
    const int full = Buy(3, "RMB", "1", "**", 1, 1);
    TakeOut(full, "1");
    const int book = Buy(3, "RMB", "2", "**", 1, 20);
    TFinUseCheckSForm take;
    take.Prepare();
    // Only books with unused numbers; a click puts the first unused number.
    ASSERT_EQ(take.cdsData->RecordCount(), 1);
    // Choosing a book enters the bare number, "1", and not the cheque's printed form "01", since
    // the field holds a list to be parsed.
    take.BookChosen();
    EXPECT_EQ(take.cdsDocCheck->FieldByName(QStringLiteral("DocNum")).AsString(), QStringLiteral("1"));
    EXPECT_FALSE(take.Confirm());
    EXPECT_EQ(messages.seen.last(), QStringLiteral("information 必须输入领用部门。"));
    take.cdsDocCheck->Edit();
    take.cdsDocCheck->FieldByName(QStringLiteral("DeptName")).SetAsString(QStringLiteral("财务部"));
    take.cdsDocCheck->FieldByName(QStringLiteral("UserName")).SetAsString(QStringLiteral("李四"));
    take.cdsDocCheck->FieldByName(QStringLiteral("DocNum")).SetAsString(QStringLiteral("16,16"));
    take.cdsDocCheck->Post();
    EXPECT_FALSE(take.Confirm());
    // Entries left out are reported as "information", while a failure raised by the take-out
    // itself is shown as "error". The two-star pattern prints the number as 16.
    EXPECT_EQ(messages.seen.last(), QStringLiteral("error 输入支票号码[16]重复。"));
    take.cdsDocCheck->Edit();
    take.cdsDocCheck->FieldByName(QStringLiteral("DocNum")).SetAsString(QStringLiteral("2-5,16,18"));
    take.cdsDocCheck->Post();
    ASSERT_TRUE(take.Confirm());
    EXPECT_EQ(messages.seen.last(), QStringLiteral("information 领用的支票数：6"));
    EXPECT_TRUE(take.Taken);
    EXPECT_EQ(Unused(book), QStringLiteral("1,6-15,17,19-20"));
    // The test entered neither date, so both were filled in by the dialog.
    EXPECT_EQ(Count(QStringLiteral("CheckGroupID = %1 AND DocStatus = 'CG' AND DocDate IS NOT NULL AND AdvanceDate IS "
                                   "NOT NULL").arg(book)),
              6);

    // The query: not checked back at first; all boxes and "全部" give none.
    TDraftBookFindForm query;
    EXPECT_EQ(query.WhereText, QStringLiteral("DocStatus <> 'CL'"));
    // The third button stands for "全部". With all status boxes ticked as well nothing is left to
    // restrict, and an empty condition means every cheque.
    query.rgCheckBack->button(2)->setChecked(true);
    EXPECT_TRUE(query.BuildCondition().isEmpty());
    // With the first and last box cleared the other two, 'A' and 'C', are joined by OR. The
    // brackets are needed because the check-back condition follows with AND, which binds more
    // tightly.
    query.ckStatus[0]->setChecked(false);
    query.ckStatus[3]->setChecked(false);
    query.rgCheckBack->button(1)->setChecked(true);
    EXPECT_EQ(query.BuildCondition(), QStringLiteral("(CheckStatus = 'A' OR CheckStatus = 'C') AND DocStatus = 'CL'"));
    query.ckAllDate->setChecked(false);
    // Brings the date frame into line with the box that was just cleared; from then on the date
    // condition comes first in the text.
    query.SyncDateFrame();
    EXPECT_TRUE(query.DateFrame->isEnabled());
    EXPECT_TRUE(query.BuildCondition().startsWith(QStringLiteral("BuyDate >= '")));
}

TEST_P(DraftBook, ChequeDialog)
{
    tallytest::RecordedMessages messages;
    const int book = Buy(3, "RMB", "2", "**", 1, 10);
    TakeOut(book, "3-5");
    auto list = std::make_unique<TDraftBookBForm>();
    bool canShow = true;
    list->PrepareModule(canShow);
    list->LoadData(true);
    ASSERT_TRUE(list->cdsData->Locate(QStringLiteral("DocNum"), Variant(QStringLiteral("03"))));
    TFinUseCheckEForm d;
    d.RightLevel = 1;
    d.CheckID = list->cdsData->FieldByName(QStringLiteral("CheckID")).AsInteger();
    // The dialog receives the list's own query along with the cheque's id, so that it can step to
    // other cheques of that list, as Move does below.
    d.ListCommandText = list->cdsData->CommandText();
    d.Prepare();
    EXPECT_EQ(d.lbTitle->text(), QStringLiteral(" 转账支票：已领用"));
    EXPECT_EQ(d.EditMode(), 3);
    EXPECT_TRUE(d.Button("btnSave")->isEnabled());
    // The maker may not approve.
    d.Approve();
    EXPECT_EQ(messages.seen.last(), QStringLiteral("information 制单人与审核人不能是同一人。"));
    // Writing it out: the payee makes it "已报销".
    d.cdsData->Edit();
    d.cdsData->FieldByName(QStringLiteral("Payee")).SetAsString(QStringLiteral("某公司"));
    d.cdsData->Post();
    // A refused save returns false and tells the reason in a message. The row is then edited again
    // with all three values before the next attempt.
    EXPECT_FALSE(d.SaveCheckUse(u'S'));
    EXPECT_EQ(messages.seen.last(), QStringLiteral("information 必须输入签发日期。"));
    d.cdsData->Edit();
    d.cdsData->FieldByName(QStringLiteral("Payee")).SetAsString(QStringLiteral("某公司"));
    d.cdsData->FieldByName(QStringLiteral("AffixToDate")).SetValue(Variant(QXDllExport::GetSysDate()));
    d.cdsData->FieldByName(QStringLiteral("CheckMoney")).SetValue(Variant(QStringLiteral("88.5")));
    d.cdsData->Post();
    EXPECT_TRUE(d.SaveCheckUse(u'S'));
    EXPECT_EQ(d.lbTitle->text(), QStringLiteral(" 转账支票：已报销"));
    // Three cheques were taken, and writing one out leaves two in the first count.
    EXPECT_EQ(Counters(book), QStringLiteral("2,1,0"));
    // The next cheque of the list; void and the button turns to 恢复.
    d.Move(2);
    // Cheque 3 was shown before, so this step leads to 4, and the actions that follow work on
    // cheque 4.
    EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("BNum")).AsInteger(), 4);
    d.BlankOut();
    EXPECT_EQ(d.Button("btnBlankOut")->text(), QStringLiteral("恢复"));
    EXPECT_EQ(d.EditMode(), 2);
    // A voided cheque cannot be deleted from the dialog; it has to be restored first, which the
    // second call of BlankOut does.
    EXPECT_FALSE(d.Button("btnDelete")->isEnabled());
    d.BlankOut();
    EXPECT_EQ(State(book, 4), QStringLiteral("CG/A"));
    // Deleting shows the next cheque; the number is unused again.
    messages.answer = 1;
    d.DeleteCheque();
    // Cheque 4 was deleted between two that are still out, 3 and 5, so its number stands alone in
    // the list and joins no neighbour.
    EXPECT_EQ(Unused(book), QStringLiteral("1-2,4,6-10"));
    EXPECT_TRUE(d.Changed);

    // Right level 3 only looks: a double click tells where to work.
    Exec("UPDATE T0010021 SET RightValue = 2 WHERE ObjType = 2156 AND UserGroup = 1");
    // A RightValue of 2 gives level 3, at which the list can be read but the buttons for buying
    // and taking out are disabled.
    Login(PluginFixture::User, PluginFixture::Password);
    auto reader = std::make_unique<TDraftBookBForm>();
    reader->PrepareModule(canShow);
    reader->LoadData(true);
    EXPECT_EQ(reader->Level(), 3);
    EXPECT_FALSE(reader->Button("sbBuy")->isEnabled());
    EXPECT_FALSE(reader->Button("sbUser")->isEnabled());
    ASSERT_TRUE(reader->cdsData->Locate(QStringLiteral("DocNum"), Variant(QStringLiteral("03"))));
    reader->EditCheque();
    EXPECT_EQ(messages.seen.last(), QStringLiteral("information 请在购置支票中进行操作。"));
}

std::string BackendName(const ::testing::TestParamInfo<platform::sql::Backend>& param)
{
    // Names each run after its backend, so a failure shows which database it came from; GoogleTest
    // requires these names to be unique within the suite.
    return tallytest::BackendText(param.param);
}

} // namespace

// Every DraftBook test runs on both databases, so the SQL in the tests and helpers has to work on
// each of them.
INSTANTIATE_TEST_SUITE_P(Backends, DraftBook,
                         ::testing::Values(platform::sql::Backend::SQLite, platform::sql::Backend::PostgreSQL),
                         BackendName);
