// The customer and supplier files and the contact dialog on the in-process
// server of a temporary account set: blanked and shown balances, previews
// of a new record that take no id or number, address labels, price and
// discount list qualification, the departments' salespersons and buyers,
// the web-page rule, and the contact's provider by kind.

#include "framework/common/masterdata/LinkmanInfoForm.h"
#include "client/QXListDataDM.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/common/masterdata/PartnerInfoForm.h"
#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "testing/PluginFixture.h"

#include <QFrame>
#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

using platform::Variant;

// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in QString's own
// global namespace and not in the unnamed one below. With it, failed comparisons show readable
// text.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Gives one field of all rows as sorted text, so that checks do not depend on row order. A closed
// data set gives an empty list, the same as an open one without rows.
QStringList Column(platform::ClientDataSet& ds, const char* field)
{
    QStringList out;
    if (!ds.Active())
        return out;
    // The scan moves the cursor that the form itself works with, so the row is remembered and
    // restored. With no current row there is nothing to go back to.
    const int recNo = ds.RecNo();
    for (ds.First(); !ds.Eof(); ds.Next())
        out << ds.FieldByName(QLatin1String(field)).AsString();
    if (recNo > 0)
        ds.SetRecNo(recNo);
    // The order is that of text, not numbers: 2, 10 and 1 come out as "1", "10", "2".
    out.sort();
    return out;
}

// Takes the labels in their order on the form, with leading blanks and empty labels included, so
// an expected list must name all eight.
QStringList Labels(TPartnerInfoForm& form)
{
    QStringList out;
    for (QLabel* l : form.lbGroup)
        out << l->text();
    return out;
}

