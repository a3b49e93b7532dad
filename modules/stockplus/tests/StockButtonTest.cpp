// The warehouse-stock button "仓库存量" of the stock lists on both
// backends: off on a row without a site (an item's total), on for a row
// with an item and a site, whatever field the list keeps its site in; a
// click asks the shell's stock enquiry for that item at that site.

#include "modules/stockplus/AbcBForm.h"
#include "modules/stockplus/InvStorageBForm.h"
#include "modules/stockplus/InvStorehouseBForm.h"
#include "modules/stockkit/StockBrowse.h"
#include "modules/stockplus/tests/StockPlusFixture.h"

#include "client/ChildShell.h"
#include "client/ShellFrame.h"

#include <QLineEdit>
#include <QToolButton>

namespace {

// The shell's stock enquiry, recorded as "site|item".
struct RecordedEnquiry : IQXPartInfoDialog {
    explicit RecordedEnquiry(QStringList& shown) : shown(shown) {}
    void ShowPart(const QString& siteCode, int partID) override { shown << siteCode + u'|' + QString::number(partID); }
    QStringList& shown;
};

class StockButton : public stockplustest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (IsSkipped())
            return;
        env->shell->SetPartInfoFactory(
            [this](IQXShell&) -> std::unique_ptr<IQXPartInfoDialog> { return std::make_unique<RecordedEnquiry>(shown); });
    }
    // Moves to the row whose fields hold the values ("-" for none); false
    // when there is none.
    static bool Go(platform::ClientDataSet& ds, const QStringList& fields, const QString& values)
    {
        for (ds.First(); !ds.Eof(); ds.Next()) {
            QStringList row;
            for (const QString& f : fields) {
                const platform::Field& field = ds.FieldByName(f);
                row << (field.IsNull() ? QStringLiteral("-") : field.AsString());
            }
            if (row.join(u'|') == values)
                return true;
        }
        return false;
    }
    QStringList shown;
};

TEST_P(StockButton, FollowsTheRowAndShowsTheEnquiryOfItsItemAtItsSite)
{
    // The current stock: the total row has no site.
    {
        auto form = std::make_unique<TInvStorageBForm>();
        bool canShow = true;
        form->PrepareModule(canShow);
        QToolButton* button = form->browse->sbForWHList;
        ASSERT_NE(button, nullptr);
        const QStringList keys{QStringLiteral("PartCode"), QStringLiteral("FTCode"), QStringLiteral("WHCode")};
        struct Step {
            const char* row;
            bool enabled;
            const char* shows;   // nullptr: nothing
        };
        for (const Step& step : {Step{"A01|-|-", false, nullptr}, Step{"A01|F2|-", true, "F2|1"},
                                 Step{"B01|F1|W1", true, "F1|2"}}) {
            SCOPED_TRACE(step.row);
            ASSERT_TRUE(Go(*form->cdsData, keys, QLatin1String(step.row)));
            if (form->Timer().OnTimeout)
                form->Timer().OnTimeout();   // the end of the delayed update
            EXPECT_EQ(button->isEnabled(), step.enabled);
            shown.clear();
            button->click();
            EXPECT_EQ(shown, step.shows ? QStringList{QLatin1String(step.shows)} : QStringList());
        }
    }
    // The stock by warehouse keeps the site in InvFTCode; the value shares
    // in FTCode.
    AtSite("F1");
    {
        auto form = OpenDefinitionList<TInvStorehouseBForm>("W002;QX_InvStorehouseList");
        ASSERT_TRUE(Go(*form->cdsData, {QStringLiteral("PartCode")}, QStringLiteral("B01")));
        ASSERT_TRUE(form->browse->sbForWHList->isEnabled());
        shown.clear();
        form->browse->sbForWHList->click();
        EXPECT_EQ(shown, QStringList{QStringLiteral("F1|2")});
    }
    {
        auto form = OpenDefinitionList<TAbcBForm>("W004;QX_InvAbcList");
        ASSERT_TRUE(Go(*form->cdsData, {QStringLiteral("PartCode"), QStringLiteral("FTCode")}, QStringLiteral("A01|F2")));
        ASSERT_TRUE(form->browse->sbForWHList->isEnabled());
        shown.clear();
        form->browse->sbForWHList->click();
        EXPECT_EQ(shown, QStringList{QStringLiteral("F2|1")});
        // An empty list: off.
        form->edValue->setText(QStringLiteral("无此存货"));
        form->ValueValidated();
        EXPECT_TRUE(form->cdsData->IsEmpty());
        EXPECT_FALSE(form->browse->sbForWHList->isEnabled());
    }
    EXPECT_TRUE(reportedErrors.isEmpty()) << reportedErrors.join(u'\n').toStdString();
}

STOCKPLUS_BACKENDS(StockButton);

} // namespace
