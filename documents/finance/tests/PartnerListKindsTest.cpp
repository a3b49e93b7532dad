// The advance-request lists of both sides run one column and search table:
// each must name its own side's partner (the receivables' the customer, the
// payables' the supplier), with quotes in the searched text doubled.

#include "documents/finance/FinPartnerLists.h"

#include <gtest/gtest.h>

namespace {

TEST(PartnerListKinds, AdvanceRequestsNameTheirSidesPartner)
{
    using Form = TFinPartnerListForm;
    struct Case {
        const Form::ListKind& kind;
        const char* search;
        const char* nameField;
        const char16_t* nameCaption;
        const char* codeField;
        const char16_t* codeCaption;
    };
    const Case cases[] = {
        {Form::AdvanceNotices(), "CustCode = 'a''b' OR DocNum = 'a''b' OR DocCustName Like '%a''b%'", "DocCustName",
         u"客户名称", "CustCode", u"客户号"},
        {Form::AdvanceRequests(), "SuppCode = 'a''b' OR DocNum = 'a''b' OR DocSuppName Like '%a''b%'", "DocSuppName",
         u"供应商名称", "SuppCode", u"供应商号"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.objectName);
        EXPECT_EQ(Form::SearchCondition(c.kind, QStringLiteral("a'b")), QLatin1String(c.search));
        ASSERT_GE(c.kind.columns.size(), 5u);
        EXPECT_STREQ(c.kind.columns[3].field, c.nameField);
        EXPECT_EQ(QString::fromUtf16(c.kind.columns[3].caption), QString::fromUtf16(c.nameCaption));
        EXPECT_STREQ(c.kind.columns[4].field, c.codeField);
        EXPECT_EQ(QString::fromUtf16(c.kind.columns[4].caption), QString::fromUtf16(c.codeCaption));
    }
}

} // namespace