// Offices S1, S2 with salespersons 1, 2 (S1) and 3 (S2); purchase office P1
// with buyer 1. Customer 7 (office S1, salesperson 2, channel and area 01,
// group 3, price list 5, draft discount list 9, zero balances, a web page
// with blanks around it) and customer 8 (no office). Price lists: 2 for
// organisation S1, 3 for S2, 4 a draft, 5 for channel 02, 6 for channel 01
// and area 01. Discount lists: 9 a draft, 10 for all customers of list 5,
// 11 for customer 8, 12 for group 3.
void Seed(tallytest::AccountSetDb& db)
{
    db.Execute(QStringLiteral("INSERT INTO T0108104 (SOCode, SOName) VALUES ('S1', '华东销售部'), ('S2', '华南销售部')"));
    db.Execute(QStringLiteral("INSERT INTO T0103020 (POCode, POName) VALUES ('P1', '采购一部')"));
    db.Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName) VALUES (1, 'E01', '张三'), (2, 'E02', '李四'), "
                              "(3, 'E03', '王五')"));
    db.Execute(QStringLiteral("INSERT INTO T0108120 (SPID, SOCode) VALUES (1, 'S1'), (2, 'S1'), (3, 'S2')"));
    db.Execute(QStringLiteral("INSERT INTO T0103021 (BuyerID, POCode) VALUES (1, 'P1')"));
    // Customer 7 has the second salesperson of its office, so a form that simply took the first
    // one would be noticed. Its own price list 5 is for channel 02 while the customer is in
    // channel 01, so that list can be offered only because it is the customer's own.
    db.Execute(QStringLiteral(
        "INSERT INTO T0108010 (CustomerID, CustCode, CustName, SOCode, SpID, DCCode, SACode, CustGroupID, PLCode, DiscCode, "
        "CustBalance, DlvBalance, Advance, LoanBalance, ReturnBalance, CreditValue, WebPage, CustStatus) VALUES "
        "(7, 'C07', '华东商贸', 'S1', 2, '01', '01', 3, 5, 9, 0, 0, 0, 0, 0, 5000, '  www.example.com  ', 'CL'), "
        "(8, 'C08', '南方百货', NULL, 1, NULL, NULL, 1, 1, 1, 120.5, 0, 3, 0, 0, 0, NULL, 'AC')"));
    // Customer 8 owes 120.5 on an approved invoice (the balances are summed
    // from the documents; the stored columns above are not read).
    db.Execute(QStringLiteral("INSERT INTO T0810300 (DocEntry, CustomerID, DocStatus, DocTotal, DocBalance) "
                              "VALUES (81, 8, 'AC', 120.5, 120.5)"));
    // Each approved list is limited by a different scope column, and NULL means no limit. List 1
    // is not inserted here, though the tests count on it being offered.
    db.Execute(QStringLiteral(
        "INSERT INTO T0108130 (PLCode, PLDesc, DocStatus, OGCode, DCCode, SACode, SOCode) VALUES "
        "(2, '华东价', 'AC', 'S1', NULL, NULL, NULL), (3, '华南价', 'AC', 'S2', NULL, NULL, NULL), "
        "(4, '草稿价', 'CG', NULL, NULL, NULL, NULL), (5, '二渠道价', 'AC', NULL, '02', NULL, NULL), "
        "(6, '一区价', 'AC', NULL, '01', '01', NULL)"));
    db.Execute(QStringLiteral(
        "INSERT INTO T0108140 (DiscCode, DiscDesc, PLCode, DiscObj, CustomerID, CustGroupID, DocStatus) VALUES "
        "(9, '草稿折扣', 5, 'A', NULL, NULL, 'CG'), (10, '全体折扣', 5, 'A', NULL, NULL, 'AC'), "
        "(11, '专户折扣', 5, 'C', 8, NULL, 'AC'), (12, '组折扣', 5, 'G', NULL, 3, 'AC')"));
    // Supplier 5 has no purchase office and supplier 6 has P1, which gives one case without and
    // one with a buyer list.
    db.Execute(QStringLiteral(
        "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, POCode, SuppBalance, DlvBalance, Advance, LoanBalance, "
        "ReturnBalance, SuppStatus) VALUES (5, 'S05', '北方供应', NULL, 0, 0, 0, 0, 0, 'AC'), "
        "(6, 'S06', '西部机械', 'P1', 10, 0, 0, 0, 0, 'AC')"));
    // Contact 1 belongs to a customer and contact 2 to a supplier, so looking an id up under the
    // wrong kind finds no row.
    db.Execute(QStringLiteral(
        "INSERT INTO T0100096 (LinkManID, CustomerID, SupplierID, FirstName, LastName, ShowName, JobTitle, BsPhone, BsExt, "
        "Fax, HmPhone, HmExt, IsTemp, Remark) VALUES "
        "(1, 8, NULL, '陈', '明', '陈明', '经理', '021-5888', '801', '021-5889', NULL, NULL, 1, '负责华东'), "
        "(2, NULL, 5, '周', '立', '周立', NULL, NULL, NULL, NULL, '010-6000', NULL, 0, NULL)"));
}

// Seeds the same data for each test. Forms are opened through Shown, while Stored reads the tables
// directly and so tells what was saved from what a dialog merely displays.
class PartnerFiles : public frameworktest::FrameworkSetTest {
protected:
    void SetUp() override
    {
        if (!StartPlugin())
            return;
        StartFramework();
        Seed(Db());
        // The sales office list is shared data that may have been read before the seed was
        // written. Closing and opening it makes S1 and S2 known to the forms.
        platform::ClientDataSet& offices = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_SalSO"));
        offices.Close();
        offices.Open();
    }
    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }
    QString Stored(const QString& sql) { return Db().Value(sql).ToString(); }
    template <class Form>
    std::unique_ptr<Form> Shown(int id)
    {
        std::unique_ptr<Form> form(TQXCustomForm::Create<Form>());
        // The id must be set before show(), since showing the form is what loads the partner. The
        // caller owns the form.
        form->PartnerToShow = id;
        form->show();
        return form;
    }
    // Ids are built from the customer: three addresses for customer 8 get 801 to 803, named 地址1 to
    // 地址3. A second call for the same customer would repeat these ids unless the rows are deleted
    // first.
    void AddAddresses(int customer, int count)
    {
        for (int i = 1; i <= count; ++i)
            Db().Execute(QStringLiteral("INSERT INTO T0100095 (AddressID, CustomerID, Relation) VALUES (?, ?, ?)"),
                         {Variant(customer * 100 + i), Variant(customer), Variant(QStringLiteral("地址%1").arg(i))});
    }
};

} // namespace

