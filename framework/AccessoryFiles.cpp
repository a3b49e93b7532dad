#include "framework/AccessoryFiles.h"

#include "controls/QXUtils.h"
#include "controls/forms/QXFrameSettings.h"
#include "framework/QXDllExport.h"
#include "platform/core/Errors.h"
#include "platform/core/FileAccess.h"
#include "platform/data/DataPacket.h"
#include "platform/remote/ServerConnection.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

using platform::DataPacket;
using platform::Variant;

namespace QXDllExport {

namespace {

constexpr int MaxSuffix = 16;
constexpr int IdSize = 256;

platform::remote::ServerConnection& Server()
{
    if (!AppServer)
        throw platform::Error(QStringLiteral("插件尚未装载：没有服务器连接。"));
    return *AppServer;
}

} // namespace

QString AccessorySuffix(const QString& path)
{
    const QString suffix = QXUtils::ExtractFileExtPart(path);
    if (suffix.isEmpty() || suffix.size() > MaxSuffix)
        return QString();
    for (const QChar c : suffix)
        if (!(c.isLetter() || c.isDigit()))
            return QString();
    return suffix;
}

QString AccessoryStoredName(const QString& attachmentID, const QString& suffix)
{
    return suffix.isEmpty() ? attachmentID : attachmentID + u'.' + suffix;
}

bool IsPlainFileName(const QString& name)
{
    if (name.isEmpty() || name.size() > IdSize || name == u"." || name.contains(u'/') || name.contains(u'\\') ||
        name.contains(u':') || name.contains(QStringLiteral("..")) || QDir::isAbsolutePath(name))
        return false;
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

QString AccessoryFolder()
{
    return QDir(QXFrame::GetInstallPath()).filePath(QStringLiteral("doc/accessories"));
}

QString AccessoryLocalPath(const QString& storedName)
{
    if (!IsPlainFileName(storedName))
        return QString();
    return QDir(AccessoryFolder()).filePath(storedName);
}

bool GetAccessoryFile(const QString& fileName)
{
    try {
        const QString target = AccessoryLocalPath(fileName);
        if (target.isEmpty())
            return false;
        const Variant answer = Server().Call(QStringLiteral("GetAccessories"), {Variant(fileName)});
        const QString xml = answer.IsEmpty() ? QString() : answer.ToString();
        if (xml.isEmpty())
            return false;
        const DataPacket packet = platform::DecodeXmlPacket(xml.toUtf8());
        const int data = packet.FieldIndex(QStringLiteral("FileData"));
        if (data < 0 || packet.rows.empty())
            return false;
        const Variant& value = packet.rows.front().values.value(data);
        const QByteArray bytes = value.IsEmpty() ? QByteArray() : value.ToBytes();
        if (!platform::MakeOwnerOnlyPath(AccessoryFolder()))
            return false;
        // A temporary file beside the target, owner-only before a byte is
        // written, renamed over the old copy; never executable.
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly) || !platform::RestrictToOwner(file) ||
            file.write(bytes) != bytes.size() || !file.commit())
            return false;
        return platform::RestrictToOwner(target);
    } catch (...) {
        return false;
    }
}

void SaveAccessoryFile(const QString& attachmentID, const QString& localPath)
{
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::IoError(
            QStringLiteral("不能读取附件文件“%1”：%2").arg(QDir::toNativeSeparators(localPath), file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw platform::IoError(
            QStringLiteral("不能读取附件文件“%1”：%2").arg(QDir::toNativeSeparators(localPath), file.errorString()));

    DataPacket packet;
    platform::FieldDesc id;
    id.name = QStringLiteral("ID");
    id.type = platform::FieldType::String;
    id.size = IdSize;
    platform::FieldDesc data;
    data.name = QStringLiteral("FileData");
    data.type = platform::FieldType::Blob;
    packet.fields = {id, data};
    platform::PacketRow row;
    row.values = {Variant(AccessoryStoredName(attachmentID, AccessorySuffix(localPath))), Variant(bytes)};
    packet.rows.push_back(std::move(row));
    Server().Call(QStringLiteral("SaveAccessories"),
                  {Variant(QString::fromUtf8(platform::EncodeXmlPacket(packet)))});
    // The server refuses a file (too large, a name that is not plain, its
    // folder not writable) without raising: its last error, cleared by a
    // stored file, holds the reason.
    const Variant error = Server().Call(QStringLiteral("GetLastErrorInfo"));
    if (!error.IsEmpty() && !error.ToString().isEmpty())
        throw platform::IoError(error.ToString());
}

} // namespace QXDllExport
