// Session variables (GetVarinfo) and the initial-data packet (QueryInitData).

#include "platform/core/EnvironmentFiles.h"
#include "platform/core/Errors.h"
#include "platform/data/DataPacket.h"
#include "server/core/settings/ServiceConst.h"
#include "server/core/ServiceSupport.h"
#include "server/core/ServiceCore.h"
#include "server/core/ServiceModule.h"
#include "server/sysdb/SystemData.h"

#include <QDir>
#include <QFile>

#include <functional>

using platform::Variant;
using platform::sql::Statement;

namespace {

using ServiceSupport::MessageOf;
using ServiceSupport::Text;

using VariableReader = std::function<Variant(const TLoginInfo&, const ServiceCore&)>;

struct Variable {
    const char* name;
    VariableReader read;
};

const QList<Variable>& Variables()
{
    const auto text = [](QString TLoginInfo::*member) {
        return [member](const TLoginInfo& r, const ServiceCore&) { return Variant(r.*member); };
    };
    const auto integer = [](std::int32_t TLoginInfo::*member) {
        return [member](const TLoginInfo& r, const ServiceCore&) { return Variant(r.*member); };
    };
    const auto real = [](double TLoginInfo::*member) {
        return [member](const TLoginInfo& r, const ServiceCore&) { return Variant(r.*member); };
    };
    const auto now = [](const TLoginInfo&, const ServiceCore& core) { return Variant(core.Now()); };
    static const QList<Variable> variables{
        {"SYSCUR", text(&TLoginInfo::SysCur)},
        {"CURRNDMTHD", text(&TLoginInfo::RndMthd)},
        {"CURDIGIT", integer(&TLoginInfo::DeciDigit)},
        {"CURRATES", real(&TLoginInfo::FixPrcnt)},
        {"CURFORMAT", text(&TLoginInfo::FormatStr)},
        {"QUANTITIES", integer(&TLoginInfo::Quantities)},
        {"QUANTITIESFORMAT", text(&TLoginInfo::QuantitiesFormat)},
        {"RATES", integer(&TLoginInfo::Rates)},
        {"RATESFORMAT", text(&TLoginInfo::RatesFormat)},
        {"PERCENT", integer(&TLoginInfo::Percentv)},
        {"PERCENTFORMAT", text(&TLoginInfo::PercentFormat)},
        {"DATE",
         [](const TLoginInfo&, const ServiceCore& core) {
             return Variant(platform::DateTime::FromDate(core.Now().Date()));
         }},
        {"TIME", now},
        {"DATETIME", now},
        {"LOGINID", text(&TLoginInfo::LoginID)},
        {"USERID", text(&TLoginInfo::UserID)},
        {"USERNAME", text(&TLoginInfo::UserName)},
        {"USERGROUP", integer(&TLoginInfo::UserGroup)},
        {"USERDOCID", integer(&TLoginInfo::UserDocID)},
        {"USERDOCID2", integer(&TLoginInfo::UserDocID2)},
        {"EMPID", integer(&TLoginInfo::EmpID)},
        {"EMPCODE", text(&TLoginInfo::EmpCode)},
        {"EMPNAME", text(&TLoginInfo::EmpName)},
        {"DEPTID", integer(&TLoginInfo::DeptID)},
        {"DEPTCODE", text(&TLoginInfo::DeptCode)},
        {"DEPTNAME", text(&TLoginInfo::DeptName)},
        {"FTCODE", text(&TLoginInfo::FTCode)},
        {"SOCODE", text(&TLoginInfo::SOCode)},
        {"POCODE", text(&TLoginInfo::POCode)},
        {"WHCODE", text(&TLoginInfo::WHCode)},
        {"PLCODE", text(&TLoginInfo::ProdLineCode)},
        {"CTRQTY", integer(&TLoginInfo::CtrQty)},
        {"CTRCREDIT", integer(&TLoginInfo::CtrCredit)},
        {"CTRPRICE", integer(&TLoginInfo::CtrPrice)},
        {"MAXDISC", real(&TLoginInfo::MaxDisc)},
        {"MAXDOCTOTAL", real(&TLoginInfo::MaxDocTotal)},
        {"CTRDOCTOTAL", integer(&TLoginInfo::CtrDocTotal)},
        {"ModifyLimit", integer(&TLoginInfo::ModifyLimit)},
        {"CostShowLimit", integer(&TLoginInfo::CostShowLimit)},
        {"PriceShowLimit", integer(&TLoginInfo::PriceShowLimit)},
        {"AccountingLimit", text(&TLoginInfo::AccountingLimit)},
        {"VERNO", [](const TLoginInfo&, const ServiceCore&) { return Variant(QStringLiteral("2013")); }},
        {"SYSNAME", [](const TLoginInfo&, const ServiceCore&) { return Variant(ServiceConst::ProductName); }},
    };
    return variables;
}

} // namespace

