/*
 * Points Qt's per-user settings, native and INI alike, at a temporary folder, or at a nonexistent
 * path when no such folder can be made.
 */
#include "ui/session_settings.h"

#include <QSettings>
#include <QTemporaryDir>

namespace mokorin::ui {

void keepQtSettingsForThisRunOnly() {
    static QTemporaryDir folder; // removed when the program ends
    const QString path = folder.isValid() ? folder.path() : QStringLiteral("/nonexistent");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, path);
    }
}

} // namespace mokorin::ui
