#include "modules/periodclose/AutoPostRows.h"

#include "framework/common/PartLineRules.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <algorithm>

using platform::ClientDataSet;

namespace autopost {

QString FormulaText(const QString& constText, bool isConst, bool isCE, const QList<TermText>& terms,
                    const QString& lineCoefficient)
{
    QString text;
    if (isCE)
        text = QStringLiteral(" + CE()");
    else if (isConst)
        text = QStringLiteral(" + ") + constText;
    for (const TermText& t : terms) {
        text += u' ' + t.sumType + u' ' + t.valueType + QStringLiteral(" (") + t.acctCode;
        text += t.itemDesc.isEmpty() ? QStringLiteral(")") : u',' + t.itemDesc + u')';
        if (t.coefficient != u"1")
            text += QStringLiteral(" * ") + t.coefficient;
    }
    text = text.mid(3);
    if (!lineCoefficient.isEmpty() && lineCoefficient != u"1") {
        if (terms.size() > 1 || (terms.size() == 1 && isConst))
            text = u'(' + text + QStringLiteral(") * ") + lineCoefficient;
        else
            text += QStringLiteral(" * ") + lineCoefficient;
    }
    return text;
}

QString ItemDescText(const QString& project, const QString& supplier, const QString& customer, const QString& dept,
                     const QString& employee, const QString& warehouse, const QString& itemCaption,
                     const QString& item)
{
    QString text;
    const auto add = [&text](const QString& caption, const QString& code) {
        if (!code.isEmpty())
            text += QStringLiteral("; ") + caption + u':' + code;
    };
    add(QStringLiteral("项目"), project);
    add(QStringLiteral("供应商"), supplier);
    add(QStringLiteral("客户"), customer);
    add(QStringLiteral("部门"), dept);
    add(QStringLiteral("职员"), employee);
    add(QStringLiteral("仓库"), warehouse);
    add(itemCaption, item);
    return text.mid(2);
}

int ListGridRows(int workAreaHeight, int definitions)
{
    const int most = workAreaHeight < 600 ? 8 : 12;
    if (definitions <= 0)
        return most;
    return std::clamp(definitions, 6, most);
}

bool FormulaValueType(const QString& code)
{
    return code != u"NC" && code != u"NJC" && code != u"NDC";
}

const QStringList& CheckItemFields()
{
    static const QStringList fields{
        QStringLiteral("Project"),  QStringLiteral("SupplierID"), QStringLiteral("SuppCode"), QStringLiteral("SuppName"),
        QStringLiteral("CustomerID"), QStringLiteral("CustCode"), QStringLiteral("CustName"), QStringLiteral("DeptID"),
        QStringLiteral("DeptCode"), QStringLiteral("DeptName"),   QStringLiteral("EmpID"),    QStringLiteral("EmpCode"),
        QStringLiteral("EmpName"),  QStringLiteral("PartID"),     QStringLiteral("PartCode"), QStringLiteral("PartDesc"),
        QStringLiteral("POCode"),   QStringLiteral("OGCode"),     QStringLiteral("SOCode"),   QStringLiteral("FTCode"),
        QStringLiteral("WHCode"),   QStringLiteral("WHName"),     QStringLiteral("DefRef1"),  QStringLiteral("DefRef2"),
        QStringLiteral("DefRef3"),  QStringLiteral("DefRef4"),    QStringLiteral("DefRef5"),  QStringLiteral("DefRef6"),
        QStringLiteral("DefRef7"),  QStringLiteral("DefRef8"),    QStringLiteral("ItemDesc")};
    return fields;
}

void CopyCheckItems(const ClientDataSet& source, ClientDataSet& target, bool onlyEmpty)
{
    for (const QString& name : CheckItemFields()) {
        const platform::Field* from = source.FindField(name);
        platform::Field* to = target.FindField(name);
        if (!from || !to)
            continue;
        if (onlyEmpty && !to->IsNull() && !to->AsString().isEmpty())
            continue;
        to->SetValue(from->Value());
    }
}

QString CoefficientText(const ClientDataSet& row, const char* field)
{
    const platform::Field* f = row.FindField(QLatin1String(field));
    if (!f || f->IsNull())
        return QStringLiteral("1");
    return partlines::Exact(f).ToString();
}

} // namespace autopost
