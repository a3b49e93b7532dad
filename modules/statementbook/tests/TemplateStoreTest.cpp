// The template commands and the template list on the in-process server of a temporary account
// set, both backends: deleting a leaf, a subtree and a last child
// (renumbered siblings, leaf flag, formula and constant rows gone),
// deleting a template with its rows, copying one (new ids, formula rows
// re-pointed, no constants), a failing copy leaving nothing and keeping the
// row for a retry, the lock row taken in every save, and two sessions
// taking item ids at once.

#include "modules/statementbook/StatementBookTempletAForm.h"
#include "modules/statementbook/StatementBookTempletBForm.h"
#include "modules/statementbook/StatementBookTempletMForm.h"
#include "modules/statementbook/TemplateItemTree.h"
#include "modules/statementbook/TemplateStore.h"
#include "modules/statementbook/tests/StatementTemplates.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"
#include "testing/SocketSession.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>
#include <latch>
#include <thread>
#include <memory>

using platform::ClientDataSet;
using platform::Variant;

namespace {

// Template 3: 01 with children 01.01 (its own child 01.01.01) and 01.02;
// 02 a leaf. Account rows on 301 and 311, a subtotal 302 = 301 + 311, a
// constant on 311.
statementtest::Template Sample()
{
    statementtest::Template t;
    // Later tests rely on these ids: with 3 as the highest template id the next one is 4, and with
    // 3111 as the highest item id the next one is 3112.
    t.id = 3;
    t.type = 4;
    t.desc = QStringLiteral("样本");
    t.valueCount = 1;
    t.columns = {{QStringLiteral("本期数"), QString()}};
    // Behind the empty second name come line number, text title, subtotal, dummy title, constant,
    // leaf and level. 301 and 311 have children and so are no leaves; 311 is the item flagged as a
    // constant.
    t.items = {{301, QStringLiteral("01."), 1, QStringLiteral("甲"), {}, 1, false, false, true, false, false, 1},
               {311, QStringLiteral("01.01."), 1, QStringLiteral("甲一"), {}, 2, false, false, true, true, false, 2},
               {3111, QStringLiteral("01.01.01."), 1, QStringLiteral("甲一一"), {}, 3, false, false, true, false, true, 3},
               {312, QStringLiteral("01.02."), 1, QStringLiteral("甲二"), {}, 4, false, false, true, false, true, 2},
               {302, QStringLiteral("02."), 1, QStringLiteral("乙"), {}, 5, false, true, false, false, true, 1}};
    // Accounts 1001 and 1002 get the same number as id and as code, which lets a test see later
    // whether a link was made by one or by the other.
    t.acct = {{301, 1, 1, 1001, QStringLiteral("Y")}, {311, 1, 1, 1002, QStringLiteral("Y")}};
    t.sums = {{302, 1, 1, 301}, {302, 1, 2, 311}};
    // Constant type 3 with the value 5 in column 1. The item row of 311 is still seeded with
    // ConstType 1, so a test that wants the 5 in the formula text sets the type first.
    t.constants = {{311, 3, 0, 0, 1, QStringLiteral("5")}};
    return t;
}

// Gives a test the sample template in the account set "demo" and a running framework. Tests change
// data through the store functions or the forms and then look at the tables through Db, past the
// client data sets, so they see what was really stored.
class TemplateStore : public frameworktest::FrameworkSetTest {
protected:
    void SetUp() override
    {
        // Without a started plugin the setup ends here, before env is used.
        if (!StartPlugin())
            return;
        // The right and the sample are in place before the framework starts, so anything it reads
        // at its start finds them.
        env->GrantRight(statementbook::TemplateObjType);
        statementtest::Seed(Db(), Sample());
        StartFramework();
    }
    // Reaches the tables beside the server connection. A data set that is already open does not
    // notice what is changed here, which the tests use to play another session.
    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }
    // "id code levels leaf|node" of the template's items in code order.
    QStringList Items(int tempID)
    {
        // One comparison of the list covers ids, order, codes, levels and leaf flags together.
        // Sorting the codes as text gives tree order, because siblings have numbers of equal width
        // and a parent's code is the beginning of its children's.
        QStringList out;
        for (const auto& r : Db().Rows(QStringLiteral("SELECT ItemID, ItemLevelCode, ItemLevels, IsNode FROM T0200097 "
                                                      "WHERE TempID = ? ORDER BY ItemLevelCode"),
                                       {Variant(tempID)}))
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(r[0].ToInt())
                       .arg(r[1].ToString())
                       .arg(r[2].ToInt())
                       .arg(r[3].ToBool() ? QStringLiteral("leaf") : QStringLiteral("node"));
        return out;
    }
    int Count(const QString& sql) { return Db().Value(sql).ToInt(); }
    // The rows of a query, each its values joined by blanks ("null" for NULL).
    QStringList Lines(const QString& sql)
    {
        QStringList out;
        for (const auto& r : Db().Rows(sql)) {
            QStringList values;
            for (const Variant& v : r)
                values << (v.IsNull() ? QStringLiteral("null") : v.ToString());
            out << values.join(u' ');
        }
        return out;
    }
    void Open(ClientDataSet& ds, const QString& provider, const QString& commandText)
    {
        // Server, provider and command text have to be set before Open, which fetches the rows.
        // AppServer is the connection the framework made, so this works only after SetUp.
        ds.SetRemoteServer(QXDllExport::AppServer);
        ds.SetProviderName(provider);
        ds.SetCommandText(commandText);
        ds.Open();
    }
    void OpenItems(ClientDataSet& items, int tempID)
    {
        // In code order a parent comes ahead of its children, as in the lists the tree functions
        // are tested with.
        Open(items, QStringLiteral("QX_StatementBookTempletItem"),
             QStringLiteral("WHERE TempID = %1 ORDER BY ItemLevelCode").arg(tempID));
    }
};

TEST_P(TemplateStore, DeletingItemsRenumbersAndDropsTheirRows)
{
    ClientDataSet items;
    OpenItems(items, 3);
    // A subtree: 311 with 3111; 312 closes the gap, its account row stays.
    statementbook::DeleteItemTree(items, 311);
    // 312 moves from 3.01.02. to 3.01.01., and thanks to it 301 is still a node.
    EXPECT_EQ(Items(3), (QStringList{"301 3.01. 1 node", "312 3.01.01. 2 leaf", "302 3.02. 1 leaf"}));
    // 311 had one account row and one constant in the sample, so zero here means that the delete
    // took them along.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0200098 WHERE ItemID = 311")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0200095 WHERE ItemID = 311")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0200098 WHERE ItemID = 301")), 1);
    // The last child: its parent is a leaf again.
    statementbook::DeleteItemTree(items, 312);
    EXPECT_EQ(Items(3), (QStringList{"301 3.01. 1 leaf", "302 3.02. 1 leaf"}));
    // A leaf at the top: the rest moves up; its subtotal rows go.
    statementbook::DeleteItemTree(items, 301);
    EXPECT_EQ(Items(3), QStringList{"302 3.01. 1 leaf"});
    // Rows go by the item that owns them, not by the item they refer to: both terms of 302 stay
    // although 301 and 311 are gone.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0200099 WHERE ItemID = 302")), 2)
        << "subtotal rows of a remaining item stay";
    // The same data set went through three deletes without being reopened and still matches the
    // server.
    EXPECT_EQ(items.RecordCount(), 1);
}

