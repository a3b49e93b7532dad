#pragma once
// Fixed texts and names of the application server.

#include <QString>

namespace ServiceConst {

inline const QString ServerTitle = QStringLiteral("TolvanOrvex账套服务器");
inline const QString AlreadyRunning = QStringLiteral("TolvanOrvex账套服务器已经启动。");
inline const QString ApplicationTitle = QStringLiteral("TolvanOrvex应用服务器");
inline const QString ProductName = QStringLiteral("TolvanOrvex财务软件");
inline const QString StartFailed = QStringLiteral("启动服务失败，您必须以管理员身份运行此程序。");

// Machine settings key of the server.
inline const QString ServiceKey = QStringLiteral("\\SOFTWARE\\Brenmark\\Orvex\\NWA\\Service");
// Marks a running server (one per machine).
inline const QString InstanceName = QStringLiteral("{295AB05B-02E5-49C7-AFA1-F4D7685F46C9}");
// Class id of the server object the clients create.
inline const QString ServerClassId = QStringLiteral("{D8B18F12-9FEB-4F9E-84B8-98A667CED822}");

} // namespace ServiceConst
