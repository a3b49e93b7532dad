// The sales entry frame (documents/sales/SalEntryForm) and the sales
// finder family on the return, its member on the in-process server, on
// both backends: the three-column layout at 600 and 1400 pixels, the
// filler rows sending the cursor back, the focus order of entering the
// line grid, the finder's search with a quote and its cleared search
// listing every state, the document picker's chosen value, the shell
// list of the sales organisations, and the customer and contact buttons.

#include "framework/QXDllExport.h"
#include "client/QXListDataDM.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/common/masterdata/LinkmanInfoForm.h"
#include "framework/common/masterdata/PartnerInfoForm.h"
#include "modules/salesrefunds/SalReturnCForm.h"
#include "modules/salesrefunds/SalReturnDM.h"
#include "modules/salesrefunds/SalReturnPickers.h"
#include "modules/salesrefunds/tests/ReturnFixture.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridView.h"
#include "testing/ModalSteps.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using platform::ClientDataSet;
using platform::Variant;

class SalFrame : public salreturntest::Fixture {
protected:
    static QStringList Listed(ClientDataSet& data)
    {
        QStringList numbers;
        for (data.First(); !data.Eof(); data.Next())
            numbers << data.FieldByName(QStringLiteral("DocNum")).AsString();
        return numbers;
    }
};

// Header, logistics, finance and footer rows: Left, Mid and Right in that
// order without overlap; each spacer (width − 847) / 2, 0 below 847.
TEST_P(SalFrame, ThreeColumnsAt600And1400)
{
    auto form = NewForm();
    form->show();
    for (const int width : {600, 1400}) {
        SCOPED_TRACE(width);
        form->resize(width, 640);
        QApplication::processEvents();
        const int spacer = TSalEntryForm::SpacerWidth(form->plClient->width());
        EXPECT_EQ(spacer, width < 847 ? 0 : (form->plClient->width() - 847) / 2);
        for (QWidget* s : form->spacers)
            EXPECT_EQ(s->width(), spacer) << s->objectName().toStdString();
        form->pcPage->setCurrentWidget(form->tsLogistics);
        QApplication::processEvents();
        const struct {
            QWidget* left;
            QWidget* mid;
            QWidget* right;
        } rows[] = {{form->plHeaderLeft, form->plHeaderMid, form->plHeaderRight},
                    {form->plLogisticsLeft, form->plLogisticsMid, form->plLogisticsRight},
                    {form->plBottomLeft, form->plBottomMid, form->plBottomRight}};
        for (const auto& r : rows) {
            EXPECT_EQ(r.mid->x(), r.left->x() + r.left->width() + spacer) << r.mid->objectName().toStdString();
            EXPECT_EQ(r.right->x(), r.mid->x() + r.mid->width() + spacer) << r.right->objectName().toStdString();
        }
        form->grab().save(QDir::current().filePath(QStringLiteral("SalFrame%1.png").arg(width)));
    }
    form->pcPage->setCurrentWidget(form->tsGeneral);
}

// The cursor: the entry row under the lines may be entered; a filler row
// below it sends the cursor back to the row it came from.
TEST_P(SalFrame, FillerRowsSendTheCursorBack)
{
    auto form = NewForm();
    form->resize(1000, 640);
    form->show();
    QApplication::processEvents();
    TSalReturnDM& dm = form->DM();
    ChooseCustomer(dm);
    dm.SetMinRowCount(8);
    for (int part : {2, 3}) {
        dm.cdsItem.SetRecNo(dm.LineCount() + 1);
        dm.AddItemLine(part);
    }
    ASSERT_EQ(dm.LineCount(), 2);
    ASSERT_GE(dm.cdsItem.RecordCount(), 6);
    const struct {
        int to;
        int expected;
    } moves[] = {{1, 1}, {6, 1}, {2, 2}, {3, 3}, {7, 3}};
    for (const auto& m : moves) {
        dm.cdsItem.SetRecNo(m.to);
        QApplication::processEvents();
        EXPECT_EQ(dm.cdsItem.RecNo(), m.expected) << "to " << m.to;
    }
}

