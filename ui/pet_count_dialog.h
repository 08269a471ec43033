#pragma once
// The pet count dialog (Form3) and its error window (Form5).

#include "data/module1.h"

#include <QString>
#include <QWidget>

#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

namespace mokorin::ui {

class Form1;

// The one message of the program.
inline const QString PetCountRefusal =
    QStringLiteral("削除対象のペットが進化に関わっているので、指定の総数に変更できません。");

class Form3 : public QWidget {
    Q_OBJECT
  public:
    // A window of its own above `main`; it deletes itself when closed.
    Form3(Form1& main, Module1& doc);
    // Centres, puts the current count into the box, becomes visible with
    // the focus in the box.
    void load();

    // The count read from the box at its latest change.
    std::int16_t newCount() const { return NewCount; }

    // True when no pet 1..NewCount refers to a pet above NewCount.
    bool CheckPetRefs() const;

    // What the error window does when it closes: this window takes input
    // again with the focus in the box.
    void enableAndFocusText();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void onTextChange(const QString& text);
    void setCountText(int count);
    void onChange();
    void onCancel();

    Form1& main_;
    Module1& doc_;
    std::int16_t NewCount = 0;
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr; // 変更
    QPushButton* Command2 = nullptr; // ｷｬﾝｾﾙ
};

// The error window of a refused count; Form3 stays disabled while it is open.
class Form5 : public QWidget {
    Q_OBJECT
  public:
    explicit Form5(Form3& owner);
    // Centres and shows the window.
    void load();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    Form3& owner_;
    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr; // OK
};

} // namespace mokorin::ui