TEST_P(TemplateStore, ATreeChangedByAnotherSessionFailsTheDeleteWhole)
{
    ClientDataSet items;
    OpenItems(items, 3);
    Db().Execute(QStringLiteral("UPDATE T0200097 SET ItemLevelCode = '3.02.', IsNode = 1 WHERE ItemID = 302"));
    // The list was opened before this change. Deleting 311 has to renumber 312, and that update
    // now meets a row whose name is no longer the loaded one.
    Db().Execute(QStringLiteral("UPDATE T0200097 SET ItemName = '他人' WHERE ItemID = 312"));
    EXPECT_THROW(statementbook::DeleteItemTree(items, 311), std::exception);
    // Five items and the account row of 311 prove that nothing of the delete stayed, whatever part
    // of it ran before the conflict.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0200097 WHERE TempID = 3")), 5);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0200098 WHERE ItemID = 311")), 1);
    EXPECT_EQ(items.RecordCount(), 5) << "the list's changes are discarded";
}

TEST_P(TemplateStore, DeletingATemplateDropsAllItsRows)
{
    ClientDataSet templates;
    // An empty command text opens the templates without a filter.
    Open(templates, QStringLiteral("QX_StatementBookTemplet"), QString());
    statementbook::DeleteTemplate(templates, 3);
    // Header, items, account terms, subtotals and constants; the sample has at least one row in
    // each of these tables, so none of the zeros is there from the start.
    for (const char* table : {"T0200096", "T0200097", "T0200098", "T0200099", "T0200095"})
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TempID = 3").arg(QLatin1String(table))), 0) << table;
    // The open list has lost the row as well, without a refresh.
    EXPECT_FALSE(templates.Locate(QStringLiteral("TempID"), Variant(3)));
}

TEST_P(TemplateStore, ACopyGetsNewIdsAndRepointedFormulasWithoutConstants)
{
    ClientDataSet templates;
    Open(templates, QStringLiteral("QX_StatementBookTemplet"), QString());
    ASSERT_TRUE(templates.Locate(QStringLiteral("TempID"), Variant(3)));
    // Read before Append, because afterwards the cursor stands on the new, empty row.
    const Variant caption = templates.FieldByName(QStringLiteral("TempValueCaption")).Value();
    templates.Append();
    // -1 marks a template that has no id yet; SaveTemplate replaces it with the next free one,
    // here 3 + 1.
    templates.FieldByName(QStringLiteral("TempID")).SetAsInteger(-1);
    templates.FieldByName(QStringLiteral("TempType")).SetAsInteger(4);
    templates.FieldByName(QStringLiteral("TempDesc")).SetAsString(QStringLiteral("样本副本"));
    templates.FieldByName(QStringLiteral("TempValueCount")).SetAsInteger(1);
    templates.FieldByName(QStringLiteral("TempValueCaption")).SetValue(caption);
    templates.Post();
    // The second argument names the template whose items and formula rows are copied. The header
    // comes from the current row, not from the source.
    const int copy = statementbook::SaveTemplate(templates, 3);
    EXPECT_EQ(copy, 4);
    // New ids are given in code order from 3112 on: 301 becomes 3112, 311 becomes 3113, 3111
    // becomes 3114, 312 becomes 3115 and 302 becomes 3116. In the codes the leading 3. turns into
    // 4.
    EXPECT_EQ(Items(4), (QStringList{"3112 4.01. 1 node", "3113 4.01.01. 2 node", "3114 4.01.01.01. 3 leaf",
                                     "3115 4.01.02. 2 leaf", "3116 4.02. 1 leaf"}));
    EXPECT_EQ(Lines(QStringLiteral("SELECT ItemID, AcctID, ItemAcctCode FROM T0200098 WHERE TempID = 4 ORDER BY ItemID")),
              (QStringList{"3112 1001 1001", "3113 1002 1002"}));
    // 302 = 301 + 311 has to become 3116 = 3112 + 3113. With the old ids left in, the copy would
    // add up items of its source.
    const auto sums = Db().Rows(QStringLiteral("SELECT ItemID, SumItemID FROM T0200099 WHERE TempID = 4 ORDER BY IDNum"));
    ASSERT_EQ(sums.size(), 2);
    EXPECT_EQ(sums[0][0].ToInt(), 3116);
    EXPECT_EQ(sums[0][1].ToInt(), 3112);
    EXPECT_EQ(sums[1][1].ToInt(), 3113);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0200095 WHERE TempID = 4")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0200097 WHERE TempID = 3")), 5) << "the source stays";

    // A plain new template takes the next id; the rows of the copy do not
    // change it.
    templates.Append();
    templates.FieldByName(QStringLiteral("TempID")).SetAsInteger(-1);
    templates.FieldByName(QStringLiteral("TempType")).SetAsInteger(1);
    templates.FieldByName(QStringLiteral("TempDesc")).SetAsString(QStringLiteral("新表"));
    templates.FieldByName(QStringLiteral("TempValueCount")).SetAsInteger(1);
    EXPECT_EQ(statementbook::SaveTemplate(templates), 5);
}

TEST_P(TemplateStore, AFailedCopyWritesNothingAndTheRetryTakesTheIdAgain)
{
    ClientDataSet templates;
    Open(templates, QStringLiteral("QX_StatementBookTemplet"), QString());
    templates.Append();
    templates.FieldByName(QStringLiteral("TempID")).SetAsInteger(-1);
    templates.FieldByName(QStringLiteral("TempType")).SetAsInteger(4);
    templates.FieldByName(QStringLiteral("TempDesc")).SetAsString(QStringLiteral("副本"));
    templates.FieldByName(QStringLiteral("TempValueCount")).SetAsInteger(1);
    templates.Post();
    // The name is required: the template's insert fails after the lock and
    // the id were taken.
    templates.Edit();
    templates.FieldByName(QStringLiteral("TempDesc")).SetValue(Variant::Null());
    templates.Post();
    // A source is given here too, so the items of template 3 would follow if the header got
    // through.
    EXPECT_THROW(statementbook::SaveTemplate(templates, 3), std::exception);
    // One header, the sample's, and no item outside template 3: nothing of the failed copy is
    // left.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0200096")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0200097 WHERE TempID <> 3")), 0);
    // Back at -1, the row counts as new on the next save and not as a change to a template 4 that
    // does not exist.
    EXPECT_EQ(templates.FieldByName(QStringLiteral("TempID")).AsInteger(), -1);
    // Named, the retry lands with the id the failure gave back.
    templates.Edit();
    templates.FieldByName(QStringLiteral("TempDesc")).SetAsString(QStringLiteral("副本"));
    templates.Post();
    // The failed save stored nothing, so the highest template id is still 3 and 4 comes next once
    // more.
    EXPECT_EQ(statementbook::SaveTemplate(templates, 3), 4);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0200097 WHERE TempID = 4")), 5);
}

