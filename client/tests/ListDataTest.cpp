// The list data on its own: names in any case, the not-found errors, the
// option datasets built from CDS_SysInitInfo, Reset and the connection.

#include "client/QXListDataDM.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"

#include <gtest/gtest.h>

using platform::ClientDataSet;
using platform::FieldType;

namespace {

// Packs a one-row dataset as text. Callers in this file pass the option field's own name as the
// value, so a dataset built from the packet later shows which field it came from: the packet for
// ComOption holds OptName "A" and OptValue "ComOption".
QString OptionPacket(const QString& value)
{
    ClientDataSet option;
    option.AddField(QStringLiteral("OptName"), FieldType::WideString, 20);
    option.AddField(QStringLiteral("OptValue"), FieldType::WideString, 20);
    option.CreateDataSet();
    option.AppendRecord({QStringLiteral("A"), value});
    option.MergeChangeLog();
    return option.XMLData();
}

// CDS_SysInitInfo as the log-in leaves it, with a packet in some of the
// option fields; added as a run-time dataset (tag 100).
void AddInitInfo(TQXListData& list, const QStringList& filled)
{
    auto init = std::make_unique<ClientDataSet>(QStringLiteral("CDS_SysInitInfo"));
    // Each option field is created whether or not it gets a packet. The ones left empty are what
    // LoadOptionDataSets has to pass over, and a name in filled has to be one of OptionNames,
    // since no other field exists here.
    for (const char* name : TQXListData::OptionNames)
        init->AddField(QLatin1String(name), FieldType::WideMemo);
    init->CreateDataSet();
    init->Append();
    for (const QString& name : filled)
        init->FieldByName(name).SetAsString(OptionPacket(name));
    init->Post();
    // The list takes ownership, so init is empty from here on. The data source name is the dataset
    // name without its CDS_ prefix.
    list.AddDataSet(std::move(init), QStringLiteral("SysInitInfo"), TQXListData::RunTimeTag);
}

// Turns an expected failure into a comparable text. An empty result means that nothing was thrown;
// an exception that is not a platform::Error passes through and fails the test.
QString ErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const platform::Error& e) {
        return e.Message();
    }
    return {};
}

TEST(ListData, FindsByNameInAnyCaseAndNamesWhatItLacks)
{
    TQXListData list;
    AddInitInfo(list, {});
    EXPECT_EQ(list.DataSetByName(QStringLiteral("cds_sysinitinfo")).Name(), QStringLiteral("CDS_SysInitInfo"));
    EXPECT_EQ(list.DataSourceByName(QStringLiteral("SYSINITINFO")).DataSet(), &list.DataSets(0));
    EXPECT_EQ(ErrorOf([&] { list.DataSetByName(QStringLiteral("CDS_Nothing")); }),
              QStringLiteral("ClientDataSet not find: CDS_Nothing"));
    EXPECT_EQ(ErrorOf([&] { list.DataSourceByName(QStringLiteral("Nothing")); }),
              QStringLiteral("DataSource not find: Nothing"));
}

TEST(ListData, OptionDatasetsComeFromFilledFieldsOnce)
{
    TQXListData list;
    AddInitInfo(list, {QStringLiteral("ComOption"), QStringLiteral("SalOption")});
    list.LoadOptionDataSets();
    // The init dataset at index 0 plus one for each of the two filled fields, in the order
    // ComOption, SalOption.
    ASSERT_EQ(list.DataSetCount(), 3);
    EXPECT_EQ(list.DataSets(1).Name(), QStringLiteral("CDS_ComOption"));
    EXPECT_EQ(list.DataSources(2).Name(), QStringLiteral("SalOption"));
    ClientDataSet& sal = list.DataSetByName(QStringLiteral("CDS_SalOption"));
    // OptionPacket stored the field's name as the value, so this shows that the dataset was built
    // from its own field and not from ComOption's packet.
    EXPECT_EQ(sal.FieldByName(QStringLiteral("OptValue")).AsString(), QStringLiteral("SalOption"));
    EXPECT_EQ(ErrorOf([&] { list.DataSetByName(QStringLiteral("CDS_FinOption")); }),
              QStringLiteral("ClientDataSet not find: CDS_FinOption"));
    // Both names exist by now, so a second load adds nothing; without that check the count would
    // be 5.
    list.LoadOptionDataSets();
    EXPECT_EQ(list.DataSetCount(), 3);
}

