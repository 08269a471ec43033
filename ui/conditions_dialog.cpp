#include "ui/conditions_dialog.h"

#include "ui/main_window.h"

#include <QCloseEvent>

namespace mokorin::ui {

Form2::Form2(Form1& main, Module1& doc) : QWidget(&main, Qt::Window), main_(main), doc_(doc) {
    setAttribute(Qt::WA_DeleteOnClose);
}

void Form2::load() { show(); }

void Form2::closeEvent(QCloseEvent* event) {
    event->accept();
    main_.enableAndFocusPetNumber();
}

} // namespace mokorin::ui
