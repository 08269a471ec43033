#include "document/pet_document.h"
#include "document/recovery_keeper.h"
#include "ui/app_icon.h"
#include "ui/application_setup.h"
#include "ui/main_window.h"
#include "ui/session_settings.h"
#include "ui/toolkit/window_rules.h"
#include "ui/user_dialogs.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    mokorin::ui::keepQtSettingsForThisRunOnly();
    QApplication::setApplicationName(QStringLiteral("MokorinBuilder"));
    QApplication::setWindowIcon(mokorin::ui::appIcon());
    mokorin::ui::prepareApplication(app);

    mokorin::ui::QtUserDialogs dialogs;
    mokorin::PetDocument doc;
    mokorin::ui::Form1 window(doc, dialogs);
    mokorin::RecoveryKeeper recovery(doc, mokorin::RecoveryKeeper::defaultFolder());
    window.show();
    // "Open with" and a double-click on a character file name it here.
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) {
        window.openCharaFile(arguments.at(1));
    }
    // Once the window is on screen: its start-up is not slowed by the
    // folder's files, and the question is centred on it.
    mokorin::ui::whenOnScreen(&window, [&] {
        if (recovery.start()) {
            window.offerRecovery(recovery);
        }
    });
    const int status = QApplication::exec();
    recovery.finish();
    return status;
}
