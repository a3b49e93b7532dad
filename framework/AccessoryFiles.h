#pragma once
// Attachment files between the client and the server's attachment folder
// (the server methods GetAccessories and SaveAccessories, file packets of
// one row with ID and FileData), and the names they are kept under.
//
// - The stored name of an attachment is its id, a dot and its suffix, or
//   the id alone when it has no suffix. The suffix is taken from the file's
//   own name (never from the folders above it) and kept only when it is
//   letters and digits, at most 16 of them; otherwise the attachment has
//   none, so a suffix can never carry a path or a blank into a name.
// - The local copy of a stored file is <GetInstallPath>/doc/accessories/
//   <stored name>. A stored name read from an attachment row is used only
//   when it is a plain file name (the server's rule for file packets); the
//   folder is made (owner only) when missing; a fetched file is written
//   through a temporary file beside it, readable and writable by its owner
//   only and never executable, and renamed over the old copy.

#include <QString>

namespace platform {
class ClientDataSet;
}

namespace QXDllExport {

// The suffix rule above; empty when the name has none or it does not pass.
QString AccessorySuffix(const QString& path);
// id "." suffix, or id alone for an empty suffix.
QString AccessoryStoredName(const QString& attachmentID, const QString& suffix);
// No folder part, drive, "..", control character; not empty, at most 256.
bool IsPlainFileName(const QString& name);
// <GetInstallPath>/doc/accessories
QString AccessoryFolder();
// The local copy of a stored name (empty when the name is not plain).
QString AccessoryLocalPath(const QString& storedName);

// Fetches the stored file into its local copy; false on any failure (the
// server holds no such file, the connection, the packet, the local folder
// or file), with nothing written then. Never throws.
bool GetAccessoryFile(const QString& fileName);
// Sends the file at localPath to the server as attachmentID + "." + its
// suffix (AccessorySuffix), or attachmentID alone. Errors (the file
// cannot be read, the server call fails, the server did not store the
// file: its last error) go to the caller.
void SaveAccessoryFile(const QString& attachmentID, const QString& localPath);

// ---- attachment rows (QX_DMAccessories), shared by the attachments
// dialog and the attachment pages of record dialogs.
// The chosen file of the current row (in edit): SelFileName, Caption (the
// file name without folder and suffix, cut to the column) and FileSuffix.
void SetAccessoryFileOfRow(platform::ClientDataSet& rows, const QString& path);
// Approved: the row names its approver.
bool AccessoryApproved(const platform::ClientDataSet& rows);
// The row's file is not on the server yet (BeStatus "A" or "M").
bool AccessoryNotUploaded(const platform::ClientDataSet& rows);
// An approved row loses its approver, an unapproved one gets the session's
// user and server time; the row is posted.
void ToggleAccessoryApproval(platform::ClientDataSet& rows);
// IndexNo := position, from 1; the cursor stays at its position.
void RenumberAccessories(platform::ClientDataSet& rows);
// The file behind the current row: the chosen file of a row not uploaded
// yet, else the fetched local copy; empty when the fetch failed.
QString AccessorySourceFile(const platform::ClientDataSet& rows);
// "Caption.FileSuffix" (or Caption) with no folder separator: the name a
// download proposes.
QString AccessoryProposedName(const platform::ClientDataSet& rows);
// Copies source to target through a temporary file; the error text, or
// empty when the copy is written.
QString CopyAccessoryFile(const QString& source, const QString& target);

} // namespace QXDllExport
