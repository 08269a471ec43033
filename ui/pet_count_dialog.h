#pragma once
// The pet count dialog (Form3) and its error window (Form5).

#include "ui/toolkit/secondary_window.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mokorin {
class PetDocument;
}

namespace mokorin::ui {

// The one message of the program.
inline const QString PetCountRefusal =
    QStringLiteral("削除対象のペットが進化に関わっているので、指定の総数に変更できません。");

class Form3 : public SecondaryWindow {
    Q_OBJECT
  public:
    // A window of its own above `main`; it deletes itself when closed and
    // then runs `giveBack`.
    Form3(QWidget& main, PetDocument& doc, std::function<void()> giveBack);
    // Centres, puts the current count into the box, becomes visible with
    // the focus in the box.
    void load();

    // The count read from the box at its latest change.
    std::int16_t newCount() const { return NewCount; }

    // True when no pet 1..NewCount refers to a pet above NewCount.
    bool CheckPetRefs() const;
    // The first reference of pets 1..NewCount to a pet above NewCount.
    struct ReferenceAbove {
        int pet;
        int offset;
        int target;
    };
    std::optional<ReferenceAbove> firstReferenceAbove() const;
    // 「（ペット 7 の進化条件 1 が」 「ペット 12 を指しています）」: the two
    // phrases that name the first reference above the new count.
    QStringList firstReferenceInTheWay() const;

    // What the error window does when it closes: this window takes input
    // again with the focus in the box.
    void enableAndFocusText();

  private:
    void onTextChange(const QString& text);
    void setCountText(int count);
    void onChange();
    void onCancel();

    PetDocument& doc_;
    std::int16_t NewCount = 0;
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr; // 変更
    QPushButton* Command2 = nullptr; // ｷｬﾝｾﾙ
};

// The error window of a refused count; Form3 stays disabled while it is open.
class Form5 : public SecondaryWindow {
    Q_OBJECT
  public:
    // `inTheWay` names the first pet whose reference stands in the way, on
    // a line of its own, or a line for each phrase when one is too narrow;
    // empty for none.
    Form5(Form3& owner, const QStringList& inTheWay = {});
    // Centres and shows the window.
    void load();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;        // the pet in the way
    QPushButton* Command1 = nullptr; // OK
};

} // namespace mokorin::ui
