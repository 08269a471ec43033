#pragma once
// The version window (frmAbout): modeless, owned by no window, at most one.

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace mokorin::ui {

inline const QString AppTitle = QStringLiteral("MokorinBuilder");

class frmAbout : public QDialog {
    Q_OBJECT
  public:
    // Opens the version window, or brings the open one to the front.
    static frmAbout* showSingle();
    // The open version window, if any.
    static frmAbout* current();

    // The description as the window holds it: lines ended by carriage returns.
    const QString& description() const { return description_; }

  private:
    frmAbout();
    void load();

    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;
    QPushButton* cmdOK = nullptr;
    QString description_;
};

} // namespace mokorin::ui
