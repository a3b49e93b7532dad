// The supplier record dialog on an in-process server (SQLite and
// PostgreSQL), as far as it differs from the customer's: the required
// payables account, the code refusal, the ids and code taken inside the
// save's transaction (a failure gives the proposed code again and sends
// every row and file once on the retry), AccesCount at every save, two
// users on one supplier, and the stored balances no delta can change.

#include "modules/buymasters/DefSupplierMForm.h"
#include "modules/buymasters/tests/BuyMastersFixture.h"

#include "framework/common/masterdata/AccessoriesPage.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/remote/ServerConnection.h"

#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>

using platform::ClientDataSet;
using platform::Variant;

static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using buymasterstest::Messages;
using buymasterstest::Values;

class SupplierRecord : public buymasterstest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        list = std::make_unique<ClientDataSet>();
        list->SetRemoteServer(QXDllExport::ShellConnection);
        list->SetProviderName(QStringLiteral("QX_DMSupplier"));
        list->Open();
    }
    void TearDown() override
    {
        dialog.reset();
        list.reset();
        Fixture::TearDown();
    }
    TDefSupplierMForm& Show(int id)
    {
        if (!dialog) {
            dialog.reset(TQXCustomForm::Create<TDefSupplierMForm>());
            dialog->ListDataSet = list.get();
            dialog->AccessLevel = 1;
        }
        dialog->EditSupplierID = id;
        dialog->hide();
        dialog->show();
        return *dialog;
    }
    static void Set(ClientDataSet& ds, const char* field, const Variant& value)
    {
        if (ds.State() == platform::dsBrowse)
            ds.Edit();
        ds.FieldByName(QLatin1String(field)).SetValue(value);
    }
    // Every required entry of a new supplier but the payables account.
    static void FillRequired(TDefSupplierMForm& d)
    {
        for (const auto& [field, value] :
             {std::pair{"SuppSName", Variant(QStringLiteral("新供"))}, std::pair{"SuppName", Variant(QStringLiteral("新供应商"))},
              std::pair{"DocCur", Variant(QStringLiteral("RMB"))}, std::pair{"EnterpriseKind", Variant(QStringLiteral("E1"))},
              std::pair{"DealInCase", Variant(QStringLiteral("D1"))}, std::pair{"Industry", Variant(QStringLiteral("I1"))},
              std::pair{"SuppGroupID", Variant(2)}, std::pair{"POCode", Variant(QStringLiteral("P1"))},
              std::pair{"BuyerID", Variant(1)}, std::pair{"PayTerm", Variant(QStringLiteral("P1"))},
              std::pair{"PayMethod", Variant(QStringLiteral("M1"))}, std::pair{"TrnspCode", Variant(QStringLiteral("T1"))},
              std::pair{"BizTerm", Variant(QStringLiteral("B1"))}})
            Set(*d.cdsData, field, value);
        d.cdsData->Post();
    }
    static void AddContactAndAddress(TDefSupplierMForm& d)
    {
        d.AppendContact();
        d.cdsLinkMan->FieldByName(QStringLiteral("FirstName")).SetAsString(QStringLiteral("赵"));
        d.cdsLinkMan->FieldByName(QStringLiteral("LastName")).SetAsString(QStringLiteral("六"));
        d.cdsLinkMan->Post();
        Set(*d.cdsAddress, "Relation", Variant(QStringLiteral("总部")));
        d.cdsAddress->FieldByName(QStringLiteral("AddrDesc")).SetAsString(QStringLiteral("天津市南开"));
        d.cdsAddress->Post();
    }
    static QString NewFile(QTemporaryDir& dir, const char* name)
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("file");
        return path;
    }

    std::unique_ptr<ClientDataSet> list;
    std::unique_ptr<TDefSupplierMForm> dialog;
};