TEST(ListData, AddingAnExistingNameDoesNothing)
{
    TQXListData list;
    AddInitInfo(list, {});
    list.AddListDataSet(QStringLiteral("sysinitinfo"), QStringLiteral("QX_Other"));   // no connection: not opened
    EXPECT_EQ(list.DataSetCount(), 1);
    // Only the bare name is passed in; the dataset name is derived from it by adding CDS_.
    list.AddListDataSet(QStringLiteral("Currency"), QStringLiteral("QX_DMCurrency"));
    ASSERT_EQ(list.DataSetCount(), 2);
    EXPECT_EQ(list.DataSets(1).Name(), QStringLiteral("CDS_Currency"));
    EXPECT_EQ(list.DataSets(1).ProviderName(), QStringLiteral("QX_DMCurrency"));
    EXPECT_FALSE(list.DataSets(1).Active());
}

// A new session's lists: known names keep their objects and take the new
// provider, a run-time dataset no longer named goes, design-time ones stay.
TEST(ListData, SessionListsKeepKnownObjectsAndDropWhatTheSessionDoesNotName)
{
    TQXListData list;
    AddInitInfo(list, {});
    list.AddListDataSet(QStringLiteral("Currency"), QStringLiteral("QX_DMCurrency"));
    list.AddListDataSet(QStringLiteral("Gone"), QStringLiteral("QX_Gone"));
    // Tag 0 instead of RunTimeTag makes this a design-time dataset, which the session lists must
    // leave alone although they do not name it.
    list.AddDataSet(std::make_unique<ClientDataSet>(QStringLiteral("CDS_Design")), QStringLiteral("Design"), 0);
    // The addresses are kept to show below that the same objects survive; comparing names alone
    // would not notice a replaced object.
    ClientDataSet* init = &list.DataSetByName(QStringLiteral("CDS_SysInitInfo"));
    ClientDataSet* currency = &list.DataSetByName(QStringLiteral("CDS_Currency"));

    // No connection: nothing is opened, CDS_SysInitInfo keeps its rows.
    list.OpenSessionLists({{QStringLiteral("sysinitinfo"), QStringLiteral("QX_SysInitInfo")},
                           {QStringLiteral("CURRENCY"), QStringLiteral("QX_BMListDocCur")},
                           {QStringLiteral("Unit"), QStringLiteral("QX_DMUnit")}});
    // Four before and four after: CDS_Gone leaves and CDS_Unit comes. The count alone proves
    // little, so the single names are checked as well.
    ASSERT_EQ(list.DataSetCount(), 4);
    EXPECT_EQ(&list.DataSetByName(QStringLiteral("CDS_SysInitInfo")), init);
    EXPECT_EQ(&list.DataSetByName(QStringLiteral("CDS_Currency")), currency);
    EXPECT_EQ(currency->ProviderName(), QStringLiteral("QX_BMListDocCur"));
    EXPECT_NO_THROW(list.DataSetByName(QStringLiteral("CDS_Design")));
    EXPECT_EQ(list.DataSetByName(QStringLiteral("CDS_Unit")).ProviderName(), QStringLiteral("QX_DMUnit"));
    EXPECT_EQ(ErrorOf([&] { list.DataSetByName(QStringLiteral("CDS_Gone")); }),
              QStringLiteral("ClientDataSet not find: CDS_Gone"));
}

TEST(ListData, ResetDropsRunTimeObjectsAndKeepsTheConnection)
{
    TQXListData list;
    // The pointer serves only as a value to store and compare, so any distinct address will do.
    platform::AppServer* server = reinterpret_cast<platform::AppServer*>(&list);   // never called
    AddInitInfo(list, {QStringLiteral("ComOption")});
    list.AddDataSet(std::make_unique<ClientDataSet>(QStringLiteral("CDS_Design")), QStringLiteral("Design"), 0);
    list.SetConnection(server);
    // Index 1 is CDS_Design, added before the connection was set: SetConnection also reaches
    // datasets already in the list.
    EXPECT_EQ(list.DataSets(1).RemoteServer(), server);
    list.Reset();
    // CDS_SysInitInfo had the run-time tag and is gone, so CDS_Design moves up to index 0.
    ASSERT_EQ(list.DataSetCount(), 1);
    EXPECT_EQ(list.DataSets(0).Name(), QStringLiteral("CDS_Design"));
    EXPECT_EQ(list.Connection(), server);
    // The option datasets are read from CDS_SysInitInfo, so loading them after Reset fails on that
    // lookup.
    EXPECT_EQ(ErrorOf([&] { list.LoadOptionDataSets(); }), QStringLiteral("ClientDataSet not find: CDS_SysInitInfo"));
}

} // namespace
