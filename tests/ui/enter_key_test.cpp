// Enter presses the push button that has the focus, in every window, and
// never one that has not.

#include "ui/conditions_dialog.h"
#include "ui/pet_count_dialog.h"

#include "main_window_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>

using namespace mokorin;
using namespace mokorin::test;

namespace {

// The members are public because the tests form pointers such as &EnterKeyTest::conditions. A test
// is a derived class, and C++ does not let it name a protected member of the base that way.
class EnterKeyTest : public MainWindowTest {
  public:
    // A fresh window on ten pets, showing pet 3; pet 3 names pet 8, so that
    // a count of 7 is refused.
    void freshWindow() {
        // Replacing the window also deletes any dialog still open as its child, so each case
        // starts without leftovers. The document object is kept, and opening the file below resets
        // its contents.
        window = std::make_unique<ui::Form1>(*doc, dialogs);
        window->show();
        // A failed assertion here leaves only this helper; focusIn carries on and makes its own
        // checks.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        open(makeFile(QStringLiteral("ten.MKC"), 10,
                      [](PetTable& t) { t.setParamWord(3, lsShinkaField(1), 8); }));
        // Item 2 is pet 3, since items count from 0.
        find("Combo_Petnum")->select(2);
    }
    QWidget* conditions() {
        QTest::mouseClick(window->Command1, Qt::LeftButton);
        return window->findChild<ui::Form2*>();
    }
    QWidget* count() {
        window->mnupetmax->trigger();
        return window->findChild<ui::Form3*>();
    }
    // Pet 3 refers to pet 8, which would not exist among seven pets, so the count dialog answers
    // with its error window. That window is a child of the dialog, not of the main window.
    QWidget* countError() {
        QWidget* dialog = count();
        dialog->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("7"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Command1")),
                          Qt::LeftButton);
        return dialog->findChild<ui::Form5*>();
    }
    using Opener = QWidget* (EnterKeyTest::*)();
    // A fresh window, the window `opener` opens on it (none: the main window)
    // made active, and the focus on its widget `name`; null when any fails.
    QWidget* focusIn(Opener opener, const char* name) {
        freshWindow();
        // A null opener selects the main window itself; otherwise the member function is called on
        // this fixture.
        QWidget* owner = opener ? (this->*opener)() : window.get();
        if (!owner) {
            ADD_FAILURE() << "the window did not open";
            return nullptr;
        }
        // A widget has the keyboard focus only while its window is the active one, so this comes
        // before setFocus.
        QApplication::setActiveWindow(owner);
        auto* widget = owner->findChild<QWidget*>(QLatin1String(name));
        if (!widget) {
            ADD_FAILURE() << name << " not found";
            return nullptr;
        }
        widget->setFocus();
        EXPECT_TRUE(widget->hasFocus()) << name;
        return widget->hasFocus() ? widget : nullptr;
    }
};

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
// The keypad's Enter is a key code of its own and arrives with the keypad modifier, so both forms
// are tried.
const Key EnterKeys[] = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};

} // namespace

TEST_F(EnterKeyTest, EnterPressesTheFocusedButtonOfEveryWindow) {
    struct Case {
        const char* what;
        Opener window;
        const char* button;
    };
    const Case cases[] = {
        {"▲", nullptr, "Command4"},
        {"▼", nullptr, "Command5"},
        {"GO of a condition", nullptr, "Command_ShinkaType(0)"},
        {"GO of a life stone", nullptr, "Command_LSShinka(1)"},
        {"条件設定", nullptr, "Command1"},
        {"設定する", &EnterKeyTest::conditions, "Command1"},
        {"キャンセル", &EnterKeyTest::conditions, "Command2"},
        {"変更", &EnterKeyTest::count, "Command1"},
        {"ｷｬﾝｾﾙ", &EnterKeyTest::count, "Command2"},
        {"the error window's OK", &EnterKeyTest::countError, "Command1"},
    };
    for (const Case& c : cases) {
        for (const Key& k : EnterKeys) {
            SCOPED_TRACE(c.what);
            // The cast gives null both when focusIn failed and when the named widget is not a push
            // button.
            auto* button = qobject_cast<QPushButton*>(focusIn(c.window, c.button));
            ASSERT_NE(button, nullptr);
            // The spy keeps its own record of the signals, so the count can be read even when the
            // press closes the button's window.
            QSignalSpy clicked(button, &QPushButton::clicked);
            QTest::keyClick(button, k.key, k.modifiers);
            EXPECT_EQ(clicked.count(), 1);
        }
    }
    // What a press does is the button's own business; one example end to end.
    freshWindow();
    window->findChild<QPushButton*>(QStringLiteral("Command5"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The fresh window shows pet 3 and ▼ moves on by one, hence 4.
    EXPECT_EQ(doc->currentPet(), 4);
}

TEST_F(EnterKeyTest, EnterNeverPressesAButtonWithoutTheFocus) {
    struct Case {
        const char* what;
        Opener window;
        const char* focus;
    };
    const Case cases[] = {
        {"main window, pet number list", nullptr, "Combo_Petnum"},
        {"main window, a fixed list", nullptr, "Combo_Weight"},
        {"conditions, a list", &EnterKeyTest::conditions, "Combo_Chinou(0)"},
        {"count, the text box", &EnterKeyTest::count, "Text1"},
    };
    for (const Case& c : cases) {
        for (const Key& k : EnterKeys) {
            SCOPED_TRACE(c.what);
            QWidget* focus = focusIn(c.window, c.focus);
            ASSERT_NE(focus, nullptr);
            QWidget* owner = focus->window();
            // Held by pointer because a QSignalSpy is a QObject and can be neither copied nor
            // moved into a vector.
            std::vector<std::unique_ptr<QSignalSpy>> spies;
            for (QPushButton* b : owner->findChildren<QPushButton*>())
                spies.push_back(std::make_unique<QSignalSpy>(b, &QPushButton::clicked));
            // With the focus on a list or text box, this key would reveal a default button that
            // reacts to Enter from elsewhere in the window.
            QTest::keyClick(focus, k.key, k.modifiers);
            // Sent straight to a button that has not the focus, too.
            for (QPushButton* b : owner->findChildren<QPushButton*>())
                QTest::keyClick(b, k.key, k.modifiers);
            for (const auto& spy : spies)
                EXPECT_EQ(spy->count(), 0);
            // A window that closed on Enter without any button being clicked would pass the spies,
            // so its visibility is checked as well.
            EXPECT_TRUE(owner->isVisible());
        }
    }
}