// The payables account is required (trade page); a taken code is refused
// with the supplier's text; a failure inside the transaction rolls back
// the numbering, so the retry saves the proposed code once, with its
// contact, address and file, and AccesCount written.
TEST_P(SupplierRecord, SaveRequiredCodeAndRetry)
{
    const QString counter = QStringLiteral("SELECT NextNum FROM T0000030 WHERE ObjType = 1310 AND NumCa = 1");
    const int before = Db().Value(counter).ToInt();
    TDefSupplierMForm& d = Show(-1);
    const QString proposed = d.cdsData->FieldByName(QStringLiteral("SuppCode")).AsString();
    EXPECT_EQ(proposed, QStringLiteral("S%1").arg(before, 5, 10, QLatin1Char('0')));
    FillRequired(d);
    d.cdsData->Edit();
    d.cdsData->FieldByName(QStringLiteral("DealAcctID")).Clear();
    d.cdsData->FieldByName(QStringLiteral("DealAcctCode")).Clear();
    d.cdsData->Post();
    d.pcData->setCurrentIndex(0);
    EXPECT_FALSE(d.Save());
    EXPECT_EQ(d.pcData->currentIndex(), 1);   // the payables account on "交易"
    Set(*d.cdsData, "DealAcctID", Variant(21));
    d.cdsData->FieldByName(QStringLiteral("DealAcctCode")).SetAsString(QStringLiteral("2121"));
    d.cdsData->Post();
    AddContactAndAddress(d);
    Set(*d.cdsData, "SuppCode", Variant(QStringLiteral("S00005")));
    d.cdsData->Post();
    EXPECT_EQ(frameworktest::ErrorOf([&] { d.Save(); }), QStringLiteral("输入代码已经存在！"));
    Set(*d.cdsData, "SuppCode", Variant(proposed));
    d.cdsData->Post();

    // Another row holds the new attachment's key: the save fails inside
    // the transaction, after the numbering.
    QTemporaryDir dir;
    d.accessories->AddFiles({NewFile(dir, "资质.txt")});
    const QString key = d.cdsAccessories->FieldByName(QStringLiteral("AccessoriesID")).AsString();
    Db().Execute(QStringLiteral("INSERT INTO T0000060 (AccessoriesID, ObjType, EntryID, IndexNo) VALUES (?, 1110, 1, 1)"),
                 {Variant(key)});
    {
        Messages m;
        EXPECT_FALSE(d.Save());
        EXPECT_EQ(m.seen, QStringList({QStringLiteral("warning 数据记录重复。")}));
    }
    EXPECT_EQ(Db().Value(counter).ToInt(), before);   // the code is proposed again
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0103010")), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0100096 WHERE LinkManID > 51")), 0);
    EXPECT_TRUE(d.cdsLinkMan->FieldByName(QStringLiteral("LinkManID")).AsInteger() < 0);
    Db().Execute(QStringLiteral("DELETE FROM T0000060 WHERE ObjType = 1110"));
    ASSERT_TRUE(d.Save());

    const QString id = Stored(QStringLiteral("SELECT SupplierID FROM T0103010 WHERE SuppCode = '%1'").arg(proposed));
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(Db().Value(counter).ToInt(), before + 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0100096 WHERE SupplierID = %1").arg(id)), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0100095 WHERE SupplierID = %1").arg(id)), 1);
    EXPECT_EQ(Stored(QStringLiteral("SELECT LinkManID FROM T0103010 WHERE SupplierID = %1").arg(id)),
              Stored(QStringLiteral("SELECT LinkManID FROM T0100096 WHERE SupplierID = %1").arg(id)));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0000060 WHERE ObjType = 1310 AND EntryID = %1").arg(id)), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT AccesCount FROM T0103010 WHERE SupplierID = %1").arg(id)), 1);
    EXPECT_EQ(d.accessories->UploadCount(), 1);
}

// AccesCount follows the rows at an edit's save; two users on one
// supplier: the second is refused; a crafted delta changing SuppBalance
// leaves it as stored.
TEST_P(SupplierRecord, CountTwoUsersAndStoredBalances)
{
    TDefSupplierMForm& d = Show(5);
    QTemporaryDir dir;
    d.accessories->AddFiles({NewFile(dir, "合同.txt")});
    ASSERT_TRUE(d.Save());
    EXPECT_EQ(Count(QStringLiteral("SELECT AccesCount FROM T0103010 WHERE SupplierID = 5")), 2);

    TDefSupplierMForm& first = Show(5);
    ClientDataSet other;
    other.SetRemoteServer(QXDllExport::ShellConnection);
    other.SetProviderName(QStringLiteral("QX_DMSupplier"));
    other.SetCommandText(QStringLiteral("WHERE SupplierID = 5"));
    other.Open();
    other.Edit();
    other.FieldByName(QStringLiteral("SuppName")).SetAsString(QStringLiteral("另一用户"));
    other.FieldByName(QStringLiteral("SuppBalance")).SetAsFloat(1);
    other.Post();
    QXDllExport::ApplyUpdatesChecked(other);
    EXPECT_EQ(Stored(QStringLiteral("SELECT SuppName FROM T0103010 WHERE SupplierID = 5")), QStringLiteral("另一用户"));
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT SuppBalance FROM T0103010 WHERE SupplierID = 5")).ToInt(), 77);
    Set(*first.cdsData, "SuppName", Variant(QStringLiteral("华北钢铁集团")));
    first.cdsData->Post();
    {
        Messages m;
        EXPECT_FALSE(first.Save());
        EXPECT_EQ(m.seen, QStringList({QStringLiteral("warning 数据已被使用，或其他用户已修改数据。")}));
    }
    EXPECT_EQ(Stored(QStringLiteral("SELECT SuppName FROM T0103010 WHERE SupplierID = 5")), QStringLiteral("另一用户"));
}

BUYMASTERS_BACKENDS(SupplierRecord);

} // namespace
