// The customer record dialog on an in-process server (SQLite and
// PostgreSQL): the display-name rules, the main contact, the address slots
// and the default address, names refused and accepted, and the save: the
// required order, no contact, a placeholder only, the proposed code and
// the counter, the main contact's new id, a failure and a retry, two users
// on one customer, the list's copy; attachments on object type 1810.

#include "modules/salesmasters/DefCustomerSMForm.h"
#include "modules/salesmasters/tests/SalesMastersFixture.h"

#include "framework/common/masterdata/AccessoriesPage.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/remote/ServerConnection.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QFile>

using platform::ClientDataSet;
using platform::Variant;

namespace {

using salesmasterstest::Messages;
using salesmasterstest::Values;

TEST(CustomerRecordRules, ShowNameAfterANameChange)
{
    const struct {
        const char *oldFirst, *oldLast, *shown, *first, *last;
        bool family;
        const char* expected;
    } cases[] = {
        {"", "", "", "F", "", true, "F"},                 // first entry: the family name alone
        {"F", "", "F", "F", "G", false, "FG"},            // then the given name
        {"F", "G", "FG先生", "F2", "G", true, "F2G先生"},  // the old name at the start, a suffix kept
        {"F", "G", "王总", "F2", "G", true, "F2"},          // a display name without the old name
        {"F", "G", "王总", "F", "G2", false, "G2"},
        {"F", "G", "老FG", "F", "H", false, "老FH"},         // in the middle: replaced where it stands
    };
    for (const auto& c : cases)
        EXPECT_EQ(TPartnerRecordForm::ShowNameAfter(QString::fromUtf8(c.oldFirst), QString::fromUtf8(c.oldLast),
                                                    QString::fromUtf8(c.shown), QString::fromUtf8(c.first),
                                                    QString::fromUtf8(c.last), c.family),
                  QString::fromUtf8(c.expected))
            << c.shown << ' ' << c.first << c.last;
}

class CustomerRecord
    : public partnertest::RecordFixture<salesmasterstest::Fixture, TDefCustomerSMForm, &TPartnerRecordForm::CustomerRecord> {
protected:
    // Every required entry of a new customer.
    static void FillRequired(TDefCustomerSMForm& d, const QString& shortName = QStringLiteral("新客"),
                             const QString& name = QStringLiteral("新客户"))
    {
        for (const auto& [field, value] :
             {std::pair{"CustSName", Variant(shortName)}, std::pair{"CustName", Variant(name)},
              std::pair{"DocCur", Variant(QStringLiteral("RMB"))}, std::pair{"EnterpriseKind", Variant(QStringLiteral("E1"))},
              std::pair{"DealInCase", Variant(QStringLiteral("D1"))}, std::pair{"Industry", Variant(QStringLiteral("I1"))},
              std::pair{"CustGroupID", Variant(1)}, std::pair{"DCCode", Variant(QStringLiteral("01"))},
              std::pair{"SACode", Variant(QStringLiteral("01"))}, std::pair{"SOCode", Variant(QStringLiteral("S1"))},
              std::pair{"SpID", Variant(1)}, std::pair{"PLCode", Variant(1)}, std::pair{"DiscCode", Variant(1)},
              std::pair{"PayTerm", Variant(QStringLiteral("P1"))}, std::pair{"PayMethod", Variant(QStringLiteral("M1"))},
              std::pair{"TrnspCode", Variant(QStringLiteral("T1"))}, std::pair{"BizTerm", Variant(QStringLiteral("B1"))}})
            Set(*d.cdsData, field, value);
        d.cdsData->Post();
    }
    static void AddContact(TDefCustomerSMForm& d, const char* first, const char* last)
    {
        d.AppendContact();
        d.cdsLinkMan->FieldByName(QStringLiteral("FirstName")).SetAsString(QString::fromUtf8(first));
        d.cdsLinkMan->FieldByName(QStringLiteral("LastName")).SetAsString(QString::fromUtf8(last));
        d.cdsLinkMan->Post();
    }
    // Types a title and a detailed address into the current slot and posts.
    static void FillAddress(TDefCustomerSMForm& d, const char* title, const char* text)
    {
        Set(*d.cdsAddress, "Relation", Variant(QString::fromUtf8(title)));
        d.cdsAddress->FieldByName(QStringLiteral("AddrDesc")).SetAsString(QString::fromUtf8(text));
        d.cdsAddress->Post();
    }
    // The flags of a boolean column as "1"/"0" (the backends store them differently).
    static QString Flags(ClientDataSet& ds, const char* field)
    {
        QString out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out += ds.FieldByName(QLatin1String(field)).AsBoolean() ? u'1' : u'0';
        return out;
    }
    QString SaveMessage(TDefCustomerSMForm& d)
    {
        return frameworktest::ErrorOf([&] { d.Save(); });
    }
};

// The set's own sales defaults row feeds a new customer: a new set's row
// gives group 1, BizTerm 1, level "C" and 30 days and copies on to its
// empty defaults; the defaults a user stored there reach the customer up
// to DlvLead.
TEST_P(CustomerRecord, TheSetsSalesDefaultsReachANewCustomer)
{
    const struct {
        const char* label;
        const char* update;   // of the set's row (nullptr: as a new set has it)
        const char *group, *bizTerm, *level, *days, *trnsp, *payMethod, *dlvLead;
    } cases[] = {
        {"a new set's row", nullptr, "1", "1", "C", "30", "", "", ""},
        {"stored defaults",
         "UPDATE T0001002 SET CustGroupID = 3, CreditLevel = 'A', CreditDays = 45, TrnspCode = 'T9', PayTerm = 'P9', "
         "PayMethod = 'M9', EnterpriseKind = 'E9', DlvLead = 5",
         "3", "1", "A", "45", "T9", "M9", "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        dialog.reset();
        if (c.update)
            Db().Execute(QLatin1String(c.update));
        env->shell->ReopenListDataSet(QStringLiteral("CDS_InitSalValue"));
        ClientDataSet& ds = *Show(-1).cdsData;
        const auto text = [&ds](const char* field) { return ds.FieldByName(QLatin1String(field)).AsString(); };
        EXPECT_EQ(text("CustGroupID"), QLatin1String(c.group));
        EXPECT_EQ(text("BizTerm"), QLatin1String(c.bizTerm));
        EXPECT_EQ(text("CreditLevel"), QLatin1String(c.level));
        EXPECT_EQ(text("CreditDays"), QLatin1String(c.days));
        EXPECT_EQ(text("TrnspCode"), QLatin1String(c.trnsp));
        EXPECT_EQ(text("PayMethod"), QLatin1String(c.payMethod));
        EXPECT_EQ(text("DlvLead"), QLatin1String(c.dlvLead));
    }
}

// The first contact is the main contact; renaming it renames the
// customer's LinkMan; the address slots for 0, 1, 7 and 8 addresses.
TEST_P(CustomerRecord, ContactsAndAddressSlots)
{
    TDefCustomerSMForm& d = Show(-1);
    EXPECT_EQ(Slots(d), QStringList({"定义新的"}));
    AddContact(d, "王", "五");
    EXPECT_EQ(d.cdsLinkMan->FieldByName(QStringLiteral("ShowName")).AsString(), QStringLiteral("王五"));
    EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("LinkManID")).AsInteger(), -1);
    EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("LinkMan")).AsString(), QStringLiteral("王五"));
    AddContact(d, "赵", "六");   // a second contact leaves the main one
    EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("LinkMan")).AsString(), QStringLiteral("王五"));
    d.cdsLinkMan->First();
    Set(*d.cdsLinkMan, "FirstName", Variant(QStringLiteral("汪")));
    d.cdsLinkMan->Post();
    EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("LinkMan")).AsString(), QStringLiteral("汪五"));
    // An empty family name is refused.
    d.cdsLinkMan->Edit();
    EXPECT_THROW(d.cdsLinkMan->FieldByName(QStringLiteral("FirstName")).SetAsString(QString()), platform::Error);
    d.cdsLinkMan->Cancel();

    for (const int count : {1, 7, 8}) {
        Db().Execute(QStringLiteral("DELETE FROM T0100095 WHERE CustomerID = 8"));
        for (int i = 1; i <= count; ++i)
            Db().Execute(QStringLiteral("INSERT INTO T0100095 (AddressID, CustomerID, Relation) VALUES (%1, 8, '地址%2')")
                             .arg(800 + i)
                             .arg(i));
        Show(8);
        const QStringList shown = Slots(*dialog);
        EXPECT_EQ(shown.size(), count < 8 ? count + 1 : 8) << count;
        EXPECT_EQ(shown.back(), count < 8 ? QStringLiteral("定义新的") : QStringLiteral("地址8")) << count;
    }
}

