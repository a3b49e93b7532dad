// The supplier record dialog on an in-process server (SQLite and
// PostgreSQL), as far as it differs from the customer's: the required
// payables account, the code refusal, the ids and code taken inside the
// save's transaction (a failure gives the proposed code again and sends
// every row and file once on the retry), AccesCount at every save, two
// users on one supplier, and the stored balances no delta can change.

#include "modules/buymasters/DefSupplierMForm.h"
#include "modules/buymasters/tests/BuyMastersFixture.h"

#include "client/QXListDataDM.h"
#include "framework/common/masterdata/AccessoriesPage.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/remote/ServerConnection.h"

#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>

using platform::ClientDataSet;
using platform::Variant;

namespace {

using buymasterstest::Messages;
using buymasterstest::Values;

class SupplierRecord
    : public partnertest::RecordFixture<buymasterstest::Fixture, TDefSupplierMForm, &TPartnerRecordForm::SupplierRecord> {
protected:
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
    // The purchase defaults (CDS_InitPurValue) as one row of these columns
    // only, in place of the set's own row: each case brings its own, a
    // missing column included.
    static void PurchaseDefaults(const QList<std::pair<const char*, Variant>>& values)
    {
        ClientDataSet& ds = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_InitPurValue"));
        ds.Close();
        ds.GetFieldDefs().Clear();
        for (const auto& [name, value] : values)
            ds.GetFieldDefs().Add(QLatin1String(name), value.IsNumeric() ? platform::FieldType::Integer
                                                                         : platform::FieldType::WideString, 40);
        ds.GetFieldDefs().Add(QStringLiteral("ValueID"), platform::FieldType::Integer);
        ds.CreateDataSet();
        ds.Append();
        ds.FieldByName(QStringLiteral("ValueID")).SetAsInteger(1);
        for (const auto& [name, value] : values)
            ds.FieldByName(QLatin1String(name)).SetValue(value);
        ds.Post();
    }
    static QString NewFile(QTemporaryDir& dir, const char* name)
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("file");
        return path;
    }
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
    d.AddressLabelClick(1);   // the placeholder slot, current: the save drops it
    ASSERT_EQ(d.cdsAddress->RecordCount(), 2);
    {
        Messages m;
        EXPECT_FALSE(d.Save());
        EXPECT_EQ(m.seen, QStringList({QStringLiteral("warning 数据记录重复。")}));
    }
    // The placeholder is back, and current, as before the save.
    EXPECT_EQ(Values(*d.cdsAddress, "Relation"), QStringList({QStringLiteral("总部"), QStringLiteral("定义新的")}));
    d.cdsAddress->SetRecNo(2);
    EXPECT_EQ(Slots(d), QStringList({QStringLiteral("总部"), QStringLiteral("定义新的")}));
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

// A new supplier's defaults: group 2, then the purchase defaults in their
// order (a defaults row lacking TrnspCode keeps the group and BizTerm 1
// and nothing after); the department from the user, the defaults or the
// first department; the buyer from the user's employee, the defaults or
// the department's first; no department anywhere: no buyer list, no buyer.
TEST_P(SupplierRecord, NewSupplierDefaults)
{
    const QList<std::pair<const char*, Variant>> full = {
        {"SuppGroupID", Variant(3)},          {"TrnspCode", Variant(QStringLiteral("T9"))},
        {"PayTerm", Variant(QStringLiteral("P9"))}, {"PayMethod", Variant(QStringLiteral("M9"))},
        {"EnterpriseKind", Variant(QStringLiteral("E9"))}, {"DealAcctID", Variant(21)},
        {"DealAcctCode", Variant(QStringLiteral("2121"))}, {"DealAcctName", Variant(QStringLiteral("应付账款"))},
        {"PayAcctID", Variant(21)}, {"PayAcctCode", Variant(QStringLiteral("2121"))},
        {"PayAcctName", Variant(QStringLiteral("应付账款"))}, {"DlvLead", Variant(5)}, {"BuyerID", Variant(2)}};
    const struct {
        const char* label;
        int empID;                 // the user's employee (0: none)
        bool departments;          // purchase departments and buyers kept
        QList<std::pair<const char*, Variant>> defaults;
        const char *group, *bizTerm, *trnsp, *payTerm, *dealCode, *dlvLead, *dept, *buyer;
    } cases[] = {
        {"no supplier column", 0, true, {}, "2", "", "", "", "", "", "P1", "1"},
        {"every default", 0, true, full, "3", "1", "T9", "P9", "2121", "5", "P1", "2"},
        {"no TrnspCode", 0, true, {{"SuppGroupID", Variant(3)}, {"PayTerm", Variant(QStringLiteral("P9"))}},
         "3", "1", "", "", "", "", "P1", "1"},
        {"the user's employee", 2, true, {{"BuyerID", Variant(1)}}, "2", "", "", "", "", "", "P1", "2"},
        {"no department", 0, false, {}, "2", "", "", "", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        dialog.reset();
        if (!c.departments) {
            Db().Execute(QStringLiteral("DELETE FROM T0103021"));
            Db().Execute(QStringLiteral("DELETE FROM T0103020"));
        }
        Db().Execute(QStringLiteral("UPDATE T0010010 SET EmpID = ? WHERE UserName = ?"),
                     {Variant(c.empID), Variant(tallytest::PluginFixture::User)});
        LogIn({{1310, 1}});
        env->shell->ReopenListDataSet(QStringLiteral("CDS_POCode"));   // the shell read it before the seed
        PurchaseDefaults(c.defaults);
        TDefSupplierMForm& d = Show(-1);
        ClientDataSet& ds = *d.cdsData;
        const auto text = [&ds](const char* field) { return ds.FieldByName(QLatin1String(field)).AsString(); };
        EXPECT_EQ(text("SuppGroupID"), QLatin1String(c.group));
        EXPECT_EQ(text("BizTerm"), QLatin1String(c.bizTerm));
        EXPECT_EQ(text("TrnspCode"), QLatin1String(c.trnsp));
        EXPECT_EQ(text("PayTerm"), QLatin1String(c.payTerm));
        EXPECT_EQ(text("DealAcctCode"), QLatin1String(c.dealCode));
        EXPECT_EQ(text("DlvLead"), QLatin1String(c.dlvLead));
        EXPECT_EQ(text("POCode"), QLatin1String(c.dept));
        EXPECT_EQ(text("BuyerID"), QLatin1String(c.buyer));
        EXPECT_EQ(d.cdsBuyer->Active(), c.departments);
        EXPECT_EQ(text("SuppCase"), QStringLiteral("S"));
        EXPECT_EQ(text("SuppStatus"), QStringLiteral("AC"));
    }
}

// The set's own purchase defaults row feeds a new supplier: a new set's
// row gives group 2 and BizTerm 1 and copies on to its empty defaults; the
// defaults a user stored there reach the supplier up to DlvLead.
TEST_P(SupplierRecord, TheSetsPurchaseDefaultsReachANewSupplier)
{
    const struct {
        const char* label;
        const char* update;   // of the set's row (nullptr: as a new set has it)
        const char *group, *bizTerm, *trnsp, *payMethod, *kind, *payCode, *dlvLead;
    } cases[] = {
        {"a new set's row", nullptr, "2", "1", "", "", "", "", ""},
        {"stored defaults",
         "UPDATE T0001001 SET SuppGroupID = 3, TrnspCode = 'T9', PayTerm = 'P9', PayMethod = 'M9', "
         "EnterpriseKind = 'E9', PayAcctID = 21, PayAcctCode = '2121', PayAcctName = '应付账款', DlvLead = 5",
         "3", "1", "T9", "M9", "E9", "2121", "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        dialog.reset();
        if (c.update)
            Db().Execute(QLatin1String(c.update));
        env->shell->ReopenListDataSet(QStringLiteral("CDS_InitPurValue"));
        ClientDataSet& ds = *Show(-1).cdsData;
        const auto text = [&ds](const char* field) { return ds.FieldByName(QLatin1String(field)).AsString(); };
        EXPECT_EQ(text("SuppGroupID"), QLatin1String(c.group));
        EXPECT_EQ(text("BizTerm"), QLatin1String(c.bizTerm));
        EXPECT_EQ(text("TrnspCode"), QLatin1String(c.trnsp));
        EXPECT_EQ(text("PayMethod"), QLatin1String(c.payMethod));
        EXPECT_EQ(text("EnterpriseKind"), QLatin1String(c.kind));
        EXPECT_EQ(text("PayAcctCode"), QLatin1String(c.payCode));
        EXPECT_EQ(text("DlvLead"), QLatin1String(c.dlvLead));
    }
}

// Two users save the same proposed code (and the same previewed id): the
// first gets it and moves the counter once; the second is stopped cleanly
// with the code refusal before anything is sent, takes the next proposal
// and saves.
TEST_P(SupplierRecord, TwoUsersOneProposedCode)
{
    const auto proposal = [] { return QXDllExport::GetNextDocNum(1310, 1, false, QXDllExport::GetSysDate()); };
    std::unique_ptr<TDefSupplierMForm> second(TQXCustomForm::Create<TDefSupplierMForm>());
    second->ListDataSet = list.get();
    second->EditSupplierID = -1;
    second->show();
    TDefSupplierMForm& first = Show(-1);
    const QString code = first.cdsData->FieldByName(QStringLiteral("SuppCode")).AsString();
    ASSERT_EQ(second->cdsData->FieldByName(QStringLiteral("SuppCode")).AsString(), code);
    for (TDefSupplierMForm* d : {&first, second.get()}) {
        FillRequired(*d);
        Set(*d->cdsData, "DealAcctID", Variant(21));
        d->cdsData->FieldByName(QStringLiteral("DealAcctCode")).SetAsString(QStringLiteral("2121"));
        d->cdsData->FieldByName(QStringLiteral("SuppSName")).SetAsString(d == &first ? QStringLiteral("甲") : QStringLiteral("乙"));
        d->cdsData->FieldByName(QStringLiteral("SuppName")).SetAsString(d == &first ? QStringLiteral("甲供") : QStringLiteral("乙供"));
        d->cdsData->Post();
        AddContactAndAddress(*d);
    }
    ASSERT_TRUE(first.Save());
    // The second dialog previewed the id the first save took: the check
    // still sees the first supplier.
    ASSERT_EQ(second->cdsData->FieldByName(QStringLiteral("SupplierID")).AsString(),
              Stored(QStringLiteral("SELECT SupplierID FROM T0103010 WHERE SuppCode = '%1'").arg(code)));
    {
        Messages m;
        EXPECT_EQ(frameworktest::ErrorOf([&] { second->Save(); }), QStringLiteral("输入代码已经存在！"));
        EXPECT_TRUE(m.seen.isEmpty()) << m.seen.join(u'\n').toStdString();
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0103010 WHERE SuppCode = '%1'").arg(code)), 1);
    second->ProposeCode();
    const QString next = second->cdsData->FieldByName(QStringLiteral("SuppCode")).AsString();
    EXPECT_NE(next, code);   // the counter moved once
    EXPECT_EQ(next, proposal());
    ASSERT_TRUE(second->Save());
    EXPECT_EQ(Stored(QStringLiteral("SELECT SuppName FROM T0103010 WHERE SuppCode = '%1'").arg(next)), QStringLiteral("乙供"));
    EXPECT_NE(proposal(), next);   // and once more
}

BUYMASTERS_BACKENDS(SupplierRecord);

} // namespace
