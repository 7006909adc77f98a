#pragma once
// Qt's own texts in German: the file dialog's labels and buttons, the message box's buttons. The program
// speaks German throughout, whatever the user's locale, so Qt's dialogs do too.

#include <QString>

namespace platform {

// Where Debian's qt6-translations-l10n puts Qt's translations (qtbase_de.qm among them).
QString QtTranslationsFolder();

// Loads qtbase_de.qm from `folder` and installs it in the application, which must exist. False when the
// file is missing or unreadable: Qt's texts then stay English, and nothing else changes.
bool InstallQtGermanTexts(const QString& folder);

}  // namespace platform
