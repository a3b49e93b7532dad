/*
 * Creates the row styles, grid columns and currency box that the cash-flow forms are put together
 * from. The style class makes its eight styles once, in the constructor, and afterwards only hands
 * out pointers to them, so asking for a row's look allocates nothing. The free functions keep no
 * state of their own and act on the shell, grid or layout they are given or find.
 */
#include "modules/fundsmotion/CashFlowLooks.h"

#include "client/IQXShell.h"
#include "controls/widgets/QXCommon.h"
#include "framework/QXDllExport.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>

#include <algorithm>

// Each style is handed to owner and this class deletes none, so a pointer got from Style must not
// outlive owner.
CashFlowLooks::CashFlowLooks(QObject* owner)
{
    m_subtotal = new platform::ui::GridStyle(owner);
    m_subtotal->SetTextColor(QXCommon::ToQColor(clOlive));
    m_net = new platform::ui::GridStyle(owner);
    m_net->SetTextColor(QXCommon::ToQColor(QXCommon::DarkerColor(clOlive, 25)));
    for (int level = 1; level <= 6; ++level) {
        auto* style = new platform::ui::GridStyle(owner);
        // Levels 1 to 5 lighten by 0, 20, 40, 60 and 80; level 6 stays at 80 and so looks like
        // level 5.
        style->SetTextColor(QXCommon::ToQColor(QXCommon::LighterColor(clNavy, quint8(level > 5 ? 80 : (level - 1) * 20))));
        m_titles.append(style);
    }
}

const platform::ui::GridStyle* CashFlowLooks::Style(int kind, int levels) const
{
    if (kind == 2)
        return m_subtotal;
    if (kind == 3)
        return m_net;
    if (kind == 9)
        return nullptr;
    // A level outside 1 to 6 is clamped before it becomes a list index: 0 takes the first title
    // style, 9 the sixth.
    return m_titles[std::clamp(levels, 1, 6) - 1];
}

void CashFlowShellActions()
{
    // Without a shell the call does nothing.
    if (IQXShell* shell = QXDllExport::ShellIntf) {
        for (const char* action : {"sbDemandList", "sbPartQuery", "sbLastPrice", "sbSortBy", "sbFind", "sbAccessories"})
            shell->SetActionState(QLatin1String(action), false, true);
        shell->SetActionState(QStringLiteral("BillSetup"), QXDllExport::SysValues.DesignModule, true);
    }
}

platform::ui::GridColumn* CashFlowColumn(platform::ui::BandedGridView& grid, platform::ui::GridBand* band,
                                         const char* field, const QString& caption, int width, bool visible,
                                         bool readOnly)
{
    platform::ui::GridColumn* c = grid.CreateColumn(QLatin1String(field));
    c->setObjectName(QStringLiteral("grdData") + QLatin1String(field));
    c->SetBand(band);
    c->SetCaption(caption);
    c->SetWidth(width);
    c->SetVisible(visible);
    c->SetReadOnly(readOnly);
    return c;
}

platform::ui::LookupComboBox* AddCurrencyBox(QHBoxLayout* row, QWidget* parent, platform::ClientDataSet* list)
{
    row->addWidget(glqueryframes::Label(parent, QStringLiteral("货币"), "lbCurrCode"));
    auto* box = new platform::ui::LookupComboBox(parent);
    box->setObjectName(QStringLiteral("edCurrCode"));
    box->SetListDataSet(list);
    // These are field names that CashFlowRows::FillCurrencies creates; renaming them there means
    // changing them here.
    box->SetKeyFieldNames(QStringLiteral("CurrCode"));
    box->SetListFieldNames(QStringLiteral("CurrName"));
    box->SetShowListHeader(false);
    box->setFixedWidth(120);
    row->addWidget(box);
    return box;
}
