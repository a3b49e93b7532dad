// The provider unit's property helpers and the update-table editor columns.

#include "controls/QXProvider.h"

#include <QIdentityProxyModel>
#include <QStringListModel>
#include <gtest/gtest.h>

namespace {

// Four different situations end in the same nullptr: a property that holds no object, an unknown
// name, a null object and an object property that is currently unset. A caller therefore cannot
// tell them apart from the result. The text variant answers a null QString in the same way.
TEST(ProviderFunctions, PropertiesByName)
{
    QStringListModel source;
    QIdentityProxyModel proxy;
    proxy.setObjectName(QStringLiteral("代理"));
    proxy.setSourceModel(&source);

    EXPECT_EQ(QXProvider::GetObjectProperty(&proxy, "sourceModel"), &source);
    EXPECT_EQ(QXProvider::GetObjectProperty(&proxy, "objectName"), nullptr);   // not an object property
    EXPECT_EQ(QXProvider::GetObjectProperty(&proxy, "noSuchProperty"), nullptr);
    EXPECT_EQ(QXProvider::GetObjectProperty(nullptr, "sourceModel"), nullptr);
    // Clearing the source makes the lookup that returned &source above return nullptr, so the
    // value is read from the live object on each call.
    proxy.setSourceModel(nullptr);
    EXPECT_EQ(QXProvider::GetObjectProperty(&proxy, "sourceModel"), nullptr);

    EXPECT_EQ(QXProvider::GetStringProperty(&proxy, "objectName"), QStringLiteral("代理"));
    EXPECT_EQ(QXProvider::GetStringProperty(&proxy, "sourceModel"), QString());   // not a text property
    EXPECT_EQ(QXProvider::GetStringProperty(&proxy, "noSuchProperty"), QString());
}

TEST(ProviderFunctions, VarArrayFromStrings)
{
    // An empty list becomes a Null variant, not an array of length 0, so callers must test for
    // Null before ToArray.
    EXPECT_TRUE(QXProvider::VarArrayFromStrings({}).IsNull());
    const platform::Variant v = QXProvider::VarArrayFromStrings({QStringLiteral("a"), QString(), QStringLiteral("乙")});
    ASSERT_EQ(v.Type(), platform::VariantType::Array);
    const platform::VariantArray lines = v.ToArray();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].ToString(), QStringLiteral("a"));
    // The null string keeps its slot as a String element, so later entries do not shift: "乙" stays
    // at index 2.
    EXPECT_EQ(lines[1].Type(), platform::VariantType::String);
    EXPECT_EQ(lines[2].ToString(), QStringLiteral("乙"));
}

TEST(ProviderFunctions, UpdateTableEditorColumns)
{
    TQXUpdateTables tables;
    TQXUpdateTable& head = tables.AddUpdateTable();
    head.Alias = QStringLiteral("Head");
    head.SetTableName(QStringLiteral("T0810110"));
    // This table gets no Alias. The expected row shows "1" in that column, which equals its
    // zero-based position in the list.
    tables.AddUpdateTable().SetTableName(QStringLiteral("T0810120"));

    const QXProvider::UpdateTableColumns columns = QXProvider::UpdateTableEditorColumns(tables);
    EXPECT_EQ(columns.captions, (QStringList{QStringLiteral("Alias"), QStringLiteral("TableName")}));
    const QList<QStringList> expected = {{QStringLiteral("Head"), QStringLiteral("T0810110")},
                                         {QStringLiteral("1"), QStringLiteral("T0810120")}};
    EXPECT_EQ(columns.rows, expected);
}

} // namespace