TEST_P(TemplateStore, TheLockRowIsInTheSetAndTakenBeforeTheIds)
{
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0000039 WHERE LockName = 'StatementTemplet'")).ToInt(), 1);
    // Lock and id are taken inside one server transaction, as in a save. The rollback at the end
    // gives the lock back and leaves the set as it was.
    QXDllExport::ServerBeginTrans();
    EXPECT_NO_THROW(statementbook::TakeTemplateLock());
    // One above 3111, the highest item id of the sample. Asking for it reserves nothing; it is the
    // lock that keeps a second session from getting the same number.
    EXPECT_EQ(statementbook::NextItemID(), 3112);
    QXDllExport::ServerRollbackTrans();
}

TEST_P(TemplateStore, ExportThenImportMakesANewTemplateWithRelinkedAccounts)
{
    // The chart knows code 1001 under id 77, while the sample has 1001 as id too. An import that
    // links by code therefore shows itself by a changed id.
    Db().Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode) "
                                "VALUES (77, '1001', '库存现金', 1, 1, '1.01.')"));
    // No account has the code 9999. The row still carries an id, so a null after the import proves
    // that the id in the file was not simply taken over.
    Db().Execute(QStringLiteral("UPDATE T0200098 SET ItemAcctCode = '9999', AcctID = 1002 WHERE ItemID = 311"));
    // A formula text with a line break inside, which has to survive a file that consists of one
    // line.
    Db().Execute(QStringLiteral("UPDATE T0200097 SET ItemValueDesc = ? WHERE ItemID = 302"),
                 {Variant(QStringLiteral("本期数 = BZ(1,1); \r\n上期 = BZ(1,2); "))});
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("样本.trp"));
    statementbook::WriteExchangeFile(file, 3);
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    // Read as bytes without text mode, so the line end is compared just as it was written.
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count('\n'), 1) << "one line: line breaks inside values are references";
    // The export only reads: the constant of 311 is still in the set, even though it does not
    // reach the imported template.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0200095")), 1);

    const int imported = statementbook::ImportExchangeFile(file);
    EXPECT_EQ(imported, 4);
    // The same ids and codes as for a copy of the sample, since both take numbers above 3111 in
    // code order.
    EXPECT_EQ(Items(4), (QStringList{"3112 4.01. 1 node", "3113 4.01.01. 2 node", "3114 4.01.01.01. 3 leaf",
                                     "3115 4.01.02. 2 leaf", "3116 4.02. 1 leaf"}));
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT TempDesc FROM T0200096 WHERE TempID = 4")).ToString(), QStringLiteral("样本"));
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT ItemValueDesc FROM T0200097 WHERE ItemID = 3116")).ToString(),
              QStringLiteral("本期数 = BZ(1,1); \r\n上期 = BZ(1,2); "));
    // 1001 is in the chart (id 77), 9999 is not: null, the code kept.
    EXPECT_EQ(Lines(QStringLiteral("SELECT ItemID, AcctID, ItemAcctCode FROM T0200098 WHERE TempID = 4 ORDER BY ItemID")),
              (QStringList{"3112 77 1001", "3113 null 9999"}));
    EXPECT_EQ(Lines(QStringLiteral("SELECT SumItemID FROM T0200099 WHERE TempID = 4 ORDER BY IDNum")),
              (QStringList{"3112", "3113"}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0200095 WHERE TempID = 4")), 0);
    // The relink touches every account row of the set.
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT AcctID FROM T0200098 WHERE ItemID = 301")).ToInt(), 77);
}

// The exported packet with one part's inner packet text changed (edit
// gets the part's XML text) or the outer rows changed.
QByteArray Mutated(const QString& packet, const std::function<void(ClientDataSet&)>& outer)
{
    ClientDataSet xml;
    xml.SetXMLData(packet);
    outer(xml);
    // Without this the bytes would carry the edits as pending changes rather than as the content
    // of an ordinary file.
    xml.MergeChangeLog();
    return xml.XMLData().toUtf8();
}

// The exchange packet holds one row for each part: XMLName names it and XMLData contains a
// complete packet of its own as text. A failed ASSERT leaves only this helper, which therefore
// returns void, and the caller goes on with an unedited part.
void EditPart(ClientDataSet& xml, const char* part, const std::function<QString(QString)>& edit)
{
    ASSERT_TRUE(xml.Locate(QStringLiteral("XMLName"), Variant(QString::fromLatin1(part))));
    xml.Edit();
    platform::Field& data = xml.FieldByName(QStringLiteral("XMLData"));
    data.SetAsString(edit(data.AsString()));
    xml.Post();
}

TEST_P(TemplateStore, AMalformedFileWritesNothing)
{
    // The last three bad files come from this one valid export, so what they are refused for is
    // the one thing changed in them.
    const QString good = statementbook::ExportPacket(3);
    const int templates = Count(QStringLiteral("SELECT COUNT(*) FROM T0200096"));
    const int items = Count(QStringLiteral("SELECT COUNT(*) FROM T0200097"));
    // The inner packet stays consistent: it declares a width of 200 and its name has 120
    // characters. Reading it is therefore no obstacle, and the import has to fail on the length
    // further on.
    const QByteArray tooLong = Mutated(good, [](ClientDataSet& xml) {
        EditPart(xml, "Temp", [](QString text) {
            return text.replace(QStringLiteral("WIDTH=\"100\""), QStringLiteral("WIDTH=\"200\""))
                .replace(QStringLiteral("样本"), QString(120, u'长'));
        });
    });
    // The outer packet is readable, but the row with the subtotals is missing altogether.
    const QByteArray noSum = Mutated(good, [](ClientDataSet& xml) {
        ASSERT_TRUE(xml.Locate(QStringLiteral("XMLName"), Variant(QStringLiteral("Sum"))));
        xml.Delete();
    });
    // The outer packet is intact and its item part is cut in the middle, so the damage shows only
    // once that part is read.
    const QByteArray badItems = Mutated(good, [](ClientDataSet& xml) {
        EditPart(xml, "Item", [](const QString& text) { return text.left(text.size() / 2); });
    });
    // Guards the replacements above: had the searched texts not occurred, the name would still be
    // the valid one and the import would rightly succeed.
    ASSERT_NE(tooLong, good.toUtf8());
    for (const QByteArray& bytes :
         {QByteArray("not a packet"), QByteArray(), good.left(good.size() / 2).toUtf8(), tooLong, noSum, badItems}) {
        // Both counts are compared after each input, so a partly written import is traced to the
        // input that caused it.
        EXPECT_THROW(statementbook::ImportPacket(bytes), std::exception) << bytes.left(60).toStdString();
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0200096")), templates);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0200097")), items);
    }
    // The same file once whole lands.
    EXPECT_EQ(statementbook::ImportPacket(good.toUtf8()), 4);
}

