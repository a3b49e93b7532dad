// TFinVTempletMForm: the detail panel of the focused template line.

#include "modules/voucherdesk/FinVTempletM_Frm.h"

#include "modules/voucherdesk/FinVTemplet_DM.h"
#include "modules/voucherdesk/VoucherFormWidgets.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Editors.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>

using platform::ClientDataSet;
using platform::ui::LookupComboBox;
using namespace voucherwidgets;

namespace {
// The editor widths are all computed from this value, so changing it resizes the rows as well as
// the panel.
constexpr int kPanelWidth = 237;
}

void TFinVTempletMForm::BuildDetailPanel()
{
    ClientDataSet* l = &TempletDM().cdsItem;
    plItemEnter = MakePanel(plClient, "plItemEnter");
    plItemEnter->setFixedWidth(kPanelWidth);
    cxgTitle = new QLabel(QStringLiteral(" 分录详细"), plItemEnter);
    cxgTitle->setObjectName(QStringLiteral("cxgTitle"));
    cxgTitle->setAutoFillBackground(true);
    cxgTitle->setFrameShape(QFrame::Panel);
    sbItemEnter = new QScrollArea(plItemEnter);
    sbItemEnter->setObjectName(QStringLiteral("sbItemEnter"));
    sbItemEnter->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sbItemEnter->setFrameShape(QFrame::NoFrame);
    // The box starts without a parent because setWidget hands it to the scroll area, which then
    // owns and deletes it.
    plItemBox = MakePanel(nullptr, "plItemBox");
    sbItemEnter->setWidget(plItemBox);
    // The 18 pixels leave room for the vertical scroll bar. With 237 the row is 219 wide:
    // edPayMethod gets 153 and ends at the right edge (66 + 153), while edProject gets 129 and
    // stops 24 short of it.
    const int w = kPanelWidth - 18;
    MakeLabel(plItemBox, QStringLiteral("项目"), "lbProject", 0, 0, 62);
    edProject = MakeEditor<LookupComboBox>(plItemBox, "edProject", l, "Project", 66, 0, w - 90);
    plPayInfo = MakePanel(plItemBox, "plPayInfo");
    plPayInfo->setGeometry(0, 30, w, 19);
    MakeLabel(plPayInfo, QStringLiteral("结算方式"), "lbPayMethod", 0, 0, 62);
    edPayMethod = MakeEditor<LookupComboBox>(plPayInfo, "edPayMethod", l, "PayMethod", 66, 0, w - 66);
    // A scroll area does not size its widget by default, so the height is set by hand. A new row
    // below the pay panel, which ends at 49, needs a larger one.
    plItemBox->resize(w, 60);
}

void TFinVTempletMForm::RefreshLinePanel()
{
    CountPanelRebuild();
}
