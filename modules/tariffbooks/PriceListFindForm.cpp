/*
 * Describes two search dialogs as data and leaves the searching to the shared key finder. For each
 * dialog a static function fills a KeyFinderKind with title, provider, sort order, columns and
 * search fields; the constructor hands it to the base class and then sets a fixed condition that
 * leaves out one key. The same description feeds SearchCondition in the header, so a condition
 * built without a dialog stays in step with the dialog itself. Callers get either dialog through
 * its CreateFor as a plain TDocFindForm.
 */
#include "modules/tariffbooks/PriceListFindForm.h"

#include "controls/widgets/QXCtrls.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

using Match = TSelListForm::Match;

// Static because the constructor calls it to build its base class, before the object itself
// exists, and SearchCondition calls it with no form at all. A change here reaches both.
KeyFinderKind TPriceListFindForm::Kind()
{
    KeyFinderKind kind;
    kind.objectName = QStringLiteral("PriceListFindForm");
    kind.title = QStringLiteral(" 价目表");
    kind.provider = QStringLiteral("QX_DefPriceList");
    kind.order = QStringLiteral("PLName");
    // ExpireTag has to stay in this list: the constructor looks the column up by that name to turn
    // it into a check box, and does nothing when it isn't found.
    kind.columns = {{"PLName", QStringLiteral("代码"), 120, true},
                    {"PLDesc", QStringLiteral("价目表名称"), 160, true},
                    {"PLDisc", QStringLiteral("定价因子"), 70, true},
                    {"ExpireDate", QStringLiteral("失效日期"), 84, true},
                    {"ExpireTag", QStringLiteral("失效"), 40, true},
                    {"Remark", QStringLiteral("备注"), 160, true},
                    {"OGCode", QStringLiteral("销售事业部"), 70, false},
                    {"DCID", QStringLiteral("分销渠道"), 60, false},
                    {"SAID", QStringLiteral("销售区"), 60, false},
                    {"SOCode", QStringLiteral("销售部门"), 70, false},
                    {"StartDate", QStringLiteral("生效日期"), 84, false}};
    kind.search = {{QStringLiteral("PLName"), Match::Contains},
                   {QStringLiteral("PLDesc"), Match::Begins},
                   {QStringLiteral("Remark"), Match::Contains}};
    return kind;
}

TPriceListFindForm::TPriceListFindForm(QWidget* parent) : TKeyFindForm(Kind(), parent)
{
    SetFixedWhere(QStringLiteral("PLCode <> 1"));
    // The expired flag as a check box.
    if (platform::ui::GridColumn* expired = tvData->ColumnByFieldName(QStringLiteral("ExpireTag")))
        expired->SetEditorKind(platform::ui::EditorKind::CheckBox);
}

TDocFindForm* TPriceListFindForm::CreateFor(QWidget* parent)
{
    return TQXCustomForm::Create<TPriceListFindForm>(parent);
}

KeyFinderKind TPriceDiscFindForm::Kind()
{
    KeyFinderKind kind;
    kind.objectName = QStringLiteral("PriceDiscFindForm");
    kind.title = QStringLiteral(" 价目表折扣");
    kind.provider = QStringLiteral("QX_DefPriceDisc");
    kind.order = QStringLiteral("DiscCode");
    kind.columns = {{"DiscDesc", QStringLiteral("折扣名称"), 150, true},
                    {"PLDesc", QStringLiteral("价目表名称"), 140, true},
                    {"DiscRat", QStringLiteral("折扣百分比"), 80, true},
                    {"CustName", QStringLiteral("客户"), 120, true},
                    {"CustGroupName", QStringLiteral("客户组"), 90, true},
                    {"MCName", QStringLiteral("产品分类"), 90, true},
                    {"ExpireDate", QStringLiteral("失效日期"), 84, true},
                    {"Remark", QStringLiteral("备注"), 140, true},
                    {"StartDate", QStringLiteral("生效日期"), 84, false},
                    {"ExpireTag", QStringLiteral("失效"), 40, false}};
    // DiscName, CustMCCode, MCCode and PLName are searched but are not among the columns above, so
    // a row can match on text the grid doesn't show.
    kind.search = {{QStringLiteral("DiscName"), Match::Contains},  {QStringLiteral("CustMCCode"), Match::Begins},
                   {QStringLiteral("CustName"), Match::Contains},  {QStringLiteral("CustGroupName"), Match::Contains},
                   {QStringLiteral("MCName"), Match::Contains},    {QStringLiteral("MCCode"), Match::Begins},
                   {QStringLiteral("PLName"), Match::Begins},      {QStringLiteral("PLDesc"), Match::Contains},
                   {QStringLiteral("Remark"), Match::Contains}};
    return kind;
}

TPriceDiscFindForm::TPriceDiscFindForm(QWidget* parent) : TKeyFindForm(Kind(), parent)
{
    SetFixedWhere(QStringLiteral("DiscCode <> 1"));
}

TDocFindForm* TPriceDiscFindForm::CreateFor(QWidget* parent)
{
    return TQXCustomForm::Create<TPriceDiscFindForm>(parent);
}
