/*
 * Follows two widgets through handle assignment and lookup, ending one handle by destroying its
 * widget and the other by Release.
 */
#include "client/FormHandles.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

TEST(FormHandles, HandlesGrowAreNeverReusedAndLeaveWithTheirForm)
{
    auto first = std::make_unique<QWidget>();
    const int a = FormHandles::Assign(first.get());
    EXPECT_GT(a, 0);
    EXPECT_EQ(FormHandles::Assign(first.get()), a);   // a form keeps its handle
    EXPECT_EQ(FormHandles::Widget(a), first.get());

    auto inner = new QWidget(first.get());
    EXPECT_EQ(FormHandles::Handle(inner), a);         // a widget inside the form

    // Deletes inner too, since first is its Qt parent.
    first.reset();
    EXPECT_EQ(FormHandles::Widget(a), nullptr);
    EXPECT_EQ(FormHandles::ChildForm(a), nullptr);

    QWidget second;
    const int b = FormHandles::Assign(&second);
    // The first form is gone by now, so its number was free.
    EXPECT_GT(b, a);
    FormHandles::Release(b);
    EXPECT_EQ(FormHandles::Widget(b), nullptr);
    // second is still alive, so this 0 comes from Release alone.
    EXPECT_EQ(FormHandles::Handle(&second), 0);
}