TEST_P(TemplateStore, RebuildingTheFormulaTexts)
{
    // The sample gives its items ConstType 1; with type 3 the text of 311 shows the stored amount
    // 5.
    Db().Execute(QStringLiteral("UPDATE T0200097 SET [Const] = 1, ConstType = 3 WHERE ItemID = 311"));
    // 312 has no terms at all, so its old text must be removed rather than left standing.
    Db().Execute(QStringLiteral("UPDATE T0200097 SET ItemValueDesc = 'old' WHERE ItemID = 312"));
    // A second term for 301 in the same column, so that its text has to join two functions.
    Db().Execute(QStringLiteral("INSERT INTO T0200098 (TempID, ItemID, RowID, ColNum, IDNum, SumType, AcctValueType, AcctID, "
                                "ItemAcctCode) VALUES (3, 301, 9, 1, 2, '+', 'C', 1002, '1002')"));
    ClientDataSet items;
    OpenItems(items, 3);
    // The caption packet supplies the title 本期数 and the column source C, which appears as the
    // second argument of the account functions.
    const QString caption = Db().Value(QStringLiteral("SELECT TempValueCaption FROM T0200096 WHERE TempID = 3")).ToString();
    statementbook::RebuildFormulaTexts(items, 3, caption);
    const auto text = [&](int id) {
        return Db().Value(QStringLiteral("SELECT ItemValueDesc FROM T0200097 WHERE ItemID = ?"), {Variant(id)});
    };
    EXPECT_EQ(text(301).ToString(), QStringLiteral("本期数 = Y('1001','C')+C('1002','C'); "));
    EXPECT_EQ(text(302).ToString(), QStringLiteral("本期数 = BZ(1,1)+BZ(1,2); "));
    // Comparing just the start leaves open how many decimals follow the 5.
    EXPECT_TRUE(text(311).ToString().startsWith(QStringLiteral("本期数 = Y('1002','C')+5")));
    EXPECT_TRUE(text(312).IsNull()) << "an item without terms has no text";
}

