#pragma once
// The server's settings in the machine key ServiceConst::ServiceKey.
//
// The folders are not written back. Left empty, InstallPath is the
// program's folder, which the server only reads (the system data templates
// in bin/sysdata); CommonAppData is the user's data folder by the desktop
// convention (DefaultCommonAppData, e.g. ~/.local/share/tally), and the
// account-set files (DataPath, CommonAppData + "/data"), the attachments
// (AccessoriesDir, CommonAppData + "/Accessories/") and the print templates
// (CommonAppData + "/prtm/") lie under it, so that an installed copy runs
// as an ordinary user. Defdata is written when missing or empty. When
// Conncase holds a text, Port, AllowXML and Regonly are read (a missing one
// is written with its default); when Conncase is missing or empty the four
// defaults are written together. A value of the wrong type gives its
// default and is left as stored.

#include <QString>

struct ServerSettings {
    static constexpr int DefaultPort = 52111;

    QString InstallPath;
    QString CommonAppData;
    QString AccessoriesDir;   // ends with "/"
    QString DataPath;         // SQLite account-set files
    QString Defdata;
    QString Conncase;
    int Port = DefaultPort;
    bool AllowXML = true;
    bool Regonly = false;
    // Largest print template or attachment the server reads or writes
    // (bytes); the value MaxFileSize, 64 MiB when missing or not positive.
    static constexpr qint64 DefaultMaxFileSize = qint64(64) * 1024 * 1024;
    qint64 MaxFileSize = DefaultMaxFileSize;
    // Time-out of a client-composed statement (report SQL, command texts,
    // batches, the column maximum) in seconds: the value StatementTimeout,
    // 300 when missing or negative, 0 for none.
    static constexpr int DefaultStatementTimeout = 300;
    int StatementTimeout = DefaultStatementTimeout;
    // A client transaction with no call of its session for longer is rolled
    // back (seconds): the value IdleTransactionTimeout, 120 when missing or
    // not positive.
    static constexpr int DefaultIdleTransactionTimeout = 120;
    int IdleTransactionTimeout = DefaultIdleTransactionTimeout;
    // PostgreSQL: the memory a sort or hash of a session's statement may
    // take before it spills to disk (work_mem, in MB): the value WorkMem,
    // DefaultWorkMem when missing or not positive. The ledgers sort and
    // group wide rows of whole account ranges; 4 to 128 MB were measured on
    // the book benches (docs/platform.md) and none beat 32 beyond noise.
    static constexpr int DefaultWorkMem = 32;
    int WorkMem = DefaultWorkMem;
    // System-level set-up tools; off at every start, never stored.
    bool DesignMode = false;

    // Reads the settings, writing the defaults as described above. An empty
    // programFolder stands for the running program's folder. Throws
    // platform::IoError when the settings file cannot be written.
    static ServerSettings Load(const QString& programFolder = {});
    // The user's data folder for the server: the generic data location of
    // the desktop ($XDG_DATA_HOME, by default ~/.local/share) + "/tally".
    static QString DefaultCommonAppData();

    // Conncase "1": open the socket dispatcher at start.
    bool StartsDispatcher() const { return Conncase == u"1"; }
    // Print templates: CommonAppData + "/prtm/".
    QString GetTemplatePath() const;
};
