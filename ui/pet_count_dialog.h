#pragma once
// The pet count dialog (Form3) and its error window (Form5).

#include "data/module1.h"

#include <QWidget>

namespace mokorin::ui {

class Form1;

class Form3 : public QWidget {
    Q_OBJECT
public:
    // A window of its own above `main`; it deletes itself when closed.
    Form3(Form1& main, Module1& doc);
    // Centres, puts the current count into the box, becomes visible with
    // the focus in the box.
    void load();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Form1& main_;
    Module1& doc_;
};

} // namespace mokorin::ui