TEST_P(TemplateStore, OpeningMendsTheValueTypesOnce)
{
    // The following statements prepare what is to be mended and what is not: a remark that gets
    // replaced, one of the user's own, two missing value types and a missing lock row.
    Db().Execute(QStringLiteral("UPDATE T0100006 SET Remark = '本年累计发生额' WHERE PropType = 'AcctValueType' AND PropValue = 'FL'"));
    Db().Execute(QStringLiteral("UPDATE T0100006 SET Remark = '自定' WHERE PropType = 'AcctValueType' AND PropValue = 'DL'"));
    Db().Execute(QStringLiteral("DELETE FROM T0100006 WHERE PropType = 'AcctValueType' AND PropValue IN ('SY', 'SL')"));
    Db().Execute(QStringLiteral("DELETE FROM T0000039 WHERE LockName = 'StatementTemplet'"));
    // True tells that something was written; the second call further down returns false.
    EXPECT_TRUE(statementbook::MendValueTypes());
    const auto remark = [&](const char* value) {
        return Db()
            .Value(QStringLiteral("SELECT Remark FROM T0100006 WHERE PropType = 'AcctValueType' AND PropValue = ?"),
                   {Variant(QString::fromLatin1(value))})
            .ToString();
    };
    EXPECT_EQ(remark("FL"), QStringLiteral("年度累计发生额"));
    // JL was not touched above, so this is its remark either way.
    EXPECT_EQ(remark("JL"), QStringLiteral("年度累计借方发生额"));
    EXPECT_EQ(remark("DL"), QStringLiteral("自定")) << "a remark of the user's own stays";
    EXPECT_EQ(remark("SY"), QStringLiteral("利润表期间实际发生额"));
    EXPECT_EQ(remark("SL"), QStringLiteral("利润表年度实际发生额"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0000039 WHERE LockName = 'StatementTemplet'")), 1);
    EXPECT_FALSE(statementbook::MendValueTypes()) << "nothing left to mend";
    // The second call did not insert SY once more.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0100006 WHERE PropType = 'AcctValueType' AND PropValue = 'SY'")), 1);
}

// Two sessions adding a top item to one template at the same moment, each
// in one transaction: the lock, the highest id, the code after the last
// top item, the insert, a moment's wait, the commit. The second waits for
// the first's commit and lands on its tree, or fails and rolls back; never
// a duplicate id or code.
TEST_P(TemplateStore, TwoSessionsAddingItemsTakeDistinctIdsAndCodes)
{
    constexpr int Sessions = 2;
    // The two sessions connect through sockets and need a listening server, which may be running
    // already.
    if (!env->server.ServerStarted())
        env->server.StartServer();
    // Holds both threads until each has its connection. Otherwise one could commit before the
    // other has even logged in, and the lock would not be tested.
    std::latch ready(Sessions);
    std::vector<std::string> failures(Sessions);
    std::vector<bool> saved(Sessions, false);
    std::vector<std::thread> threads;
    for (int s = 0; s < Sessions; ++s)
        threads.emplace_back([&, s] {
            // Set just before the thread counts itself at the latch. If it fails earlier, the
            // outer catch counts down in its place, or the other thread would wait forever.
            bool arrived = false;
            try {
                auto c = tallytest::AdminSocketSession(env->server);
                // The outcome of the batch is asked for separately; null or empty means no error.
                // Thrown as an exception, an error takes the same way to the rollback as the
                // others.
                const auto lastError = [&] {
                    const Variant e = c->Call(QStringLiteral("GetLastErrorInfo"));
                    return e.IsNull() || e.IsEmpty() ? QString() : e.ToString();
                };
                arrived = true;
                ready.arrive_and_wait();
                c->Call(QStringLiteral("BeginTrans"));
                try {
                    // The lock comes before any reading. If the highest id were read first, both
                    // sessions could see 3111 and both would take 3112.
                    c->Call(QStringLiteral("ExecuteBatch"), {Variant(statementbook::TemplateLockBatch())});
                    if (const QString e = lastError(); !e.isEmpty())
                        throw platform::Error(e);
                    // 3112 for the session that gets the lock first and 3113 for the other, which
                    // reads only after the first commit.
                    const int id = c->Call(QStringLiteral("GetFieldMaxValue"),
                                           {Variant(QStringLiteral("T0200097")), Variant(QStringLiteral("ItemID")), Variant(QString())})
                                       .ToInt() + 1;
                    // Read under the lock too, so the second session's tree already holds the item
                    // of the first.
                    ClientDataSet items;
                    items.SetRemoteServer(c.get());
                    items.SetProviderName(QStringLiteral("QX_StatementBookTempletItem"));
                    items.SetCommandText(QStringLiteral("WHERE TempID = 3 ORDER BY ItemLevelCode"));
                    items.Open();
                    QList<statementbook::ItemRow> tree = statementbook::ItemRows(items);
                    statementbook::ItemPlace place;
                    place.tempID = 3;
                    place.itemID = id;
                    place.parentCode = statementbook::TemplateRoot(3);
                    // The last entry stands for the place behind the last top item. The sample has
                    // two of them, so the first session gets entry 1 and the code 3.03., the
                    // second entry 2 and 3.04.
                    place.afterEntry = int(statementbook::PositionChoices(tree, 3, place.parentCode, id).size()) - 1;
                    const QString code = statementbook::PlaceItem(tree, place);
                    // An item placed last renumbers no sibling, so the new row is the only one to
                    // write; the other rows of the placed tree are as loaded.
                    items.Append();
                    items.FieldByName(QStringLiteral("TempID")).SetAsInteger(3);
                    items.FieldByName(QStringLiteral("ItemID")).SetAsInteger(id);
                    items.FieldByName(QStringLiteral("ItemLevelCode")).SetAsString(code);
                    items.FieldByName(QStringLiteral("PItemLevelCode")).SetAsString(place.parentCode);
                    items.FieldByName(QStringLiteral("ItemName")).SetAsString(QStringLiteral("会话%1").arg(s));
                    for (const char* f : {"ItemLevels", "CoteNum", "ConstType"})
                        items.FieldByName(QString::fromLatin1(f)).SetAsInteger(1);
                    // A top item has no indent, in keeping with level 1 above.
                    items.FieldByName(QStringLiteral("IndentCharact")).SetAsInteger(0);
                    items.FieldByName(QStringLiteral("IsNode")).SetAsBoolean(true);
                    for (const char* f : {"TextTitle", "Subtotal", "Const", "ReversalSign", "ActiveAccount", "PassiveAccount"})
                        items.FieldByName(QString::fromLatin1(f)).SetAsBoolean(false);
                    items.FieldByName(QStringLiteral("DummyTitle")).SetAsBoolean(true);
                    items.Post();
                    // 0 allows no errors, and the result is the number of errors that occurred, so
                    // anything but 0 has to end in the rollback.
                    if (items.ApplyUpdates(0) != 0)
                        throw platform::Error(QStringLiteral("apply failed"));
                    // Keeps the transaction open a moment longer, so that the other session really
                    // comes to wait for the lock.
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                    c->Call(QStringLiteral("CommitTrans"));
                    saved[size_t(s)] = true;
                } catch (const std::exception&) {
                    // Ends the transaction and with it the lock, so the other session can go on.
                    // The failures list is not filled here; it is for trouble with the session
                    // itself.
                    c->Call(QStringLiteral("RollbackTrans"));
                }
            } catch (const std::exception& e) {
                failures[size_t(s)] = e.what();
                if (!arrived)
                    ready.count_down();
            }
        });
    // The results are read only after both threads have ended.
    for (std::thread& t : threads)
        t.join();
    for (const std::string& f : failures)
        EXPECT_TRUE(f.empty()) << f;
    EXPECT_TRUE(saved[0] || saved[1]);
    // The lock makes the second wait for the first's commit (PostgreSQL's
    // row lock, SQLite's write lock within its busy wait): both land.
    EXPECT_TRUE(saved[0] && saved[1]);
    const int landed = int(saved[0]) + int(saved[1]);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0200097 WHERE TempID = 3")), 5 + landed);
    // As many different codes as items, so the sessions did not take the same place.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(DISTINCT ItemLevelCode) FROM T0200097 WHERE TempID = 3")), 5 + landed);
    ClientDataSet items;
    OpenItems(items, 3);
    // Reads the tree afresh and checks the rest: no gap, equal widths and right leaf flags after
    // both inserts.
    EXPECT_EQ(statementbook::CheckTree(statementbook::ItemRows(items), 3), QString());
}

// The template list: opening on type 1 with no template, the items of a
// chosen template with their detail and states, deleting a last child
// through the question (the parent a leaf again and deletable), deleting
// the last template of a type, an export through the form, and a level
// that only browses. Picture: statement-template-list.png.
TEST_P(TemplateStore, TheTemplateListBrowsesAndDeletes)
{
    // Takes the place of the message dialogs: Answer prepares a reply, and seen collects the texts
    // with their kind in front.
    tallytest::RecordedMessages messages;
    std::unique_ptr<TStatementBookTempletBForm> form(TQXCustomForm::Create<TStatementBookTempletBForm>());
    bool canShow = true;
    form->PrepareModule(canShow);
    form->resize(1100, 460);
    form->show();
    // Lets the form handle its pending events, so that the visibility checks see its final state.
    QApplication::processEvents();
    // The sample has type 4, so under type 1 there is no template to choose. Import works without
    // one, export does not.
    EXPECT_EQ(form->CurrentType(), 1);
    EXPECT_EQ(form->CurrentTemplate(), 0);
    EXPECT_TRUE(form->lbEmpty->isVisible());
    EXPECT_TRUE(form->btnImport->isEnabled());
    EXPECT_FALSE(form->btnExport->isEnabled());

    form->ChooseType(4);
    ASSERT_EQ(form->edTempDesc->count(), 1);
    form->ChooseTemplate(3);
    QApplication::processEvents();
    EXPECT_FALSE(form->lbEmpty->isVisible());
    EXPECT_EQ(form->cdsData->RecordCount(), 5);
    // The cursor starts on the first row, 301.
    EXPECT_EQ(form->edItemName->text(), QStringLiteral("甲"));
    EXPECT_FALSE(form->btnDeleteItem->isEnabled()) << "the first item has children";
    EXPECT_TRUE(form->btnExport->isEnabled());
    EXPECT_TRUE(form->btnDeleteTemp->isVisible());
    EXPECT_TRUE(form->grab().save(QStringLiteral("statement-template-list.png")));

    // The states follow the cursor once, 200 ms after its first move: a
    // second move while the timer runs does not restart it.
    const auto wait = [](int ms) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    // Ends when the timer has fired and stopped, so the button states belong to the current row
    // afterwards.
    const auto settle = [&] {
        while (form->Timer->isActive())
            wait(5);
    };
    ASSERT_TRUE(form->cdsData->Locate(QStringLiteral("ItemID"), Variant(312)));
    ASSERT_TRUE(form->Timer->isActive());
    // Still the state of 301, which cannot be deleted because of its children, although the cursor
    // is already on 312.
    EXPECT_FALSE(form->btnDeleteItem->isEnabled()) << "not yet";
    wait(60);
    // After 60 ms some 140 are left. A restart by the second move would bring the remaining time
    // back up to 200, which the comparison would catch.
    const int left = form->Timer->remainingTime();
    ASSERT_TRUE(form->cdsData->Locate(QStringLiteral("ItemID"), Variant(3111)));
    EXPECT_LE(form->Timer->remainingTime(), left);
    settle();
    // 3111, where the cursor came to rest, has no children.
    EXPECT_TRUE(form->btnDeleteItem->isEnabled());
    // The shell's actions while the list is active.
    env->frame.calls.clear();
    form->UpdateShellActions();
    for (const char* call : {"Action DataFind 0 1", "Action sbSortBy 0 1", "Action sbAccessories 0 1", "Action BillSetup 0 1"})
        EXPECT_TRUE(env->frame.calls.contains(QLatin1String(call))) << call;

    // 312 is the last row under 301 once 311 (with 3111) is gone.
    messages.Answer({1});
    form->DeleteItem();
    ASSERT_TRUE(form->cdsData->Locate(QStringLiteral("ItemID"), Variant(311)));
    messages.Answer({1});
    form->DeleteItem();
    ASSERT_TRUE(form->cdsData->Locate(QStringLiteral("ItemID"), Variant(312)));
    messages.Answer({1});
    form->DeleteItem();
    EXPECT_EQ(Items(3), (QStringList{"301 3.01. 1 leaf", "302 3.02. 1 leaf"}));
    ASSERT_TRUE(form->cdsData->Locate(QStringLiteral("ItemID"), Variant(301)));
    settle();
    EXPECT_TRUE(form->btnDeleteItem->isEnabled()) << "a leaf again";
    EXPECT_TRUE(messages.seen.contains(QStringLiteral("question 是否删除“甲一一”报表项？"))) << messages.seen.join(u'|').toStdString();

    // A question answered no deletes nothing.
    messages.Answer({2});
    form->DeleteItem();
    EXPECT_EQ(Items(3).size(), 2);

    QTemporaryDir dir;
    // Replaces the file dialog. The name it returns has no extension, and the check below shows
    // that the export adds .trp.
    form->AskSaveName = [&](const QString& proposed) {
        EXPECT_EQ(proposed, QStringLiteral("样本.trp"));
        return dir.filePath(QStringLiteral("出口"));
    };
    form->ExportTemplate();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("出口.trp"))));

    // The only template of type 4 goes, which empties the choice and brings the empty label back.
    messages.Answer({1});
    form->DeleteTemplate();
    EXPECT_EQ(form->CurrentTemplate(), 0);
    EXPECT_EQ(form->edTempDesc->count(), 0);
    EXPECT_TRUE(form->lbEmpty->isVisible());
    EXPECT_TRUE(messages.seen.contains(QStringLiteral("question 确定删除 样本 报表吗？")));

    // Import through the form selects the new template under its type.
    form->ChooseType(1);
    form->AskOpenName = [&] { return dir.filePath(QStringLiteral("出口.trp")); };
    form->ImportTemplate();
    EXPECT_EQ(form->CurrentType(), 4);
    EXPECT_EQ(form->CurrentTemplate(), 1) << "the set has no template left: the first id";
    // The file was exported after the deletes, so it holds just 301 and 302.
    EXPECT_EQ(form->cdsData->RecordCount(), 2);

    // A file that is no packet: the warning, nothing written, the list as
    // the server has it with the template still chosen.
    QFile bad(dir.filePath(QStringLiteral("坏.trp")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The beginning of a packet, broken off inside its first tag.
    bad.write("<DATAPACKET");
    bad.close();
    // Cleared so that the comparison of the whole list sees the messages of this import alone.
    messages.seen.clear();
    form->AskOpenName = [&] { return bad.fileName(); };
    form->ImportTemplate();
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("warning 所选文件不是报表模板文件。")});
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0200096")), 1);
    EXPECT_EQ(form->CurrentTemplate(), 1);
    EXPECT_EQ(form->cdsData->RecordCount(), 2);
}