int TZarnServiceNWA::GetVarinfo(const QString& name, Variant& value) const
{
    const QString asked = name.trimmed();
    for (const Variable& v : Variables()) {
        if (asked.compare(QLatin1String(v.name), Qt::CaseInsensitive) == 0) {
            value = v.read(m_info, m_core);
            return 0;
        }
    }
    return -1;
}

QString TZarnServiceNWA::QueryInitData()
{
    QString sqlTag;
    try {
        const QString name = QLatin1String(SystemData::InitDataFormatName);
        const QString path = QDir(m_core.Settings().CommonAppData).filePath(name);
        platform::EnvironmentFiles::CopyOnFirstUse(QDir(SystemData::TemplateFolder()).filePath(name), path);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw platform::IoError(QStringLiteral("不能读取初始数据格式文件“%1”：%2").arg(path, file.errorString()));
        platform::DataPacket result = platform::DecodeXmlPacket(file.readAll());
        result.rows.clear();
        const int dataTag = result.FieldIndex(QStringLiteral("DataTag"));
        const int sqlTagField = result.FieldIndex(QStringLiteral("SqlTag"));
        const int docTag = result.FieldIndex(QStringLiteral("DocTag"));
        const int eventNo = result.FieldIndex(QStringLiteral("EventNo"));
        const int xmlData = result.FieldIndex(QStringLiteral("XMLData"));

        struct Definition {
            QString sysTag, sqlTag, docTag, sqlSelect;
            Variant eventNo;
        };
        QList<Definition> definitions;
        OpenSystemConnection();
        {
            platform::sql::GatewayQuery query(*m_sysConnection, *m_sysRewriter);
            Statement st = query.OpenStatement(
                QStringLiteral("SELECT SysTag, SqlTag, DocTag, EventNo, SqlSelect FROM T0000120 WHERE InitTag = 1 "
                               "ORDER BY SysTag, SqlTag"),
                {});
            while (st.Next())
                definitions.append(Definition{Text(st, "SysTag"), Text(st, "SqlTag"), Text(st, "DocTag"),
                                              Text(st, "SqlSelect"), st.Value(QStringLiteral("EventNo"))});
        }
        for (const Definition& d : definitions) {
            sqlTag = d.sqlTag;
            if (d.sqlSelect.trimmed().isEmpty())
                throw platform::DataError(QStringLiteral("初始数据的定义没有SQL语句。"));
            // Every definition reads the account set, whatever its kind.
            const platform::DataPacket rows = PubPacket(d.sqlSelect);
            platform::PacketRow row;
            row.SetValues(QList<Variant>(result.fields.size(), Variant::Null()));
            const auto set = [&](int index, const Variant& value) {
                if (index >= 0)
                    row.Set(index, value.IsUnassigned() ? Variant::Null() : value);
            };
            set(dataTag, Variant(d.sysTag + u'_' + d.sqlTag));
            set(sqlTagField, Variant(d.sqlTag));
            set(docTag, d.docTag.isEmpty() ? Variant::Null() : Variant(d.docTag));
            set(eventNo, d.eventNo.IsEmpty() ? Variant::Null() : Variant(d.eventNo.ToInt()));
            set(xmlData, Variant(QString::fromUtf8(platform::EncodeXmlPacket(rows))));
            result.rows.push_back(std::move(row));
        }
        const QString packet = QString::fromUtf8(platform::EncodeXmlPacket(result));
        m_lastError.clear();
        return packet;
    } catch (const std::exception& e) {
        m_lastError = MessageOf(e) + QStringLiteral(";[") + sqlTag + u']';
        m_callFailure = m_lastError;
        return {};
    }
}