// Entering the line grid of an editable return focuses the first empty
// of customer, sales office, currency, price list, discount list and
// salesperson (document type hidden, organisation off); all filled, the
// grid keeps it.
TEST_P(SalFrame, EnteringTheGridFocusesTheFirstEmptyHeaderValue)
{
    auto form = NewForm();
    form->show();
    form->activateWindow();
    QApplication::processEvents();
    TSalReturnDM& dm = form->DM();
    ChooseCustomer(dm);
    ClientDataSet& e = dm.cdsEntry;
    const struct {
        const char* field;
        Variant value;
        QWidget* editor;
    } order[] = {{"SOCode", Variant(QStringLiteral("S1")), form->edSOCode},
                 {"DocCur", Variant(QStringLiteral("RMB")), form->edDocCur},
                 {"PLCode", Variant(1), form->edPLCode},
                 {"DiscCode", Variant(1), form->edDiscCode},
                 {"SpID", Variant(1), form->edSp}};
    const auto fill = [&] {
        if (e.State() == platform::dsBrowse)
            e.Edit();
        for (const auto& o : order)
            e.FieldByName(QLatin1String(o.field)).SetValue(o.value);
    };
    const auto focused = [] { return QApplication::focusWidget(); };
    const auto within = [](QWidget* editor, QWidget* w) { return w && (w == editor || editor->isAncestorOf(w)); };
    for (const auto& o : order) {
        SCOPED_TRACE(o.field);
        fill();
        e.FieldByName(QLatin1String(o.field)).Clear();
        form->tvItem->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(within(o.editor, focused())) << (focused() ? focused()->objectName().toStdString() : "none");
    }
    fill();
    form->edRemark->setFocus();
    form->tvItem->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(focused(), form->tvItem);
}

// The finder: a text with a quote finds its document; a cleared search
// lists closed and cancelled documents too; the picker's chosen value and
// remark follow the selected rows in list order.
TEST_P(SalFrame, FinderSearchesAndPickerChoice)
{
    Execute(QStringLiteral(
        "INSERT INTO T0810400 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, DocCustName, "
        "Remark, DocTotalFC, FormatStr) VALUES "
        "(80, 8104, 'RT80', '2026-03-01', 'AC', '正文', 9, 'C01', '华东贸易', 'O''Neil 的货', 12.5, ',0.00'), "
        "(81, 8104, 'RT81', '2026-03-02', 'CL', '关闭', 9, 'C01', '华东贸易', NULL, 3, ',0.00'), "
        "(82, 8104, 'RT82', '2026-03-03', 'CA', '撤销', 9, 'C01', '华东贸易', NULL, 4, ',0.00'), "
        "(83, 8104, 'RT83', '2026-03-04', 'CG', '草稿', 9, 'C01', '华东贸易', NULL, 5, ',0.00')"));
    std::unique_ptr<TSalReturnFindForm> made(TQXCustomForm::Create<TSalReturnFindForm>());
    TSalReturnFindForm& finder = *made;
    EXPECT_EQ(finder.windowTitle(), QStringLiteral("从清单选择"));
    finder.LoadData(true);
    EXPECT_EQ(Listed(*finder.cdsData), (QStringList{"RT83", "RT80"}));
    const struct {
        const char* text;
        QStringList expected;
    } searches[] = {{"O'Neil", {"RT80"}}, {"'", {"RT80"}}, {"", {"RT83", "RT82", "RT81", "RT80"}}};
    for (const auto& s : searches) {
        finder.edValue->setText(QString::fromUtf8(s.text));
        finder.Search();
        EXPECT_EQ(Listed(*finder.cdsData), s.expected) << s.text;
    }

    Execute(QStringLiteral(
        "INSERT INTO T0810300 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, DocCustName, "
        "UpdOpening, OutOpening, ReturnOpening, DocCur) VALUES "
        "(50, 8103, 'INV50', '2026-03-01', 'AC', '正文', 9, 'C01', '华东贸易', 'C', '0', 'N', 'RMB'), "
        "(51, 8103, 'INV51', '2026-03-02', 'AC', '正文', 9, 'C01', '华东贸易', 'C', 'C', 'Y', 'RMB')"));
    std::unique_ptr<TSelRefdocForm> madePicker(TQXCustomForm::Create<TSelRefdocForm>());
    TSelRefdocForm& picker = *madePicker;
    picker.SetFixedWhere(QStringLiteral("CustomerID = 9"));
    picker.SetCheckedIndex(1);
    picker.Load();
    picker.tvData->SelectAllRows();
    picker.Choose();
    EXPECT_EQ(picker.ChosenValue, QStringLiteral(" DocEntry IN (51,50) "));
    EXPECT_EQ(picker.RemarkText, QStringLiteral("基于 销售账单 INV51, INV50, "));
}