// Three addresses typed into a new customer: the first stays the one
// default; "设置为默认地址" moves it and the customer row follows.
TEST_P(CustomerRecord, OneDefaultAddress)
{
    TDefCustomerSMForm& d = Show(-1);
    FillAddress(d, "总部", "上海市浦东");
    EXPECT_EQ(Slots(d), QStringList({"总部", "定义新的"}));
    d.AddressLabelClick(1);
    FillAddress(d, "仓库", "上海市嘉定");
    d.AddressLabelClick(2);
    Set(*d.cdsAddress, "AddPhone", Variant(QStringLiteral("021-7777")));
    FillAddress(d, "门店", "上海市徐汇");
    EXPECT_EQ(Slots(d), QStringList({"总部", "仓库", "门店", "定义新的"}));
    EXPECT_EQ(Flags(*d.cdsAddress, "DefShipTo"), QStringLiteral("100"));
    EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("Address")).AsString(), QStringLiteral("上海市浦东"));
    d.cdsAddress->SetRecNo(3);
    d.SetDefaultAddress();
    EXPECT_EQ(Flags(*d.cdsAddress, "DefShipTo"), QStringLiteral("001"));
    EXPECT_EQ(Flags(*d.cdsAddress, "DefPayTo"), QStringLiteral("001"));
    EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("Address")).AsString(), QStringLiteral("上海市徐汇"));
    EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("Telephone")).AsString(), QStringLiteral("021-7777"));
    EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("AddressID")).AsInteger(), -3);
    // A detailed address without a title is refused.
    d.AddressLabelClick(3);
    Set(*d.cdsAddress, "AddrDesc", Variant(QStringLiteral("无题")));
    EXPECT_EQ(frameworktest::ErrorOf([&] { d.cdsAddress->Post(); }), QStringLiteral("必须为地址指定标题。"));
}