TEST_P(TemplateStore, AReadOnlyLevelOnlyBrowses)
{
    // Lowers the right that SetUp granted. It happens before the form is created, so the form
    // meets the lower level from the start.
    Db().Execute(QStringLiteral("UPDATE T0010021 SET RightValue = 2 WHERE ObjType = 2090 AND UserGroup = %1")
                     .arg(tallytest::PluginFixture::UserGroup));
    std::unique_ptr<TStatementBookTempletBForm> form(TQXCustomForm::Create<TStatementBookTempletBForm>());
    bool canShow = true;
    form->PrepareModule(canShow);
    form->ChooseType(4);
    form->ChooseTemplate(3);
    // 302 is a leaf and could be deleted with the full right, so a disabled button here comes from
    // the right and not from the item.
    ASSERT_TRUE(form->cdsData->Locate(QStringLiteral("ItemID"), Variant(302)));
    EXPECT_EQ(form->cdsData->RecordCount(), 5);
    for (QPushButton* b : {form->btnDeleteItem, form->btnExport, form->btnImport, form->btnRefreshValueDesc})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    // The form is not shown in this test, and isVisible would be false in any case. isVisibleTo
    // tells whether the button would appear together with the form.
    EXPECT_FALSE(form->btnDeleteTemp->isVisibleTo(form.get()));
}

// The header editor's count rules, its empty tables and name check, and
// the list's create, copy and cancel through it. Picture:
// statement-template-header.png.
TEST_P(TemplateStore, TheHeaderEditorsCountsTablesAndSaves)
{
    tallytest::RecordedMessages messages;
    ClientDataSet templates;
    Open(templates, QStringLiteral("QX_StatementBookTemplet"), QString());
    templates.Append();
    templates.FieldByName(QStringLiteral("TempID")).SetAsInteger(-1);
    templates.FieldByName(QStringLiteral("TempType")).SetAsInteger(2);
    templates.FieldByName(QStringLiteral("TempValueCount")).SetAsInteger(1);
    // The editor works on the current row of the bound data set, here the row being inserted with
    // a count of 1.
    TStatementBookTempletAForm editor;
    editor.Bind(&templates, QStringLiteral(" 财务报表：新建"));
    editor.Open();
    ClientDataSet& v = *editor.cdsValueCaption;
    // A row reads RowID, colon, then column number, constant source and default: 1:1LY is row 1
    // with column 1, L and Y. A row beyond the count shows nothing behind its colon.
    const auto rows = [&] {
        QStringList out;
        for (v.First(); !v.Eof(); v.Next())
            out << QStringLiteral("%1:%2%3%4")
                       .arg(v.FieldByName(QStringLiteral("RowID")).AsInteger())
                       .arg(v.FieldByName(QStringLiteral("ColNum")).AsString(),
                            v.FieldByName(QStringLiteral("ConstSource")).AsString(),
                            v.FieldByName(QStringLiteral("ValueDefault")).AsString());
        return out.join(u' ');
    };
    EXPECT_EQ(rows(), QStringLiteral("1:1LY 2: 3: 4: 5: 6: 7: 8: 9: 10:"));
    // The lower limit is the count the editor opened with, here 1. The upper one follows the ten
    // rows of the table: 11 is refused, while 10 is accepted further down. An empty text means
    // accepted.
    EXPECT_EQ(editor.SetValueCount(0), QStringLiteral("报表每栏取值列数必须大于1"));
    EXPECT_EQ(editor.SetValueCount(11), QStringLiteral("系统限制报表每栏取值列数必须小于10"));
    EXPECT_EQ(editor.SetValueCount(2), QString());
    ASSERT_TRUE(v.Locate(QStringLiteral("RowID"), Variant(1)));
    v.Edit();
    // F instead of L makes row 1 differ from a fresh one, so the next check can tell whether
    // raising the count keeps or resets it.
    v.FieldByName(QStringLiteral("ConstSource")).SetAsString(QStringLiteral("F"));
    v.FieldByName(QStringLiteral("Caption")).SetAsString(QStringLiteral("本期数"));
    v.Post();
    EXPECT_EQ(editor.SetValueCount(4), QString());
    EXPECT_EQ(rows(), QStringLiteral("1:1LY 2:2LY 3:3LY 4:4LY 5: 6: 7: 8: 9: 10:")) << "2 → 4 resets 1 and 2 too";
    editor.edTempDesc->setText(QStringLiteral("新利润表"));
    editor.show();
    QApplication::processEvents();
    EXPECT_TRUE(editor.grab().save(QStringLiteral("statement-template-header.png")));
    editor.hide();
    // The name was only needed for the picture; the check of the required name below wants an
    // empty field.
    editor.edTempDesc->clear();
    EXPECT_EQ(editor.SetValueCount(10), QString());
    EXPECT_EQ(editor.SetValueCount(1), QString()) << "down to the count it opened with";
    // The editor writes the count into the bound row at once, not just on Save.
    EXPECT_EQ(templates.FieldByName(QStringLiteral("TempValueCount")).AsInteger(), 1);

    // 15 column groups from an empty table.
    editor.RunCoteForm = [](TStatementBookTempletCoteForm& cote) {
        EXPECT_EQ(cote.cdsCaption->RecordCount(), 15);
        cote.cdsCaption->First();
        EXPECT_EQ(cote.cdsCaption->FieldByName(QStringLiteral("Caption")).AsString(), QStringLiteral("项目"));
        EXPECT_EQ(cote.cdsCaption->FieldByName(QStringLiteral("RowCaption")).AsString(), QStringLiteral("行号"));
        cote.cdsCaption->Last();
        EXPECT_EQ(cote.cdsCaption->FieldByName(QStringLiteral("ColNum")).AsInteger(), 15);
        EXPECT_FALSE(cote.cdsCaption->FieldByName(QStringLiteral("HideRN")).AsBoolean());
        return true;
    };
    editor.EditGroups();
    EXPECT_FALSE(templates.FieldByName(QStringLiteral("TempCoteCaption")).AsString().isEmpty());

    // The name is required.
    EXPECT_FALSE(editor.Save());
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("warning 必须输入报表名称。")});
    editor.edTempDesc->setText(QStringLiteral("新利润表"));
    EXPECT_TRUE(editor.Save());
    ClientDataSet saved;
    saved.SetXMLData(templates.FieldByName(QStringLiteral("TempValueCaption")).AsString());
    // The table keeps its ten rows even though the count is 1.
    EXPECT_EQ(saved.RecordCount(), 10);
    templates.Cancel();

    // A stored count 0 opens as 2, written into the row.
    Db().Execute(QStringLiteral("UPDATE T0200096 SET TempValueCount = 0, TempValueCaption = NULL WHERE TempID = 3"));
    // Closing and opening again fetches the row just changed behind the data set's back.
    templates.Close();
    templates.Open();
    ASSERT_TRUE(templates.Locate(QStringLiteral("TempID"), Variant(3)));
    templates.Edit();
    editor.Open();
    EXPECT_EQ(templates.FieldByName(QStringLiteral("TempValueCount")).AsInteger(), 2);
    EXPECT_EQ(rows(), QStringLiteral("1:1LY 2:2LY 3: 4: 5: 6: 7: 8: 9: 10:"));
    // The limit now follows the 2 it opened with, so 1, which was accepted before, is refused.
    EXPECT_EQ(editor.SetValueCount(1), QStringLiteral("报表每栏取值列数必须大于2"));
    templates.Cancel();
}