TEST_P(PartnerFiles, ACustomerShowsBlankZeroBalancesAndQualifiedLists)
{
    auto form = Shown<TShowCustInfoForm>(7);
    platform::ClientDataSet& ds = *form->cdsData;
    // A customer's zero balances become NULL in the data set, so that the fields look empty.
    for (const char* f : {"CustBalance", "DlvBalance", "Advance", "LoanBalance", "ReturnBalance"})
        EXPECT_TRUE(ds.FieldByName(QLatin1String(f)).IsNull()) << f;
    EXPECT_EQ(ds.FieldByName(QStringLiteral("CreditValue")).AsFloat(), 5000);
    // Status CL ticks the box; customer 8 with AC leaves it clear.
    EXPECT_TRUE(form->cbStatus->isChecked());
    // Drafts never; list 1, the customer's own list and lists whose scope fits.
    EXPECT_EQ(Column(*form->cdsPL, "PLCode"), QStringList({"1", "2", "5", "6"}));
    // The draft discount list 9 is not offered: the customer shows list 1.
    EXPECT_EQ(Column(*form->cdsDiscList, "DiscCode"), QStringList({"1", "10", "12"}));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DiscCode")).AsInteger(), 1);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("PLCode")).AsInteger(), 5);   // kept while loading
    // The office's salespersons only.
    EXPECT_EQ(Column(*form->cdsSP, "SPID"), QStringList({"1", "2"}));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("SpID")).AsInteger(), 2);
    // The list codes follow a change of channel after loading.
    ds.Edit();
    ds.FieldByName(QStringLiteral("DCCode")).SetAsString(QStringLiteral("03"));
    // Channel 03 no longer fits list 6. List 5 stays because the customer's own list is exempt
    // from the scope test.
    EXPECT_EQ(Column(*form->cdsPL, "PLCode"), QStringList({"1", "2", "5"}));
    ds.FieldByName(QStringLiteral("SOCode")).SetAsString(QStringLiteral("S2"));
    // Salesperson 2 does not belong to S2, so the change of office replaces him with that office's
    // only one, 3.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("SpID")).AsInteger(), 3);
    // The office also counts as the organisation: list 2 for S1 drops out and list 3 for S2 comes
    // in.
    EXPECT_EQ(Column(*form->cdsPL, "PLCode"), QStringList({"1", "3", "5"}));
    // Nothing was written.
    EXPECT_EQ(Stored(QStringLiteral("SELECT DCCode FROM T0108010 WHERE CustomerID = 7")), QStringLiteral("01"));
    // Compared as a number, because the backends may write a stored zero differently as text.
    EXPECT_EQ(Stored(QStringLiteral("SELECT CustBalance FROM T0108010 WHERE CustomerID = 7")).toDouble(), 0);

    // The quote in O'1 is doubled so that the code stays one SQL literal. The empty area becomes
    // '', which leaves lists without an area or with an empty one, and the office fills both
    // OGCode and SOCode. The draft test stands outside the OR group, so it also shuts out a draft
    // that is the customer's own list.
    EXPECT_EQ(TPartnerInfoForm::PriceListCondition(QStringLiteral("O'1"), QString(), QStringLiteral("S1"), 5),
              QStringLiteral("WHERE (DocStatus <> 'CG') AND ((PLCode = 1) OR (PLCode = 5) OR ((OGCode IS NULL OR OGCode = "
                             "'S1') AND (DCCode IS NULL OR DCCode = 'O''1') AND (SACode IS NULL OR SACode = '') AND "
                             "(SOCode IS NULL OR SOCode = 'S1')))"));
}

TEST_P(PartnerFiles, NoDepartmentClosesTheSalespersonList)
{
    auto form = Shown<TShowCustInfoForm>(8);
    // Customer 8 has salesperson 1 but no office. The list is closed rather than filled with every
    // salesperson.
    EXPECT_FALSE(form->cdsSP->Active());
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("CustBalance")).AsFloat(), 120.5);
    EXPECT_FALSE(form->cbStatus->isChecked());
    // The same dialog on another customer reads its own office again.
    form->hide();
    form->PartnerToShow = 7;
    form->show();
    // The list closed for customer 8 must open again when the same form instance is shown for
    // customer 7.
    EXPECT_EQ(Column(*form->cdsSP, "SPID"), QStringList({"1", "2"}));
}