// Another customer's name or short name is refused; its own is accepted;
// a quote in a name is looked up as typed.
TEST_P(CustomerRecord, NamesAndCodes)
{
    TDefCustomerSMForm& d = Show(7);
    QApplication::processEvents();
    d.grab().save(QStringLiteral("DefCustomerSMForm.png"));
    d.pcData->setCurrentIndex(3);
    QApplication::processEvents();
    d.grab().save(QStringLiteral("DefCustomerSMForm-addresses.png"));
    d.pcData->setCurrentIndex(0);
    d.cdsData->Edit();
    EXPECT_EQ(frameworktest::ErrorOf([&] { d.cdsData->FieldByName(QStringLiteral("CustSName")).SetAsString(QStringLiteral("南方")); }),
              QStringLiteral("已经存在字号为“南方”的客户主文件！"));
    EXPECT_EQ(frameworktest::ErrorOf([&] { d.cdsData->FieldByName(QStringLiteral("CustName")).SetAsString(QStringLiteral(" 南方百货 ")); }),
              QStringLiteral("已经存在名称为“南方百货”的客户主文件！"));
    EXPECT_TRUE(frameworktest::ErrorOf([&] { d.cdsData->FieldByName(QStringLiteral("CustSName")).SetAsString(QStringLiteral("华东")); }).isEmpty());
    EXPECT_TRUE(frameworktest::ErrorOf([&] { d.cdsData->FieldByName(QStringLiteral("CustName")).SetAsString(QStringLiteral("O'K")); }).isEmpty());
    d.cdsData->FieldByName(QStringLiteral("CustCode")).SetAsString(QStringLiteral("C00008"));
    EXPECT_FALSE(d.IsCodeUnique());
    d.cdsData->FieldByName(QStringLiteral("CustCode")).SetAsString(QStringLiteral("C00007"));
    EXPECT_TRUE(d.IsCodeUnique());
    d.cdsData->Cancel();
}

