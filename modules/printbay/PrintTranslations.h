#pragma once
// Qt's own texts in Chinese (qtbase_zh_CN from Qt's translations folder):
// the print, page set-up and file dialogs the report engine opens. Loaded
// once per process; a missing translation leaves Qt's built-in texts.

namespace printbay {

// True when the translation is installed (now or before).
bool InstallTranslations();

} // namespace printbay
