#pragma once
// The fixture of the other stock bills' form tests (the other stock receipt,
// the other stock issue, the opening stock): StockFormTest on two-decimal
// amounts with automatic posting under CostCalCase "A", the posting's
// factory cleared after each test; and the steps those tests repeat: the
// header check in its order, item 1's stock in warehouse W1.

#include "client/DocPosting.h"
#include "modules/stockissue/tests/StockFormTest.h"

#include <gtest/gtest.h>

#include <QMap>
#include <initializer_list>
#include <utility>

namespace stockissuetest {

class OtherStockFormTest : public StockFormTest {
protected:
    void AfterLogin() override
    {
        UseTwoDecimals();
        SetPosting(false, "A");
    }
    void TearDown() override
    {
        DocPosting::RegisterFactory({});
        StockFormTest::TearDown();
    }

    // Clears the header's fields, then expects the form's check to refuse
    // each in turn, in the order given, with its text, and puts it back.
    template <class Form>
    static void ExpectHeaderChecks(Form& form, std::initializer_list<std::pair<const char*, const char*>> fields)
    {
        platform::ClientDataSet& entry = form.DM().cdsEntry;
        QMap<QString, platform::Variant> values;
        for (const auto& [field, text] : fields) {
            values[QLatin1String(field)] = entry.FieldByName(QLatin1String(field)).Value();
            entry.FieldByName(QLatin1String(field)).Clear();
        }
        billtest::Warnings w;
        for (const auto& [field, text] : fields) {
            w.texts.clear();
            EXPECT_FALSE(form.ValidateInput());
            EXPECT_EQ(w.texts, QStringList{QStringLiteral("information:") + QString::fromUtf8(text)});
            entry.FieldByName(QLatin1String(field)).SetValue(values[QLatin1String(field)]);
        }
    }

    // Item 1's stock in warehouse W1, as text.
    QString W1Stock() { return Value("SELECT InvCurr FROM T0101013 WHERE InvPartID = 1 AND InvWHCode = 'W1'"); }
};

} // namespace stockissuetest