// The checks in order: required entries (no message), contacts, a titled
// address, the code. Then a new customer saved with the proposed code:
// the counter moves, the main contact and the default address take their
// new ids, the list gains the row; a typed code leaves the counter.
TEST_P(CustomerRecord, SaveChecksAndIds)
{
    const QString counter = QStringLiteral("SELECT NextNum FROM T0000030 WHERE ObjType = 1810 AND NumCa = 1");
    const int before = Db().Value(counter).ToInt();
    TDefCustomerSMForm& d = Show(-1);
    const QString proposed = d.cdsData->FieldByName(QStringLiteral("CustCode")).AsString();
    EXPECT_EQ(proposed, QStringLiteral("C%1").arg(before, 5, 10, QLatin1Char('0')));
    EXPECT_FALSE(d.Save());   // the short name first: no message, the focus there
    EXPECT_EQ(d.pcData->currentIndex(), 0);
    FillRequired(d);
    EXPECT_EQ(SaveMessage(d), QStringLiteral("请输入客户联系人!"));
    EXPECT_EQ(d.pcData->currentIndex(), 2);
    AddContact(d, "王", "五");
    EXPECT_EQ(SaveMessage(d), QStringLiteral("请输入客户地址!"));   // the placeholder only
    EXPECT_EQ(d.pcData->currentIndex(), 3);
    FillAddress(d, "总部", "上海市浦东");
    Set(*d.cdsData, "CustCode", Variant(QStringLiteral("C00007")));
    d.cdsData->Post();
    EXPECT_EQ(SaveMessage(d), QStringLiteral("输入客户代码已经存在！"));
    Set(*d.cdsData, "CustCode", Variant(proposed));
    d.cdsData->Post();
    d.AddressLabelClick(1);   // an untouched placeholder goes with the save
    ASSERT_TRUE(d.Save());
    EXPECT_EQ(d.result(), QDialog::Accepted);

    const QString id = Stored(QStringLiteral("SELECT CustomerID FROM T0108010 WHERE CustCode = '%1'").arg(proposed));
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(Db().Value(counter).ToInt(), before + 1);
    const QString contact = Stored(QStringLiteral("SELECT LinkManID FROM T0100096 WHERE CustomerID = %1").arg(id));
    const QString address = Stored(QStringLiteral("SELECT AddressID FROM T0100095 WHERE CustomerID = %1").arg(id));
    EXPECT_GT(contact.toInt(), 0);
    EXPECT_EQ(Stored(QStringLiteral("SELECT LinkManID FROM T0108010 WHERE CustomerID = %1").arg(id)), contact);
    EXPECT_EQ(Stored(QStringLiteral("SELECT AddressID FROM T0108010 WHERE CustomerID = %1").arg(id)), address);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0100095 WHERE CustomerID = %1").arg(id)), 1);
    EXPECT_EQ(Stored(QStringLiteral("SELECT Address FROM T0108010 WHERE CustomerID = %1").arg(id)), QStringLiteral("上海市浦东"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0100095 WHERE CustomerID = %1 AND DefShipTo = 1 AND DefPayTo = 1").arg(id)), 1);
    ASSERT_TRUE(list->Locate(QStringLiteral("CustomerID"), Variant(id.toInt())));
    EXPECT_EQ(list->FieldByName(QStringLiteral("CustName")).AsString(), QStringLiteral("新客户"));
    EXPECT_EQ(list->ChangeCount(), 0);

    // A typed code leaves the counter alone.
    TDefCustomerSMForm& again = Show(-1);
    FillRequired(again, QStringLiteral("手工"), QStringLiteral("手工客户"));
    Set(*again.cdsData, "CustCode", Variant(QStringLiteral("X001")));
    again.cdsData->Post();
    AddContact(again, "李", "四");
    FillAddress(again, "总部", "北京");
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(Db().Value(counter).ToInt(), before + 1);
}

// A save the server refuses after the customer and the contacts were sent
// (another row holds the new attachment's key) rolls back and leaves the rows as they
// were; the retry sends each row once and no file twice. Two users on one
// customer: the second save is refused.
TEST_P(CustomerRecord, FailureRetryAndTwoUsers)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("报价.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("offer");
    }
    TDefCustomerSMForm& d = Show(7);
    AddContact(d, "周", "八");
    d.accessories->AddFiles({path});
    const QString key = d.cdsAccessories->FieldByName(QStringLiteral("AccessoriesID")).AsString();
    Db().Execute(QStringLiteral("INSERT INTO T0000060 (AccessoriesID, ObjType, EntryID, IndexNo) VALUES (?, 1110, 1, 1)"),
                 {Variant(key)});
    {
        Messages m;
        EXPECT_FALSE(d.Save());
        ASSERT_EQ(m.seen.size(), 1);
        EXPECT_EQ(m.seen.front(), QStringLiteral("warning 数据已被使用，或其他用户已修改数据。"));
    }
    Db().Execute(QStringLiteral("DELETE FROM T0000060 WHERE ObjType = 1110"));
    EXPECT_EQ(Values(*d.cdsLinkMan, "LinkManID"), QStringList({"71", "-2"}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0100096 WHERE CustomerID = 7")), 1);
    ASSERT_TRUE(d.Save());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0100096 WHERE CustomerID = 7")), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0100095 WHERE CustomerID = 7")), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0000060 WHERE ObjType = 1810 AND EntryID = 7")), 2);
    EXPECT_EQ(d.accessories->UploadCount(), 1);

    // Two users: both change the name; the second is refused.
    TDefCustomerSMForm& first = Show(7);
    ClientDataSet other;
    other.SetRemoteServer(QXDllExport::ShellConnection);
    other.SetProviderName(QStringLiteral("QX_DMCustomer"));
    other.SetCommandText(QStringLiteral("WHERE CustomerID = 7"));
    other.Open();
    other.Edit();
    other.FieldByName(QStringLiteral("CustName")).SetAsString(QStringLiteral("另一用户"));
    other.Post();
    QXDllExport::ApplyUpdatesChecked(other);
    Set(*first.cdsData, "CustName", Variant(QStringLiteral("华东商贸集团")));
    first.cdsData->Post();
    {
        Messages m;
        EXPECT_FALSE(first.Save());
        EXPECT_EQ(m.seen.size(), 1);
    }
    EXPECT_EQ(Stored(QStringLiteral("SELECT CustName FROM T0108010 WHERE CustomerID = 7")), QStringLiteral("另一用户"));
}

// A file added on the attachments tab goes up with the save under object
// type 1810; the stored balances are not written.
TEST_P(CustomerRecord, AttachmentsWithTheSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("合同.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("contract");
    }
    TDefCustomerSMForm& d = Show(7);
    EXPECT_EQ(d.cdsAccessories->RecordCount(), 1);
    d.accessories->AddFiles({path});
    ASSERT_TRUE(d.Save());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0000060 WHERE ObjType = 1810 AND EntryID = 7 AND BeStatus = 'Y'")), 2);
    EXPECT_EQ(Stored(QStringLiteral("SELECT Caption FROM T0000060 WHERE ObjType = 1810 AND EntryID = 7 AND IndexNo = 2")),
              QStringLiteral("合同"));
    EXPECT_EQ(d.accessories->UploadCount(), 1);
}

SALESMASTERS_BACKENDS(CustomerRecord);

} // namespace
