/*
 * Moves attachment files between the local disk and the server as one-row XML packets, and keeps
 * the attachment rows of a dialog in step with them. Names pass through one chain: a path gives a
 * suffix, id and suffix give the stored name, and a stored name that is plain gives the local
 * path. Fetching reports failure as false, while saving throws, so callers of the two handle
 * errors differently. The row functions work on the current record of the dataset they are given
 * and keep no state of their own.
 */
#include "framework/AccessoryFiles.h"
#include "framework/QXDllExportHelpers.h"

#include "controls/QXUtils.h"
#include "controls/forms/QXFrameSettings.h"
#include "framework/QXDllExport.h"
#include "platform/core/Errors.h"
#include "platform/core/FileAccess.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

using platform::DataPacket;
using platform::Variant;

namespace QXDllExport {

namespace {

constexpr int MaxSuffix = 16;
// Serves both as the declared size of the packet's ID field and as the longest name
// IsPlainFileName accepts, so the two limits move together.
constexpr int IdSize = 256;

platform::remote::ServerConnection& Server()
{
    // AppServer is unset until the plugin is loaded. GetAccessoryFile turns this exception into
    // false; SaveAccessoryFile lets it reach its caller.
    if (!AppServer)
        throw platform::Error(QStringLiteral("插件尚未装载：没有服务器连接。"));
    return *AppServer;
}

} // namespace

QString AccessorySuffix(const QString& path)
{
    const QString suffix = QXUtils::ExtractFileExtPart(path);
    // An unfit suffix is dropped whole, never shortened: 17 letters give no suffix, and so does
    // "tar_1" because of the underscore. Letters are Unicode letters, not just ASCII.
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
    // ".." is refused anywhere in the name, so "a..b" fails as well as "..", while "a.b" passes.
    // The colon test keeps out drive prefixes on any platform, where isAbsolutePath depends on the
    // one the program runs on.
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
        // An unfit name ends here, before the server is asked.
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
        const Variant& value = packet.rows.front().Value(data);
        // A row whose FileData is null still counts as a stored file and gives an empty local
        // copy; a missing FileData field or a packet without rows is a failure.
        const QByteArray bytes = value.IsEmpty() ? QByteArray() : value.ToBytes();
        if (!platform::MakeOwnerOnlyPath(AccessoryFolder()))
            return false;
        // A temporary file beside the target, owner-only before a byte is
        // written, renamed over the old copy; never executable.
        QSaveFile file(target);
        // The order matters: permissions are narrowed between opening and writing. When a step
        // fails, QSaveFile goes out of scope without a commit and discards its temporary file, so
        // an earlier local copy stays as it was.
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
    // readAll returns whatever it could read, so the error is tested afterwards; without this a
    // file cut short by a read error would be sent as if complete.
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
    // The suffix comes from the local path, so the stored name follows the chosen file: id "A7"
    // with "/tmp/plan.pdf" is sent as "A7.pdf". The values stand in the order of packet.fields.
    row.SetValues({Variant(AccessoryStoredName(attachmentID, AccessorySuffix(localPath))), Variant(bytes)});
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

namespace {

QString RowText(const platform::ClientDataSet& rows, const char* name)
{
    return rows.FieldByName(QLatin1String(name)).AsString();
}

} // namespace

void SetAccessoryFileOfRow(platform::ClientDataSet& rows, const QString& path)
{
    rows.FieldByName(QStringLiteral("SelFileName")).SetAsString(path);
    platform::Field& caption = rows.FieldByName(QStringLiteral("Caption"));
    const QString title = QXUtils::ExtractFileBaseName(path);
    // A size of 0 or less means the column sets no limit. With a size of 5, "contract" is kept as
    // "contr".
    caption.SetAsString(caption.Size() > 0 ? title.left(caption.Size()) : title);
    rows.FieldByName(QStringLiteral("FileSuffix")).SetAsString(AccessorySuffix(path));
}

bool AccessoryApproved(const platform::ClientDataSet& rows)
{
    // The order guards the field read: RatifierID is looked at only in an open dataset that has a
    // row.
    return rows.Active() && !rows.IsEmpty() && !RowText(rows, "RatifierID").isEmpty();
}

bool AccessoryNotUploaded(const platform::ClientDataSet& rows)
{
    const QString status = RowText(rows, "BeStatus");
    return status == u"A" || status == u"M";
}

void ToggleAccessoryApproval(platform::ClientDataSet& rows)
{
    // Read before the row goes into edit, since the branches below change RatifierID, the very
    // field the answer comes from.
    const bool approved = AccessoryApproved(rows);
    if (rows.State() != platform::dsEdit && rows.State() != platform::dsInsert)
        rows.Edit();
    if (approved) {
        rows.FieldByName(QStringLiteral("Ratifier")).Clear();
        rows.FieldByName(QStringLiteral("RatifierID")).Clear();
        rows.FieldByName(QStringLiteral("ApproveDate")).Clear();
    } else {
        rows.FieldByName(QStringLiteral("Ratifier")).SetAsString(GetUserName());
        rows.FieldByName(QStringLiteral("RatifierID")).SetAsString(GetUserID());
        rows.FieldByName(QStringLiteral("ApproveDate")).SetAsDateTime(GetSysDateTime());
    }
    rows.Post();
}

void RenumberAccessories(platform::ClientDataSet& rows)
{
    // The walk moves the cursor, so its position is kept and put back at the end, held within 1
    // and the record count.
    const int recNo = rows.RecNo();
    int n = 0;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        ++n;
        platform::Field& index = rows.FieldByName(QStringLiteral("IndexNo"));
        // Rows that already hold their number are not edited, which spares needless changes in the
        // dataset: with 1, 3, 4 just the last two are posted, as 2 and 3.
        if (index.AsInteger() != n) {
            rows.Edit();
            index.SetAsInteger(n);
            rows.Post();
        }
    }
    if (!rows.IsEmpty())
        rows.SetRecNo(qMin(qMax(recNo, 1), rows.RecordCount()));
}

QString AccessorySourceFile(const platform::ClientDataSet& rows)
{
    if (AccessoryNotUploaded(rows))
        return RowText(rows, "SelFileName");
    const QString name = AccessoryStoredName(RowText(rows, "AccessoriesID"), RowText(rows, "FileSuffix"));
    // An uploaded file is fetched anew on each call, replacing the local copy. If that fails the
    // result is empty even when an older copy is on disk, so a stale file is not passed off as the
    // current one.
    if (!GetAccessoryFile(name))
        return QString();
    return AccessoryLocalPath(name);
}

QString AccessoryProposedName(const platform::ClientDataSet& rows)
{
    const QString caption = RowText(rows, "Caption");
    const QString suffix = RowText(rows, "FileSuffix");
    QString proposed = suffix.isEmpty() ? caption : caption + u'.' + suffix;
    // A caption is free text and may hold separators: caption "a/b" with suffix "pdf" gives
    // "a_b.pdf".
    return proposed.replace(u'/', u'_').replace(u'\\', u'_');
}

QString CopyAccessoryFile(const QString& source, const QString& target)
{
    QFile in(source);
    QSaveFile out(target);
    QByteArray bytes;
    bool done = in.open(QIODevice::ReadOnly);
    if (done) {
        bytes = in.readAll();
        done = in.error() == QFileDevice::NoError;
    }
    // Each step runs only if those before it succeeded, so a source that cannot be read leaves the
    // target untouched.
    done = done && out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
    if (done)
        return QString();
    // The reader's error is preferred, as a failed read also keeps the writer from being opened
    // and the writer would then have nothing useful to tell.
    return in.error() != QFileDevice::NoError ? in.errorString() : out.errorString();
}

} // namespace QXDllExport