TEST_P(TemplateStore, TheListCreatesCopiesAndCancelsThroughTheHeaderEditor)
{
    tallytest::RecordedMessages messages;
    std::unique_ptr<TStatementBookTempletBForm> form(TQXCustomForm::Create<TStatementBookTempletBForm>());
    bool canShow = true;
    form->PrepareModule(canShow);
    QString name;
    // Plays the user in the header editor: an empty name cancels, another one is typed in and
    // saved. name is captured by reference, so setting it before EditTemplate decides what
    // happens.
    form->RunHeaderEditor = [&](TStatementBookTempletAForm& editor) {
        if (name.isEmpty())
            return false;
        editor.edTempDesc->setText(name);
        return editor.Save();
    };
    form->ChooseType(4);
    form->ChooseTemplate(3);
    name = QStringLiteral("样本副本");
    // The copy is made from the template chosen in the list, here 3, and the list moves on to the
    // new one.
    form->EditTemplate(TStatementBookTempletBForm::TemplateEdit::Copy);
    EXPECT_EQ(form->CurrentType(), 4);
    EXPECT_EQ(form->CurrentTemplate(), 4);
    EXPECT_EQ(form->edTempDesc->currentText(), name);
    EXPECT_EQ(form->cdsData->RecordCount(), 5);
    // Both account rows of the sample came along, so the form passed the source on to the save.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0200098 WHERE TempID = 4")), 2);

    name.clear();   // cancelled: nothing new, nothing left in the set
    form->EditTemplate(TStatementBookTempletBForm::TemplateEdit::Create);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0200096")), 2);
    // The row begun for the cancelled template is gone from the open list, not only missing in the
    // database.
    EXPECT_EQ(form->cdsTemp->RecordCount(), 2);

    // Another type than before, so that the new template has to be found under the type it was
    // created for.
    form->ChooseType(2);
    name = QStringLiteral("利润表（新）");
    form->EditTemplate(TStatementBookTempletBForm::TemplateEdit::Create);
    EXPECT_EQ(form->CurrentType(), 2);
    EXPECT_EQ(form->CurrentTemplate(), 5);
    // The label also shows for a chosen template that has no items yet.
    EXPECT_TRUE(form->lbEmpty->isVisibleTo(form.get()));

    name = QStringLiteral("利润表（改）");
    // Renaming keeps the id: the row of template 5 gets the new name, and the choice in the list
    // follows.
    form->EditTemplate(TStatementBookTempletBForm::TemplateEdit::Rename);
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT TempDesc FROM T0200096 WHERE TempID = 5")).ToString(), name);
    EXPECT_EQ(form->edTempDesc->currentText(), name);
}