TEST_P(PartnerFiles, AMissingPartnerPreviewsItsIdAndCodeWithoutTakingThem)
{
    // Joins two counter values and three row counts into one text, so a single comparison notices
    // a change in any of them.
    const auto counters = [this] {
        return Stored(QStringLiteral("SELECT EntryID FROM T0000040 WHERE EntryTag = '1810'")) + u'/' +
               Stored(QStringLiteral("SELECT EntryID FROM T0000040 WHERE EntryTag = '1310'")) + u'/' +
               Stored(QStringLiteral("SELECT COUNT(*) FROM T0000031")) + u'/' +
               Stored(QStringLiteral("SELECT COUNT(*) FROM T0108010")) + u'/' +
               Stored(QStringLiteral("SELECT COUNT(*) FROM T0103010"));
    };
    const QString before = counters();
    // Both -1 and an id that is not in the table lead to a new record.
    for (int id : {-1, 999}) {
        auto customer = Shown<TShowCustInfoForm>(id);
        platform::ClientDataSet& ds = *customer->cdsData;
        // The highest seeded customer is 8, so the preview shows 9. The second round shows 9 and
        // C00001 again, which it could not do if the first had used them up.
        EXPECT_EQ(ds.FieldByName(QStringLiteral("CustomerID")).AsInteger(), 9) << id;
        EXPECT_EQ(ds.FieldByName(QStringLiteral("CustCode")).AsString(), QStringLiteral("C00001")) << id;
        EXPECT_EQ(ds.FieldByName(QStringLiteral("CustCase")).AsString(), QStringLiteral("C"));
        EXPECT_EQ(ds.FieldByName(QStringLiteral("CustStatus")).AsString(), QStringLiteral("AC"));
        // The copy runs through the set's sales defaults row: its group
        // (1, the column's default), then BizTerm 1.
        EXPECT_EQ(ds.FieldByName(QStringLiteral("CustGroupID")).AsInteger(), 1);
        EXPECT_EQ(ds.FieldByName(QStringLiteral("BizTerm")).AsString(), QStringLiteral("1"));
        EXPECT_TRUE(ds.FieldByName(QStringLiteral("CustBalance")).IsNull());
    }
    // Created by hand instead of through Shown, because the box has to be ticked between creation
    // and show().
    auto supplier = std::unique_ptr<TShowSuppInfoForm>(TQXCustomForm::Create<TShowSuppInfoForm>());
    supplier->cbStatus->setChecked(true);
    supplier->SupplierToShow = 999;
    supplier->show();
    // Suppliers 5 and 6 exist, so the next id is 7.
    EXPECT_EQ(supplier->cdsData->FieldByName(QStringLiteral("SupplierID")).AsInteger(), 7);
    EXPECT_EQ(supplier->cdsData->FieldByName(QStringLiteral("SuppCode")).AsString(), QStringLiteral("S00001"));
    EXPECT_EQ(supplier->cdsData->FieldByName(QStringLiteral("SuppGroupID")).AsInteger(), 2);
    EXPECT_TRUE(supplier->cbStatus->isChecked());   // left as it was
    // After two customer previews and one supplier preview, no counter has moved and no row has
    // been added.
    EXPECT_EQ(counters(), before);
}

