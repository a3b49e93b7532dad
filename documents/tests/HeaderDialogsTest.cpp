// The trade document header's address and payment-detail dialogs and the
// recent sales price dialog over a return of the in-process server.

#include "controls/widgets/QXCtrls.h"
#include "documents/dialogs/AddressForm.h"
#include "documents/sales/SalPriceListForm.h"
#include "documents/tests/ReturnFixture.h"
#include "documents/tests/TestReturn.h"
#include "framework/common/PayInfoForm.h"
#include "platform/ui/Editors.h"
#include "testing/ModalSteps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QToolButton>
#include <gtest/gtest.h>

using platform::ClientDataSet;
using platform::Variant;

namespace {

using doctest_return::TTestReturnDM;

// Saves a picture of the widget as <name>.png in $TALLY_RENDER_DIR and does nothing when that is
// not set. The result of the save is not checked, so no test depends on it.
void Render(QWidget& widget, const char* name)
{
    const QString dir = qEnvironmentVariable("TALLY_RENDER_DIR");
    if (dir.isEmpty())
        return;
    // QPixmap::save does not create missing directories.
    QDir().mkpath(dir);
    widget.grab().save(dir + u'/' + QLatin1String(name) + QStringLiteral(".png"));
}

using HeaderDialogs = doctest_return::ReturnEntry;

// No address id, no dialog; the address of the id with its telephones;
// one dialog for both addresses.
TEST_P(HeaderDialogs, AddressOfTheHeader)
{
    // Address 5 has every field the dialog shows and three telephones. Address 6 has only the
    // first telephone and NULL in most other fields, so anything left over from address 5 would be
    // noticed.
    Execute(QStringLiteral("INSERT INTO T0100095 (AddressID, CustomerID, Relation, CtryCode, DistrictDesc, AddrDesc, Postcode, "
                           "AddPhone, AddPhone2, AddPhone3, Fax, EMail) VALUES (5, 1, '总部', 'CN', '江苏省南京市', "
                           "'中山路1号', '210000', '025-1', '025-2', '025-3', '025-9', 'a@b.cn'), "
                           "(6, 1, '仓库', 'CN', NULL, '江东路2号', NULL, '025-7', NULL, NULL, NULL, NULL)"));
    TTestReturnDM dm;
    dm.NewDocument();
    QStringList shown;
    {
        // Here the step must not run. Should a dialog open all the same, reject() closes it, so
        // the test fails at the check below and does not hang. The block ends this step's life
        // before the real steps for the same dialog name are set up.
        tallytest::ModalSteps none{{QStringLiteral("AddressForm"), [](QDialog& d) { d.reject(); }}};
        dm.ShowShipToAddress();
        dm.ShowPayToAddress();
        EXPECT_FALSE(none.Finished());
    }

    dm.SetHeader("ShipToID", Variant(5));
    dm.SetHeader("PayToID", Variant(6));
    // Remembers the dialog of the first step, so that the second can tell by its address whether
    // it got the same object.
    TAddressForm* first = nullptr;
    tallytest::ModalSteps steps{{QStringLiteral("AddressForm"), [&](QDialog& d) {
                                     // The cast is unchecked and relies on the dialog name in the
                                     // step belonging to this class.
                                     auto& form = static_cast<TAddressForm&>(d);
                                     first = &form;
                                     shown << form.edDesc->DisplayText() + u' ' + form.edAddress->DisplayText() + u' ' +
                                                  form.edPostcode->DisplayText() + u' ' + form.edDistrict->DisplayText() +
                                                  u' ' + form.edCountry->DisplayText() + u' ' + form.edPhone->DisplayText() +
                                                  u' ' + form.edEMail->DisplayText() + u' ' + form.edFax->DisplayText();
                                     // The third button puts AddPhone3 into edPhone and marks
                                     // itself in bold in place of the first, which gives "025-3
                                     // 10".
                                     form.btnAdd3->click();
                                     shown << form.edPhone->DisplayText() + u' ' + QString::number(form.btnAdd3->font().bold()) +
                                                  QString::number(form.btnAdd1->font().bold());
                                     Render(form, "AddressForm");
                                     form.btnCancel->click();
                                 }},
                                {QStringLiteral("AddressForm"), [&](QDialog& d) {
                                     auto& form = static_cast<TAddressForm&>(d);
                                     // The reused dialog starts at the first telephone again. Had
                                     // it stayed on the third, address 6 would show its NULL
                                     // AddPhone3 and not 025-7.
                                     shown << form.edDesc->DisplayText() + u' ' + form.edPhone->DisplayText() + u' ' +
                                                  QString::number(&form == first);
                                     form.btnCancelClick();
                                 }}};
    // Each call returns only after its dialog is closed, so the first step sees ShipToID 5 and the
    // second PayToID 6.
    dm.ShowShipToAddress();
    dm.ShowPayToAddress();
    ASSERT_TRUE(steps.Finished());
    EXPECT_EQ(shown, (QStringList{QStringLiteral("总部 中山路1号 210000 江苏省南京市 CN 025-1 a@b.cn 025-9"),
                                  QStringLiteral("025-3 10"), QStringLiteral("仓库 025-7 1")}));
}

// A new document proposes a new PayID and its date; the details come back
// into the header in an editing mode only.
TEST_P(HeaderDialogs, PaymentDetailsOfTheHeader)
{
    TTestReturnDM dm;
    dm.NewDocument();
    // The header's PayNum is the dialog's ChequeNo: ZP-1 must be proposed there, and what is typed
    // there must come back here.
    dm.SetHeader("PayNum", Variant(QStringLiteral("ZP-1")));
    QString proposed;
    // Makes a step that notes what the dialog proposes, enters the given cheque number and
    // confirms. The cheque pointer is captured by value because the step runs after this lambda
    // has returned, when its parameter no longer exists. The proposed text lives in the test and
    // is overwritten by each run.
    const auto confirmWith = [&](const char* cheque) {
        return tallytest::ModalSteps::Step{QStringLiteral("ShowPayInfoForm"), [&, cheque](QDialog& d) {
                                               auto& pay = static_cast<TShowPayInfoForm&>(d);
                                               ClientDataSet& row = *pay.cdsPayInfo;
                                               // Only the length of PayID is tested, as a leading 1
                                               // or 0, and not its value.
                                               proposed = QString::number(row.FieldByName(QStringLiteral("PayID")).AsString().size() > 30) +
                                                          u' ' + row.FieldByName(QStringLiteral("PayDate")).AsDateTime().Date().toString(Qt::ISODate) +
                                                          u' ' + row.FieldByName(QStringLiteral("ChequeNo")).AsString();
                                               row.Edit();
                                               row.FieldByName(QStringLiteral("ChequeNo")).SetAsString(QLatin1String(cheque));
                                               pay.btnOkClick();
                                           }};
    };
    {
        // The steps live in a block of their own, so they are gone before the next ones for the
        // same dialog are made.
        tallytest::ModalSteps steps{confirmWith("ZP-2")};
        dm.ShowPayInfo();
        ASSERT_TRUE(steps.Finished());
    }
    EXPECT_EQ(proposed, QStringLiteral("1 2026-03-05 ZP-1"));
    EXPECT_EQ(dm.Header("PayNum"), QStringLiteral("ZP-2"));
    // The test never sets PayDate itself, so the date in the header shows that the dialog's
    // proposal was written back with the cheque number.
    EXPECT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("PayDate")).AsDateTime().Date(), QDate(2026, 3, 5));
    // Browse mode (an approved document): nothing comes back.
    dm.SetState(3);
    {
        // This dialog too is confirmed with OK, so only the state of the module keeps ZP-3 out of
        // the header.
        tallytest::ModalSteps steps{confirmWith("ZP-3")};
        dm.ShowPayInfo();
        ASSERT_TRUE(steps.Finished());
    }
    EXPECT_EQ(dm.Header("PayNum"), QStringLiteral("ZP-2"));
    // The module's own payment row keeps ZP-2 as well, so the refused entry is left in neither
    // place.
    EXPECT_EQ(dm.cdsPayInfo.FieldByName(QStringLiteral("ChequeNo")).AsString(), QStringLiteral("ZP-2"));
}

