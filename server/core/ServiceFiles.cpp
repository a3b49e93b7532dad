// Print templates and attachments moved as file packets: an XML data packet
// of one row with FileData (the bytes) and ID (the file's name). Templates
// are "<ID>.prm" in the template folder, attachments "<ID>" in the
// attachment folder; both folders are made when missing.
//
// An ID is a file name and never a path. Files are capped at the server
// setting MaxFileSize both ways. A save writes a temporary file beside the
// target and renames it over the old one, so a failed save leaves the old
// file as it was and no partial file behind. A template is stored only
// under its own id, when the catalogue names it and the session may design
// templates of its object type.

#include "server/core/ServiceModule.h"

#include "platform/core/Errors.h"
#include "platform/core/FileAccess.h"
#include "platform/sql/GatewayQuery.h"
#include "server/core/ServiceCore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using platform::DataPacket;
using platform::Variant;

namespace {

constexpr int IdSize = 256;

const QString TemplateSuffix = QStringLiteral(".prm");

// A plain file name: no folder part, no drive, no "..", no control
// characters, not empty.
void CheckFileName(const QString& id)
{
    bool plain = !id.isEmpty() && id.size() <= IdSize && !id.contains(u'/') && !id.contains(u'\\')
        && !id.contains(u':') && !id.contains(QStringLiteral("..")) && id != u"." && !QDir::isAbsolutePath(id);
    for (const QChar c : id)
        plain = plain && c.unicode() >= 0x20 && c.unicode() != 0x7f;
    if (!plain)
        throw platform::AccessError(
            QStringLiteral("文件名“%1”无效：只能是不含文件夹、盘符或“..”的文件名。").arg(id));
}

void CheckSize(const QString& id, qint64 size, qint64 maxSize)
{
    if (size > maxSize)
        throw platform::DataError(QStringLiteral("文件“%1”有 %2 字节，超过了服务器允许的 %3 字节（设置 MaxFileSize）。")
                                      .arg(id)
                                      .arg(size)
                                      .arg(maxSize));
}

// The file packet of a file, or an empty text when there is no such file.
QString ReadPacket(const QString& folder, const QString& id, const QString& suffix, qint64 maxSize)
{
    CheckFileName(id);
    const QFileInfo info(QDir(folder).filePath(id + suffix));
    if (!info.isFile())
        return {};
    CheckSize(id, info.size(), maxSize);
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        throw platform::IoError(QStringLiteral("不能读取文件“%1”：%2").arg(id, file.errorString()));
    const QByteArray bytes = file.read(maxSize + 1);
    if (file.error() != QFileDevice::NoError)
        throw platform::IoError(QStringLiteral("不能读取文件“%1”：%2").arg(id, file.errorString()));
    CheckSize(id, bytes.size(), maxSize);

    DataPacket packet;
    platform::FieldDesc data;
    data.name = QStringLiteral("FileData");
    data.type = platform::FieldType::Blob;
    platform::FieldDesc name;
    name.name = QStringLiteral("ID");
    name.type = platform::FieldType::String;
    name.size = IdSize;
    packet.fields = {data, name};
    platform::PacketRow row;
    row.SetValues({Variant(bytes), Variant(id)});
    packet.rows.push_back(std::move(row));
    return QString::fromUtf8(platform::EncodeXmlPacket(packet));
}

struct FilePacket {
    QString id;
    QByteArray bytes;
};

// The ID and bytes of a file packet, both checked.
FilePacket DecodeFilePacket(const QString& xml, qint64 maxSize)
{
    // The bytes travel as base64 (4/3 of their size): twice the size and room
    // for the rest of the packet bounds any packet worth decoding.
    if (xml.size() > 2 * maxSize + 64 * 1024)
        throw platform::DataError(
            QStringLiteral("文件数据包超过了服务器允许的文件大小 %1 字节（设置 MaxFileSize）。").arg(maxSize));
    const DataPacket packet = platform::DecodeXmlPacket(xml.toUtf8());
    const int idField = packet.FieldIndex(QStringLiteral("ID"));
    const int dataField = packet.FieldIndex(QStringLiteral("FileData"));
    if (idField < 0 || dataField < 0 || packet.rows.empty())
        throw platform::DataError(QStringLiteral("文件数据包应有一行，含字段 ID 和 FileData。"));
    const platform::PacketRow& row = packet.rows.front();
    const Variant& idValue = row.Value(idField);
    FilePacket file;
    file.id = idValue.IsEmpty() ? QString() : idValue.ToString();
    CheckFileName(file.id);
    const Variant& dataValue = row.Value(dataField);
    file.bytes = dataValue.IsEmpty() ? QByteArray() : dataValue.ToBytes();
    CheckSize(file.id, file.bytes.size(), maxSize);
    return file;
}

void WriteFile(const QString& folder, const FilePacket& packet, const QString& suffix)
{
    // Templates and attachments hold account data: the owner's only.
    if (!platform::MakeOwnerOnlyPath(folder))
        throw platform::IoError(QStringLiteral("不能建立文件夹“%1”。").arg(QDir::toNativeSeparators(folder)));
    QSaveFile file(QDir(folder).filePath(packet.id + suffix));
    if (!file.open(QIODevice::WriteOnly) || !platform::RestrictToOwner(file) || file.write(packet.bytes) != packet.bytes.size()
        || !file.commit())
        throw platform::IoError(QStringLiteral("不能保存文件“%1”：%2").arg(packet.id, file.errorString()));
}

const QString NoTemplateText = QStringLiteral("打印模板“%1”不在模板目录中，不能保存。");
const QString TemplateIdText = QStringLiteral("打印模板数据包的编号“%1”与要保存的模板“%2”不符，不能保存。");
const QString DesignRightText = QStringLiteral("操作权限限制！只有对该类单据有完全权限的用户或系统管理员可以修改打印模板。");

} // namespace