TEST_P(PartnerFiles, AddressLabelsOfferANewAddressAfterTheLast)
{
    auto none = Shown<TShowCustInfoForm>(7);
    // Without any address the first label already offers the new one.
    EXPECT_EQ(Labels(*none), QStringList({"  定义新的", "", "", "", "", "", "", ""}));
    EXPECT_EQ(none->cdsAddress->RecordCount(), 1);
    // The row behind it exists only in the dialog and has a negative id, so it cannot be mistaken
    // for a stored address.
    EXPECT_EQ(none->cdsAddress->FieldByName(QStringLiteral("AddressID")).AsInteger(), -1);
    EXPECT_EQ(none->cdsAddress->FieldByName(QStringLiteral("Relation")).AsString(), QStringLiteral("定义新的"));

    AddAddresses(8, 3);
    auto three = Shown<TShowCustInfoForm>(8);
    EXPECT_EQ(Labels(*three), QStringList({"  地址1", "  地址2", "  地址3", "  定义新的", "", "", "", ""}));
    // Both clicks must do nothing: label 4 has no text, and label 0 is already current.
    three->AddressLabelClick(4);   // an empty label
    three->AddressLabelClick(0);   // the current one
    EXPECT_EQ(three->CurrentAddressLabel, 0);
    EXPECT_EQ(three->cdsAddress->RecordCount(), 3);
    three->AddressLabelClick(3);   // "定义新的": a new row in the dialog only, with the contact's phone and fax
    EXPECT_EQ(three->CurrentAddressLabel, 3);
    // The sunken frame marks the current label, and the one left behind is raised again.
    EXPECT_EQ(three->blGroup[3]->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(three->blGroup[0]->frameShadow(), QFrame::Raised);
    EXPECT_EQ(three->cdsAddress->RecordCount(), 4);
    // The temporary id is the label's position counted from 1, made negative: label index 3 gives
    // -4, as the first label gave -1 above.
    EXPECT_EQ(three->cdsAddress->FieldByName(QStringLiteral("AddressID")).AsInteger(), -4);
    EXPECT_EQ(three->cdsAddress->FieldByName(QStringLiteral("AddPhone")).AsString(), QStringLiteral("021-5888"));
    EXPECT_EQ(three->cdsAddress->FieldByName(QStringLiteral("Fax")).AsString(), QStringLiteral("021-5889"));
    three->SelectPhone(2);
    three->AddressLabelClick(1);
    EXPECT_EQ(three->cdsAddress->FieldByName(QStringLiteral("Relation")).AsString(), QStringLiteral("地址2"));
    EXPECT_EQ(three->CurrentPhone, 1);   // another address row: phone 1 again
    // The fourth row was never stored, even after moving on to another address.
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0100095")), QStringLiteral("3"));

    // The old rows must go first, since AddAddresses would use ids 801 to 803 again.
    Db().Execute(QStringLiteral("DELETE FROM T0100095"));
    AddAddresses(8, 9);
    auto nine = Shown<TShowCustInfoForm>(8);
    // With eight or more addresses no label is left to offer a new one. The ninth address has no
    // label but is still loaded.
    EXPECT_EQ(Labels(*nine), QStringList({"  地址1", "  地址2", "  地址3", "  地址4", "  地址5", "  地址6", "  地址7", "  地址8"}));
    EXPECT_EQ(nine->cdsAddress->RecordCount(), 9);
}

TEST_P(PartnerFiles, OnlyHttpAddressesOpenFromTheWebPageButton)
{
    struct Case {
        const char* text;
        const char* url;
    } const cases[] = {
        {"  www.example.com  ", "http://www.example.com"},
        {"https://shop.example.cn/a?b=1", "https://shop.example.cn/a?b=1"},
        {"HTTP://EXAMPLE.COM", "http://example.com"},
        {"localhost:8080", "http://localhost:8080"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"C:\\Windows\\notepad.exe", ""},
        {"\\\\server\\share", ""},
        {"ftp://example.com", ""},
        {"mailto:a@example.com", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TPartnerInfoForm::WebPageUrl(QString::fromUtf8(c.text)).toString(), QLatin1String(c.url)) << c.text;

    QList<QUrl> opened;
    // UrlOpener() returns a reference to one opener shared by the forms. It is replaced here so
    // that no browser starts, and kept for putting back at the end.
    auto saved = TPartnerInfoForm::UrlOpener();
    TPartnerInfoForm::UrlOpener() = [&opened](const QUrl& url) { opened << url; };
    auto form = Shown<TShowCustInfoForm>(7);
    // isVisibleTo asks whether the button would show inside the form, whatever the state of the
    // form's own window.
    EXPECT_TRUE(form->sbOpenWeb->isVisibleTo(form.get()));
    form->sbOpenWebClick();
    // An assertion that ends the test, because the next line reads the first element.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toString(), QStringLiteral("http://www.example.com"));
    form->cdsData->Edit();
    form->cdsData->FieldByName(QStringLiteral("WebPage")).SetAsString(QStringLiteral("file:///etc/passwd"));
    form->sbOpenWebClick();
    // The button goes by the edited field, not by the value loaded. The refused address is not
    // opened, and the reason is reported through the frame.
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(env->frame.calls.join(u'\n').contains(QStringLiteral("不是 http 或 https 网址")));
    auto blank = Shown<TShowCustInfoForm>(8);
    // Customer 8 has no web page, so the button is hidden.
    EXPECT_FALSE(blank->sbOpenWeb->isVisibleTo(blank.get()));
    // The replacement refers to the local list, which ends with this test, so it must not stay
    // installed.
    TPartnerInfoForm::UrlOpener() = saved;
}

TEST_P(PartnerFiles, ASupplierShowsZeroBalancesAndItsDepartmentsBuyers)
{
    auto form = Shown<TShowSuppInfoForm>(5);
    platform::ClientDataSet& ds = *form->cdsData;
    // Unlike a customer's, a supplier's zero balance stays 0 and is displayed in the system's
    // currency format.
    EXPECT_FALSE(ds.FieldByName(QStringLiteral("SuppBalance")).IsNull());
    EXPECT_EQ(ds.FieldByName(QStringLiteral("SuppBalance")).AsFloat(), 0);
    auto* balance = form->findChild<platform::ui::CurrencyEdit*>(QStringLiteral("edSuppBalance"));
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->DisplayFormat(), QXDllExport::SysValues.CurFormat);
    EXPECT_FALSE(balance->DisplayText().isEmpty());
    EXPECT_FALSE(form->cdsBuyer->Active());   // no purchase department, no buyer list
    // A supplier has no price lists, so this data set does not exist at all, whereas the buyer
    // list exists but is closed.
    EXPECT_EQ(form->cdsPL, nullptr);
    form->hide();
    form->SupplierToShow = 6;
    form->show();
    EXPECT_EQ(Column(*form->cdsBuyer, "BuyerID"), QStringList({"1"}));
}

TEST_P(PartnerFiles, TheContactDialogReadsTheKindsProvider)
{
    std::unique_ptr<TLinkmanInfoForm> form(TQXCustomForm::Create<TLinkmanInfoForm>());
    EXPECT_EQ(form->cdsData->ProviderName(), QStringLiteral("QX_DMSuppLinkMan"));
    // Loads a contact without showing the dialog and joins name, business phone and temporary mark
    // with "|". The calls below share one form, so each starts from the provider left by the one
    // before.
    const auto show = [&form](const char* kind, int id) {
        form->ContactKind = QLatin1String(kind);
        form->ContactID = id;
        form->LoadContact();
        return form->lbShowName->text() + u'|' + form->lbBsPhone->text() + u'|' + form->lbIsTemp->text();
    };
    // The phone and its extension are joined by "-": 021-5888 and 801 give 021-5888-801.
    EXPECT_EQ(show("C", 1), QStringLiteral("陈明|021-5888-801|是"));
    EXPECT_EQ(form->lbFirstName->text() + form->lbLastName->text(), QStringLiteral("陈明"));
    EXPECT_EQ(show("S", 2), QStringLiteral("周立|-|否"));   // no phone: a lone "-"
    // The dash stays even when only the extension is missing.
    EXPECT_EQ(form->lbHmPhone->text(), QStringLiteral("010-6000-"));
    EXPECT_EQ(show("X", 1), QStringLiteral("|-|否"));   // still the suppliers' contacts: no such row
    EXPECT_EQ(form->cdsData->ProviderName(), QStringLiteral("QX_DMSuppLinkMan"));
    // Contact 2 is a supplier's, so the customers' provider finds nothing and the labels are
    // emptied instead of keeping the last contact.
    EXPECT_EQ(show("C", 2), QStringLiteral("|-|否"));
    // An unknown kind leaves the provider alone. The call before set the customers' one, so the
    // same request that found nothing above now finds contact 1.
    EXPECT_EQ(show("X", 1), QStringLiteral("陈明|021-5888-801|是"));
    form->show();
    form->reject();
    // Even reject() closes this dialog with Accepted, so a caller cannot tell from the result how
    // it was closed.
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

// Runs the partner tests on each backend, with the backend's text in the test name.
INSTANTIATE_TEST_SUITE_P(Backends, PartnerFiles, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