// The newest 100 order lines of the item without drafts and lines in
// status "0", of every customer or of the document's one; the delivery
// prices; each price in its currency's format.
TEST_P(HeaderDialogs, RecentSalesPrices)
{
    // The FormatStr with the dollar sign is what turns a price of 12.5 into "$12.50" in the
    // expected rows.
    Execute(QStringLiteral("INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, FormatStr, CurrName, Symbol, Amt, "
                           "LastPrcnt, AdjustTag, Active) VALUES ('USD', '2', 2, 3, '$,0.00', '美元', '$', '分', 3, 0, 1)"));
    // SO2 has the newest date but status CG, so it would head the list if drafts were let in. SO5
    // is the oldest, which puts its many lines at the end. Three different customers give the
    // customer filter something to remove.
    Execute(QStringLiteral(
        "INSERT INTO T0810100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, DocCustName, DocCur) VALUES "
        "(1001, 8101, 'SO1', '2026-03-01', 'AC', 1, '甲', 'USD'), (1002, 8101, 'SO2', '2026-03-04', 'CG', 1, '甲', 'USD'), "
        "(1003, 8101, 'SO3', '2026-03-03', 'AC', 2, '乙', 'USD'), (1004, 8101, 'SO4', '2026-03-02', 'CL', 1, '甲', 'USD'), "
        "(1005, 8101, 'SO5', '2026-02-01', 'AC', 3, '丙', 'USD')"));
    // Order 1004 tests the line conditions: its line at 13 has status "0" and is left out, its
    // line at 14 has a NULL status and must stay, and its line at 15 belongs to item 8.
    Execute(QStringLiteral(
        "INSERT INTO T0810120 (DocEntry, DocIt, ItNum, PartID, UMName, Qty, Price, ItStatus) VALUES "
        "(1001, 1, 1, 7, '个', 2, 10, '1'), (1002, 1, 1, 7, '个', 2, 11, '1'), (1003, 1, 1, 7, '个', 3, 12.5, '1'), "
        "(1004, 1, 1, 7, '个', 1, 13, '0'), (1004, 2, 2, 7, '个', 1, 14, NULL), (1004, 3, 3, 8, '个', 1, 15, '1')"));
    QString many;
    // With one line each from SO3, SO4 and SO1, these 101 make 104 that qualify, so the list has
    // to stop at 100 and shows 97 of them.
    for (int i = 1; i <= 101; ++i)
        many += QStringLiteral("%1(1005, %2, %2, 7, '个', 1, 9, '1')").arg(i == 1 ? QString() : QStringLiteral(", ")).arg(i);
    Execute(QStringLiteral("INSERT INTO T0810120 (DocEntry, DocIt, ItNum, PartID, UMName, Qty, Price, ItStatus) VALUES ") + many);
    // The only delivery has a price found in no order, so a list that still showed orders would be
    // noticed.
    Execute(QStringLiteral("INSERT INTO T0810200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, DocCustName, DocCur) "
                           "VALUES (2001, 8102, 'SD1', '2026-03-02', 'AC', 1, '甲', 'USD')"));
    Execute(QStringLiteral("INSERT INTO T0810220 (DocEntry, DocIt, ItNum, PartID, UMName, Qty, Price) VALUES "
                           "(2001, 1, 1, 7, '个', 4, 8.5)"));

    std::unique_ptr<TSalPriceListForm> form(TQXCustomForm::Create<TSalPriceListForm>());
    form->PartID = 7;
    form->CustomerID = 1;
    form->SetItem(QStringLiteral("P7"), QStringLiteral("螺丝"));
    // Gives the full record count followed by at most count rows from the top, fewer if the list
    // ends earlier. Price is read as DisplayText so that the currency format is part of the
    // comparison. The cursor of cdsPrice is moved.
    const auto rows = [&](int count) {
        ClientDataSet& ds = *form->cdsPrice;
        QStringList out;
        out << QString::number(ds.RecordCount());
        int n = 0;
        for (ds.First(); !ds.Eof() && n < count; ds.Next(), ++n)
            out << ds.FieldByName(QStringLiteral("DocNum")).AsString() + u' ' + ds.FieldByName(QStringLiteral("Price")).DisplayText() +
                       u' ' + ds.FieldByName(QStringLiteral("DocCustName")).AsString();
        return out.join(u',');
    };
    QStringList seen;
    tallytest::ModalSteps steps{{QStringLiteral("SalPriceListForm"), [&](QDialog&) {
                                     seen << rows(4);
                                     // The click narrows the list from every customer to
                                     // CustomerID 1. SO3 and SO5 belong to customers 2 and 3, so
                                     // two lines remain of the 100.
                                     form->cbAll->click();
                                     seen << rows(3);
                                     Render(*form, "SalPriceListForm");
                                     // Index 1 switches from orders to deliveries and sets Kind to
                                     // SD, which is added to the text to check both together.
                                     form->edType->setCurrentIndex(1);
                                     seen << rows(2) + u' ' + form->Kind;
                                     form->btnOkClick();
                                 }}};
    // The form is used without a document module here: item and customer are set on it directly
    // before it is shown.
    EXPECT_EQ(form->exec(), QDialog::Accepted);
    ASSERT_TRUE(steps.Finished());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("100,SO3 $12.50 乙,SO4 $14.00 甲,SO1 $10.00 甲,SO5 $9.00 丙"),
                                 QStringLiteral("2,SO4 $14.00 甲,SO1 $10.00 甲"), QStringLiteral("1,SD1 $8.50 甲 SD")}));
}

// HeaderDialogs is only another name for ReturnEntry, but it is the suite name given to TEST_P,
// and the two must agree for the tests to be instantiated.
INSTANTIATE_TEST_SUITE_P(Backends, HeaderDialogs,
                         ::testing::Values(platform::sql::Backend::SQLite, platform::sql::Backend::PostgreSQL),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
