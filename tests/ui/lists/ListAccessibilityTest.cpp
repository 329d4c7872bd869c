/*
 * Checks that a list's accessibility node still answers properly when the number of its children
 * changes between a count and the queries that follow. The fixture puts 40 rows of 20 pixels, 800
 * in all, into a list 120 pixels high, so the vertical scroll bar is showing when a test begins.
 */
#include <QAccessible>
#include <QScrollBar>
#include <memory>

#include "ui/framework/ListColumnDef.h"
#include "ui/framework/lists/COwnerDrw_List.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/WaitUntil.h"

namespace {

// A screen reader counts a list's children, the station's rows shrink so that the vertical scroll
// bar hides, and the reader then asks for each child it counted.
class ListAccessibilityTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        m_list = std::make_unique<COwnerDrw_List>();
        COwnerDrw_List& list = *m_list;
        list.resize(240, 120);
        const ListColumnDef column{1.0, QStringLiteral("Error")};
        list.SetupColumns(&column, 1);
        list.SetRowHeight(20);
        list.SetItemCountTo(40);
        list.show();
        ASSERT_TRUE(WaitUntilExposed(&list));
        ASSERT_TRUE(list.verticalScrollBar()->isVisible());
    }
    void TearDown() override {
        m_list.reset();
        GuiTest::TearDown();
    }

    std::unique_ptr<COwnerDrw_List> m_list;
};

TEST_F(ListAccessibilityTest, ChildrenCountedWhileTheScrollBarShowedAreAnsweredAfterItHid) {
    COwnerDrw_List& list = *m_list;
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&list);
    ASSERT_NE(node, nullptr);
    // Kept on purpose while the list shrinks: the loop below asks by this old count, not by the
    // new one.
    const int counted = node->childCount();

    list.SetItemCountTo(1);
    ASSERT_TRUE(WaitUntil([&list] { return !list.verticalScrollBar()->isVisible(); }));

    for (int index = 0; index < counted; ++index) {
        QAccessibleInterface* child = node->child(index);
        // Null is a fair answer for a child that has gone; a child that is returned must be valid
        // and belong to the list.
        if (child == nullptr) continue;
        ASSERT_TRUE(child->isValid()) << "child " << index;
        // An interface need not stand for a QObject, so the object's parent is compared only where
        // there is one.
        if (child->object() != nullptr) {
            EXPECT_EQ(child->object()->parent(), &list) << "child " << index;
        }
        EXPECT_EQ(child->parent()->object(), &list) << "child " << index;
    }
    EXPECT_EQ(node->child(node->childCount()), nullptr);
}

TEST_F(ListAccessibilityTest, EveryChildIsFoundAgainByItsIndex) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(m_list.get());
    ASSERT_NE(node, nullptr);
    // Without this a node with no children would pass the loop unchecked.
    ASSERT_GT(node->childCount(), 0);
    for (int index = 0; index < node->childCount(); ++index)
        EXPECT_EQ(node->indexOfChild(node->child(index)), index);
}

}  // namespace
