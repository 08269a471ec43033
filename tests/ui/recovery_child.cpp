// An editor run by the recovery tests in a process of its own: it opens a
// file, edits it as a user would and prints "written" once its recovery file
// holds the edits. Then, in "crash" mode, it waits to be killed; in "quit"
// mode it closes its window, answering 保存しない, and ends normally. In
// "paint" mode its edits are strokes in the frame painter, left open, and it
// waits to be killed.
//
//   recovery_child STATE_FOLDER FILE crash|quit|paint

#include "document/pet_document.h"
#include "document/recovery_keeper.h"
#include "ui/application_setup.h"
#include "ui/frame_painter.h"
#include "ui/main_window.h"
#include "ui/toolkit/select_list.h"

#include "scripted_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

#include <cstdio>

using namespace mokorin;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::prepareApplication(app);
    const QStringList args = QApplication::arguments();
    if (args.size() != 4) {
        std::fputs("usage: recovery_child STATE_FOLDER FILE crash|quit|paint\n", stderr);
        return 2;
    }
    const bool quit = args[3] == QLatin1String("quit");

    test::ScriptedDialogs dialogs;
    PetDocument doc;
    ui::Form1 window(doc, dialogs);
    RecoveryKeeper keeper(doc, args[1]);
    keeper.setDelay(50);
    if (!keeper.start()) {
        return 3;
    }
    window.show();
    if (!window.openCharaFile(args[2])) {
        return 4;
    }
    // The edits the tests expect back: see recovery_test.cpp.
    if (args[3] == QLatin1String("paint")) {
        std::unique_ptr<QMenu> menu(window.cellMenu(0));
        menu->findChild<QAction*>(QStringLiteral("mnuPaint"))->trigger();
        auto* painter = window.findChild<ui::FramePainter*>();
        if (painter == nullptr) {
            return 5;
        }
        // Two dots with the pen, each a press and a release.
        for (const QPoint dot : {QPoint(2, 3), QPoint(4, 5)}) {
            ui::PaintGrid* grid = painter->grid();
            const QPointF at = grid->dotRect(dot.x(), dot.y()).center();
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent event(type, at, grid->mapToGlobal(at), Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                  Qt::NoModifier);
                QCoreApplication::sendEvent(grid, &event);
            }
        }
    } else {
        window.findChild<ui::SelectList*>(QStringLiteral("Combo_Weight"))->select(42);
        FrameData frame{};
        frame.fill(0x5A);
        doc.setFrame(3, 4, frame, QStringLiteral("test"));
    }

    QObject::connect(&keeper, &RecoveryKeeper::written, &app, [&](bool ok) {
        std::puts(ok ? "written" : "not written");
        std::fflush(stdout);
        if (quit) {
            dialogs.saveChoices = {ui::SaveChoice::Discard};
            window.close();
        }
    });
    const int status = QApplication::exec();
    keeper.finish();
    return status;
}
