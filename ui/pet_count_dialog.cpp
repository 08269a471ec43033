#include "ui/pet_count_dialog.h"

#include "ui/main_window.h"

#include <QCloseEvent>

namespace mokorin::ui {

Form3::Form3(Form1& main, Module1& doc) : QWidget(&main, Qt::Window), main_(main), doc_(doc) {
    setAttribute(Qt::WA_DeleteOnClose);
}

void Form3::load() { show(); }

void Form3::closeEvent(QCloseEvent* event) {
    event->accept();
    main_.enableAndFocusPetNumber();
}

} // namespace mokorin::ui