// The shell's list SalOG holds the sales organisations of the account set.
TEST_P(SalFrame, SalesOrganisationList)
{
    Execute(QStringLiteral("INSERT INTO T0108101 (OGCode, OGName) VALUES ('G1', '华东事业部'), ('G2', '华南事业部')"));
    Relogin();
    env->shell->ReopenListDataSet(QStringLiteral("CDS_SalOG"));
    ClientDataSet& og = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_SalOG"));
    QStringList codes;
    for (og.First(); !og.Eof(); og.Next())
        codes << og.FieldByName(QStringLiteral("OGCode")).AsString();
    EXPECT_TRUE(codes.contains(QStringLiteral("G1")) && codes.contains(QStringLiteral("G2"))) << codes.join(u',').toStdString();
}


INSTANTIATE_TEST_SUITE_P(Backends, SalFrame, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

// The buttons beside the customer and the contact (btnCustomer,
// btnLinkMan): without a customer or contact the information texts; with
// them the customer's master file ("客户主文件") and the contact's dialog
// of the customer kind, each for the header's id.
TEST_P(SalFrame, CustomerAndContactButtonsShowTheirFiles)
{
    auto form = NewForm();
    TSalReturnDM& dm = form->DM();
    auto* customer = form->findChild<TQXSpeedButton*>(QStringLiteral("btnCustomer"));
    auto* contact = form->findChild<TQXSpeedButton*>(QStringLiteral("btnLinkMan"));
    ASSERT_NE(customer, nullptr);
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(customer, form->btnPartnerFile);
    {
        billtest::Warnings w;
        customer->Click();
        contact->Click();
        EXPECT_EQ(w.texts, (QStringList{QStringLiteral("information:没有选择客户。"),
                                        QStringLiteral("information:没有选择联系人。")}));
    }
    ChooseCustomer(dm);
    ASSERT_EQ(billtest::FieldText(dm.cdsEntry, "LinkManID"), QStringLiteral("1"));
    form->resize(1100, 640);
    form->show();
    QApplication::processEvents();
    const QString out = qEnvironmentVariable("TALLY_RENDER_DIR");
    if (!out.isEmpty())
        form->grab().save(QDir(out).filePath(QStringLiteral("sal_frame_partner_buttons.png")));
    int shownCustomer = 0, shownContact = 0;
    QString title, kind;
    tallytest::ModalSteps steps{{QStringLiteral("ShowCustInfoForm"),
                                 [&](QDialog& d) {
                                     auto& file = static_cast<TShowCustInfoForm&>(d);
                                     shownCustomer = file.CustomerToShow;
                                     title = file.windowTitle();
                                     d.reject();
                                 }},
                                {QStringLiteral("LinkmanInfoForm"), [&](QDialog& d) {
                                     auto& info = static_cast<TLinkmanInfoForm&>(d);
                                     shownContact = info.ContactID;
                                     kind = info.ContactKind;
                                     d.reject();
                                 }}};
    customer->Click();
    contact->Click();
    EXPECT_TRUE(steps.Finished());
    EXPECT_EQ(shownCustomer, 9);
    EXPECT_EQ(title, QStringLiteral("客户主文件"));
    EXPECT_EQ(shownContact, 1);
    EXPECT_EQ(kind, QStringLiteral("C"));
}

} // namespace