QString TZarnServiceNWA::GetPrintTemplate(const QString& templateID)
{
    return ReadPacket(m_core.GetTemplatePath(), templateID, TemplateSuffix, m_core.Settings().MaxFileSize);
}

// Level 1 on the object type, or a manager.
bool TZarnServiceNWA::MayDesignTemplates(int objType)
{
    if (!m_core.RightsChecks())
        return true;
    RequireConnection();
    const RightMap::SessionLevels& levels = Levels();
    return levels.Manager() || levels.Level(objType) == RightMap::FullLevel;
}

// The template of a packet whose ID is templateID, named by the catalogue,
// whose object type the session may design; an empty text writes nothing.
void TZarnServiceNWA::SavePrintTemplate(const QString& templateID, const QString& xmlData)
{
    if (xmlData.isEmpty())
        return;
    const FilePacket packet = DecodeFilePacket(xmlData, m_core.Settings().MaxFileSize);
    if (packet.id != templateID)
        throw platform::AccessError(TemplateIdText.arg(packet.id, templateID));
    Variant type;
    {
        platform::sql::Statement st = EnvironmentQuery().OpenStatement(
            QStringLiteral("SELECT ObjType FROM TPrintTemplates WHERE TemplatesID = ?"), {Variant(templateID)});
        if (!st.Next())
            throw platform::AccessError(NoTemplateText.arg(templateID));
        type = st.Value(0);
    }
    if (!MayDesignTemplates(type.IsEmpty() ? 0 : type.ToInt()))
        throw platform::AccessError(DesignRightText);
    WriteFile(m_core.GetTemplatePath(), packet, TemplateSuffix);
}

// A catalogue row inserted, changed or deleted: its object type as stored
// and as it is to be stored both need the design right.
void TZarnServiceNWA::CheckPrintTemplateRow(TQXPacketDataSet& delta, TUpdateKind kind)
{
    const auto value = [&](const char* column, bool wantNew) {
        const int index = delta.FieldIndex(QLatin1String(column));
        return index < 0 ? Variant() : wantNew ? delta.NewValue(index) : delta.OldValue(index);
    };
    const auto check = [&](const Variant& type) {
        if (!MayDesignTemplates(type.IsEmpty() ? 0 : type.ToInt()))
            throw platform::AccessError(DesignRightText);
    };
    if (kind != ukInsert) {
        const Variant id = value("TemplatesID", false);
        platform::sql::Statement st = EnvironmentQuery().OpenStatement(
            QStringLiteral("SELECT ObjType FROM TPrintTemplates WHERE TemplatesID = ?"), {id});
        if (st.Next())
            check(st.Value(0));
    }
    if (kind != ukDelete) {
        const Variant type = value("ObjType", true);
        if (kind == ukInsert || !type.IsUnassigned())
            check(type);
    }
}

QString TZarnServiceNWA::GetAccessories(const QString& fileName)
{
    return ReadPacket(m_core.Settings().AccessoriesDir, fileName, QString(), m_core.Settings().MaxFileSize);
}

void TZarnServiceNWA::SaveAccessories(const QString& xmlData)
{
    if (xmlData.isEmpty())
        return;
    WriteFile(m_core.Settings().AccessoriesDir, DecodeFilePacket(xmlData, m_core.Settings().MaxFileSize), QString());
}
