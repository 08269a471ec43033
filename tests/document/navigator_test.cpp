// The pets visited, with no window: what 戻る and 進む walk through, which
// moves are remembered, pets past a lowered count, and renumbering.

#include "document/navigator.h"

#include "document/pet_document.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace mokorin;

namespace {

class NavigatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto t = makeStartupTable();
        t->PetCount = 10;
        doc.replaceTable(*t, {});
    }
    PetDocument doc;
    Navigator nav{doc};
};

} // namespace

TEST_F(NavigatorTest, BackAndForwardWalkTheRememberedMovesOnly) {
    QSignalSpy changed(&nav, &Navigator::historyChanged);
    EXPECT_FALSE(nav.canGoBack());
    nav.goTo(5);          // remembered: 1
    doc.setCurrentPet(6); // ▼, the list: not remembered
    nav.remember(9);      // a GO the caller makes itself
    doc.setCurrentPet(9);
    nav.goTo(9);  // already there: nothing
    nav.goTo(11); // no such pet: nothing
    EXPECT_EQ(doc.currentPet(), 9);
    EXPECT_EQ(changed.count(), 2);

    const int expected[] = {6, 1};
    for (const int pet : expected) {
        ASSERT_TRUE(nav.canGoBack());
        nav.back();
        EXPECT_EQ(doc.currentPet(), pet);
    }
    EXPECT_FALSE(nav.canGoBack());
    nav.forward();
    EXPECT_EQ(doc.currentPet(), 6);
    nav.forward();
    EXPECT_EQ(doc.currentPet(), 9);
    EXPECT_FALSE(nav.canGoForward());

    // A new move drops what lay ahead.
    nav.back();
    nav.goTo(2);
    EXPECT_FALSE(nav.canGoForward());
}

TEST_F(NavigatorTest, AViewThatMovedItselfIsRememberedFromThePetBefore) {
    nav.goTo(3);
    doc.setCurrentPet(7); // a click in the graph moved there itself
    nav.wentTo(7);
    nav.back();
    EXPECT_EQ(doc.currentPet(), 3);
    nav.back();
    EXPECT_EQ(doc.currentPet(), 1);
}

TEST_F(NavigatorTest, PetsPastTheCountArePassedOverAndRenumberingFollows) {
    nav.goTo(8);
    nav.goTo(4);
    nav.goTo(2);
    doc.setPetCount(5, QStringLiteral("count")); // pet 8 is gone
    nav.back();
    EXPECT_EQ(doc.currentPet(), 4);
    nav.back(); // 8 passed over, then 1
    EXPECT_EQ(doc.currentPet(), 1);

    // Pet 4 moves to number 1, pets 1..3 shift to 2..4: the 4 remembered
    // ahead is now 1.
    nav.renumbered(4, 1);
    doc.setCurrentPet(2); // the pet shown, under its new number
    nav.forward();
    EXPECT_EQ(doc.currentPet(), 1);
}
