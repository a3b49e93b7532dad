/*
 * Supplies the sales side's table of sources and level items to the shared condition strip; the
 * frame built here adds no behaviour of its own beyond a filter on the offered items.
 */
#include "modules/querykit/SalBaseIfFrame.h"

#include "framework/QXDllExport.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

namespace {

// 销售事业部 is offered only when the sales options keep organisations.
bool SalesItemOffered(const char* code)
{
    if (QLatin1String(code) != u"OGCode")
        return true;
    // Without a sales option set, with a closed one, or with OGTag absent or null, the item is not
    // offered.
    const platform::ClientDataSet* sales = QXDllExport::InitSalValueData;
    const platform::Field* og = sales && sales->Active() ? sales->FindField(QStringLiteral("OGTag")) : nullptr;
    return og && !og->IsNull() && og->AsBoolean();
}

} // namespace

const IfFrameKind& TSalBaseIfFrame::Kind()
{
    // Static because TQueryIfFrame keeps a reference to the kind; a local object would be gone
    // once the constructor returned.
    static const IfFrameKind kind{
        "SalBaseIfFrame",
        {{"I", "销售账单"}, {"D", "销售发货"}, {"O", "销售订单"}, {"Q", "销售报价"}},
        {{"CustCode", "客户", "DocCustName"},
         {"CustGroupID", "客户组", "CustGroupName"},
         {"OGCode", "销售事业部", "OGName"},
         {"SOCode", "销售部门", "SOName"},
         {"SpCode", "销售员", "SpName"},
         {"ObjType", "单据类别", "ObjName"},
         {"StateCode", "省份", "StateName"},
         {"SACode", "销售区", "SAName"},
         {"DCCode", "分销渠道", "DCName"},
         {"InduCode", "行业", "InduDesc"}},
        9,
        &SalesItemOffered,
    };
    return kind;
}

TSalBaseIfFrame::TSalBaseIfFrame(QWidget* parent) : TQueryIfFrame(Kind(), parent) {}
