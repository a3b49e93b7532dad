#include "modules/contrareconcile/FinGLComeGoListIfDBFrame.h"

#include "modules/contrareconcile/FinGLComeGoListSql.h"
#include "framework/common/pickers/SelListForm.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Editors.h"

namespace {

contrareconcile::FrameSettings StatementSettings()
{
    contrareconcile::FrameSettings s;
    s.allCurrencies = true;
    s.periodRange = true;
    s.refreshOnAccount = false;
    s.refreshOnAnyCurrency = true;
    s.periodCaption = QStringLiteral("会计期间");
    return s;
}

} // namespace

TFinGLComeGoListIfDBFrame::TFinGLComeGoListIfDBFrame(QWidget* parent) : ComeGoIfFrame(parent, StatementSettings())
{
    setObjectName(QStringLiteral("FinGLComeGoListIfDBFrame"));
    // The engine's pick refreshes also after a cancel: the button gets the
    // statement's own.
    disconnect(edItemCode, &platform::ui::CustomEdit::ButtonClick, this, nullptr);
    connect(edItemCode, &platform::ui::CustomEdit::ButtonClick, this,
            [this](int) { glqueryframes::Guard(this, [this] { PickItem(); }); });
}

void TFinGLComeGoListIfDBFrame::PickItem()
{
    PostWhere();
    const QString type = glqueryframes::Text(*cdsWhere, "ItemType");
    TSelListForm* picker = Picker(type);
    if (!picker || picker->exec() != QDialog::Accepted || !picker->cdsData || !picker->cdsData->Active() ||
        picker->cdsData->IsEmpty())
        return;
    TakeItemRow(*picker->cdsData, type, contrareconcile::kBeginItem);
    cdsItem->Close();
    cdsItem->SetData(picker->cdsData->Data());
    cdsItem->First();
    Refresh();
}

void TFinGLComeGoListIfDBFrame::ResolvePeriod()
{
    const glqueryframes::PostingPeriod begin = glqueryframes::ReadBeginPeriod(Periods(), *cdsPeriods);
    const glqueryframes::PostingPeriod end = glqueryframes::ReadEndPeriod(Periods(), *cdsPeriods);
    EditWhere();
    glqueryframes::WriteBeginPeriod(*cdsWhere, begin);
    glqueryframes::WriteEndPeriod(*cdsWhere, end);
    PostWhere();
}

QString TFinGLComeGoListIfDBFrame::BuildItemCondition() const
{
    return ComeGoStatementSql::ItemCondition(*cdsWhere);
}
