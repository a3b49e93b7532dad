/*
 * Limits a batch list by the days left until a batch lapses. The text of edDays goes through Days
 * and DaysCondition into FixedWhereText, the condition the next load uses. Until the box is first
 * validated, the condition is StartCondition, set by PrepareModule.
 */
#include "modules/stockplus/LapseDaysBForm.h"

#include "framework/ListFormBars.h"
#include "modules/querykit/QueryBrowseForm.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QToolButton>

namespace {

using stockplus::ListColumn;

const ListColumn Columns[] = {
    {"PartCode", "存货代码", 90, true}, {"PartDesc", "存货名称", 140, true}, {"FTCode", "地点", 50},
    {"WHCode", "仓库", 50},             {"WHName", "仓库名称", 90, true},    {"BatchNo", "批号", 90, true},
    {"UMCode", "单位", 40},             {"Qty", "入库数量", 80},             {"OpenQty", "结存数量", 80},
    {"MakeDate", "生产日期", 80},       {"LapseDate", "失效日期", 80},       {"BatchDays", "保质期天数", 70},
    {"LapseDays", "剩余天数", 70},      {"Location", "货位", 70},            {"Remark", "备注", 120},
    {"MCCode", "类别代码", 70, true},   {"MCName", "类别名称", 90, true},
};

} // namespace

TLapseDaysBForm::TLapseDaysBForm()
    : TStockDefBrowseForm(QStringLiteral("LapseDaysBForm"), QStringLiteral("保质期查询表"), FormObjType,
                          QStringLiteral("W003"), Columns, QStringLiteral("FTCode"))
{
    // The label, box, unit and button sit in one widget, so the note line can push them to the
    // right as a block.
    auto* plRight = new QWidget(plNote);
    plRight->setObjectName(QStringLiteral("plRight"));
    auto* line = new QHBoxLayout(plRight);
    line->setContentsMargins(0, 0, 0, 0);
    Label3 = new QLabel(QStringLiteral("距离失效期 - "), plRight);
    Label3->setObjectName(QStringLiteral("Label3"));
    edDays = new QLineEdit(plRight);
    edDays->setObjectName(QStringLiteral("edDays"));
    // At most five digits, so each number that passes fits an int. Empty text and a lone minus
    // sign also match the pattern and reach Days, which reports them as no limit.
    edDays->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,5}")), edDays));
    edDays->setAlignment(Qt::AlignRight);
    edDays->setFixedWidth(60);
    // The same number as in StartCondition; change the two together, or the box will show a limit
    // the first load does not use.
    edDays->setText(QStringLiteral("30"));
    auto* unit = new QLabel(QStringLiteral("天内"), plRight);
    btnRefresh = new QToolButton(plRight);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnRefresh->setText(QStringLiteral("刷新"));
    btnRefresh->setToolTip(QStringLiteral("刷新数据"));
    line->addWidget(Label3);
    line->addWidget(edDays);
    line->addWidget(unit);
    line->addWidget(btnRefresh);
    if (plNoteLine) {
        plNoteLine->addStretch(1);
        plNoteLine->addWidget(plRight);
    }
    connect(edDays, &QLineEdit::editingFinished, this, [this] { DaysValidated(); });
    connect(btnRefresh, &QToolButton::clicked, this, [this] { ListFormBars::Run(this, [this] { LoadData(true); }); });
}

TLapseDaysBForm::~TLapseDaysBForm() = default;

// The test is on whether a number is present, not on its value: 0 is a limit like any other, and
// -1 gives LapseDays <= -1, the batches already past their date.
QString TLapseDaysBForm::DaysCondition(std::optional<int> days)
{
    return days ? QStringLiteral("OpenQty > 0 AND LapseDays <= ") + QString::number(*days)
                : QStringLiteral("OpenQty > 0 ");
}

// The base step runs first so that the condition and the row limit set here override what it
// leaves behind.
void TLapseDaysBForm::PrepareModule(bool& canShow)
{
    TStockDefBrowseForm::PrepareModule(canShow);
    FixedWhereText = StartCondition;
    TopCount = 200;
    TQueryBrowseForm::ShowTop(edTop, TopCount);
}

// toInt fails on empty text and on a lone minus sign, and both become nullopt instead of 0.
std::optional<int> TLapseDaysBForm::Days() const
{
    bool ok = false;
    const int days = edDays->text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(days) : std::nullopt;
}

// Validating the box with its 30 unchanged still alters the condition, because DaysCondition adds
// the stock test that StartCondition lacks.
void TLapseDaysBForm::DaysValidated()
{
    FixedWhereText = DaysCondition(Days());
}
