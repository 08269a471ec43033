#pragma once
// The evolution conditions dialog (Form2): edits the three evolution
// conditions of the current pet on a private copy of its parameter block.

#include "data/module1.h"

#include <QWidget>

namespace mokorin::ui {

class Form1;

class Form2 : public QWidget {
    Q_OBJECT
public:
    // A window of its own above `main`; it deletes itself when closed.
    Form2(Form1& main, Module1& doc);
    // Centres, fills the lists, copies the pet's block, shows the
    // conditions, becomes visible with the focus on "設定する".
    void load();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Form1& main_;
    Module1& doc_;
};

} // namespace mokorin::ui
