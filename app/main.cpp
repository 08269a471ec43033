#include "app/command_line.h"
#include "document/pet_document.h"
#include "document/recovery_keeper.h"
#include "ui/app_icon.h"
#include "ui/application_setup.h"
#include "ui/main_window.h"
#include "ui/session_settings.h"
#include "ui/toolkit/window_rules.h"
#include "ui/user_dialogs.h"

#include <QApplication>

#include <cstdio>

namespace {

int say(std::FILE* to, const QString& text, int status) {
    std::fputs(text.toLocal8Bit().constData(), to);
    return status;
}

int answerInText(const mokorin::app::StartRequest& request) {
    using Action = mokorin::app::StartRequest::Action;
    switch (request.action) {
    case Action::Help: return say(stdout, mokorin::app::usageText(), 0);
    case Action::Version: return say(stdout, mokorin::app::versionText(), 0);
    case Action::Refuse:
        return say(stderr,
                   QStringLiteral("mokorin-builder: %1\n"
                                  "詳しくは mokorin-builder --help を見てください。\n")
                       .arg(request.message),
                   2);
    case Action::Run: break;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The usage and the version need no window system.
    QStringList raw;
    for (int i = 1; i < argc; ++i) {
        raw << QString::fromLocal8Bit(argv[i]);
    }
    if (const auto asked = mokorin::app::textAnswerAsked(raw);
        asked != mokorin::app::StartRequest::Action::Run) {
        return answerInText({asked, {}, {}});
    }
    QApplication app(argc, argv);
    // What is left once Qt has taken its own options.
    const mokorin::app::StartRequest request =
        mokorin::app::readArguments(QApplication::arguments().mid(1));
    if (request.action != mokorin::app::StartRequest::Action::Run) {
        return answerInText(request);
    }
    mokorin::ui::keepQtSettingsForThisRunOnly();
    QApplication::setApplicationName(QStringLiteral("MokorinBuilder"));
    // Wayland shows no icon a window sets; the desktop shell finds the
    // program's desktop file, and its icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(MKC_APP_ID));
    QApplication::setWindowIcon(mokorin::ui::appIcon());
    mokorin::ui::prepareApplication(app);

    mokorin::ui::QtUserDialogs dialogs;
    mokorin::PetDocument doc;
    mokorin::ui::Form1 window(doc, dialogs);
    mokorin::RecoveryKeeper recovery(doc, mokorin::RecoveryKeeper::defaultFolder());
    window.show();
    // "Open with" and a double-click on a character file name it here.
    if (!request.file.isEmpty()) {
        window.openCharaFile(request.file);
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