// The item editor: the six checks in order, a new item at a chosen
// place, a save over a tree another session changed (rolled back, the
// input kept, id −1 again) and its retry, continuous adding, a move to
// another level, and a text title keeping its account rows. Picture:
// statement-template-item.png.
TEST_P(TemplateStore, TheItemEditorChecksPlacesAndRetries)
{
    tallytest::RecordedMessages messages;
    TStatementBookTempletMForm editor;
    // Template, parent code and caption packet have to be set before Open, which fills the fields
    // from them. 3. is the root code, so the parent shows as 没有.
    editor.TempID = 3;
    editor.ParentCode = QStringLiteral("3.");
    editor.ValueCaption = Db().Value(QStringLiteral("SELECT TempValueCaption FROM T0200096 WHERE TempID = 3")).ToString();
    editor.Open(QStringLiteral(" 财务报表项：添加"));
    EXPECT_EQ(editor.edParent->currentText(), QStringLiteral("没有"));
    EXPECT_EQ(editor.edPosition->currentText(), QStringLiteral("之后　乙")) << "a new item goes last";
    editor.edItemName->setText(QStringLiteral("丙"));
    // Clears the messages first, so a refused save has to give this one warning and no other. The
    // steps below mend the field refused last and spoil the next one, which shows the order of the
    // checks.
    const auto refused = [&](const char* text) {
        messages.seen.clear();
        EXPECT_FALSE(editor.Save());
        EXPECT_EQ(messages.seen, QStringList{QStringLiteral("warning ") + QString::fromUtf8(text)});
    };
    editor.edCoteNum->clear();
    refused("必须输入栏号。");
    editor.edCoteNum->setText(QStringLiteral("1"));
    editor.edIndent->clear();
    refused("必须输入缩进字符。");
    editor.edIndent->setText(QStringLiteral("2"));
    editor.edLevels->setCurrentIndex(-1);
    refused("必须选择报表项的级次。");
    editor.edLevels->setCurrentIndex(0);
    editor.edParent->setCurrentIndex(-1);
    refused("必须选择报表项的父项。");
    editor.edParent->setCurrentIndex(0);
    editor.edPosition->setCurrentIndex(-1);
    refused("必须选择报表项所在父项中的位置。");
    // Index 0 is the first place, so 1 puts the new item behind 甲 and ahead of 乙.
    editor.edPosition->setCurrentIndex(1);   // after 甲
    refused("必须选择报表项输出数据类型。");
    // One of the output types is enough to pass the last check.
    editor.ckSubtotal->setChecked(true);

    // Another session renames 乙, which the insert renumbers: the save fails
    // whole and keeps the input.
    Db().Execute(QStringLiteral("UPDATE T0200097 SET ItemName = '他人' WHERE ItemID = 302"));
    messages.seen.clear();
    EXPECT_FALSE(editor.Save());
    ASSERT_EQ(messages.seen.size(), 1);
    EXPECT_TRUE(messages.seen[0].startsWith(QStringLiteral("warning ")));
    // Without the reset to -1 the retry would take the row for one that is already stored.
    EXPECT_EQ(editor.cdsData->FieldByName(QStringLiteral("ItemID")).AsInteger(), -1);
    EXPECT_EQ(editor.edItemName->text(), QStringLiteral("丙"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0200097 WHERE TempID = 3")), 5);
    // The renumbering of 302 was rolled back together with the insert.
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT ItemLevelCode FROM T0200097 WHERE ItemID = 302")).ToString(), QStringLiteral("3.02."));
    // With its old name back, the row matches what the editor loaded, so the retry works without
    // opening the editor again.
    Db().Execute(QStringLiteral("UPDATE T0200097 SET ItemName = '乙' WHERE ItemID = 302"));
    EXPECT_TRUE(editor.Save());
    EXPECT_EQ(editor.SavedItemID, 3112) << "the rolled-back id is given again";
    editor.show();
    QApplication::processEvents();
    EXPECT_TRUE(editor.grab().save(QStringLiteral("statement-template-item.png")));
    editor.hide();
    EXPECT_EQ(Items(3), (QStringList{"301 3.01. 1 node", "311 3.01.01. 2 node", "3111 3.01.01.01. 3 leaf",
                                     "312 3.01.02. 2 leaf", "3112 3.02. 1 leaf", "302 3.03. 1 leaf"}));
    // The 2 typed into the indent field becomes two ideographic spaces, even though this is a top
    // item.
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT ItemDesc FROM T0200097 WHERE ItemID = 3112")).ToString(),
              QString(2, QChar(0x3000)) + QStringLiteral("丙"));

    // Continuous adding: two children of 甲 at the end, one after the other.
    editor.ParentCode = QStringLiteral("3.01.");
    // 0 asks for a new item; an id asks for that item to be edited, as further down.
    editor.ItemID = 0;
    editor.ContinueAdding = true;
    editor.Open(QStringLiteral(" 财务报表项：添加"));
    // Level and parent follow from the parent code: 3.01. is 甲 at level 1, so its child is at
    // level 2.
    EXPECT_EQ(editor.edLevels->currentText(), QStringLiteral("2"));
    EXPECT_EQ(editor.edParent->currentText(), QStringLiteral("甲"));
    editor.edItemName->setText(QStringLiteral("甲三"));
    editor.ckDummyTitle->setChecked(true);
    EXPECT_TRUE(editor.Save());
    EXPECT_EQ(editor.cdsData->FieldByName(QStringLiteral("ItemID")).AsInteger(), -1) << "a new item again";
    EXPECT_EQ(editor.edParent->currentText(), QStringLiteral("甲"));
    editor.edItemName->setText(QStringLiteral("甲四"));
    // The output type is ticked for the second item as well, since the editor has gone on to a new
    // row.
    editor.ckDummyTitle->setChecked(true);
    EXPECT_TRUE(editor.Save());
    // 甲三 took 3113 and this one 3114. Behind 311, 312 and 甲三 it is the fourth child of 甲, hence
    // 01.04 in its code.
    EXPECT_EQ(editor.SavedItemID, 3114);
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT ItemLevelCode FROM T0200097 WHERE ItemID = 3114")).ToString(),
              QStringLiteral("3.01.04."));

    // 甲一 (with its child) moved to the top level, behind 乙.
    editor.ContinueAdding = false;
    editor.ItemID = 311;
    editor.ParentCode = QStringLiteral("3.01.");
    editor.Open(QStringLiteral(" 财务报表项：修改"));
    EXPECT_EQ(editor.edPosition->currentText(), QStringLiteral("第一个")) << "its own place";
    // A parent has to lie one level above the item, so a new level makes the old choice void and
    // empties the positions with it.
    editor.edLevels->setCurrentIndex(0);
    EXPECT_EQ(editor.edParent->currentIndex(), -1) << "no parent chosen at the new level";
    EXPECT_EQ(editor.edPosition->count(), 0);
    editor.edParent->setCurrentIndex(0);
    EXPECT_EQ(editor.edParent->currentText(), QStringLiteral("没有"));
    EXPECT_EQ(editor.edPosition->currentText(), QStringLiteral("之后　乙")) << "under another parent: last";
    EXPECT_TRUE(editor.Save());
    // 311 takes its child along, and 3111 goes from level 3 to 2. The three children left under
    // 301 close the gap, and 302 keeps 3.03. because 311 comes behind it.
    EXPECT_EQ(Items(3), (QStringList{"301 3.01. 1 node", "312 3.01.01. 2 leaf", "3113 3.01.02. 2 leaf",
                                     "3114 3.01.03. 2 leaf", "3112 3.02. 1 leaf", "302 3.03. 1 leaf",
                                     "311 3.04. 1 node", "3111 3.04.01. 2 leaf"}));
    // Opened afresh, so the check covers what the server has and not the editor's own rows.
    ClientDataSet items;
    OpenItems(items, 3);
    EXPECT_EQ(statementbook::CheckTree(statementbook::ItemRows(items), 3), QString());

    // 甲 as a text title keeps its account rows (its box stays ticked) and
    // lists them; its flags are cleared.
    editor.ItemID = 301;
    editor.ParentCode = QStringLiteral("3.");
    editor.Open(QStringLiteral(" 财务报表项：修改"));
    editor.ckTextTitle->setChecked(true);
    EXPECT_FALSE(editor.ckDummyTitle->isVisibleTo(&editor));
    EXPECT_TRUE(editor.Save());
    EXPECT_TRUE(Db().Value(QStringLiteral("SELECT TextTitle FROM T0200097 WHERE ItemID = 301")).ToBool());
    EXPECT_FALSE(Db().Value(QStringLiteral("SELECT DummyTitle FROM T0200097 WHERE ItemID = 301")).ToBool());
    // Built from the account row that was kept, with the column title and source C from the
    // caption packet.
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT ItemValueDesc FROM T0200097 WHERE ItemID = 301")).ToString(),
              QStringLiteral("本期数 = Y('1001','C'); "));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0200098 WHERE ItemID = 301")), 1);
}

// Runs the tests once on each backend; the function at the end puts the backend's text into the
// test name, so a failure tells which of the two it happened on.
INSTANTIATE_TEST_SUITE_P(Backends, TemplateStore,
                         ::testing::Values(tallytest::Backend::SQLite, tallytest::Backend::PostgreSQL),
                         [](const auto& param) { return tallytest::BackendText(param.param); });

} // namespace
