// The list and shuffle handlers of the window: which row boxes they read and
// which table they touch.
#include <gtest/gtest.h>

#include <memory>

#include "app/Form1.h"

namespace {

using app::TForm1;

TEST(ProblemHandlersTest, MultiplicationBuildersReadTheRowBoxes) {
  auto form = std::make_unique<TForm1>();
  // Row boxes: CheckBox1–9 rows 1–9, CheckBox10 row 0. Leave rows 1 and 0.
  vcl::TCheckBox* const others[] = {&form->CheckBox2, &form->CheckBox3, &form->CheckBox4,
                               &form->CheckBox5, &form->CheckBox6, &form->CheckBox7,
                               &form->CheckBox8, &form->CheckBox9};
  for (vcl::TCheckBox* box : others) box->SetChecked(false);

  form->Button5Click(nullptr);
  ASSERT_EQ(form->Tables.ProblemCount, 20);
  EXPECT_EQ(form->Tables.Problems[0].Divisor, 1);
  EXPECT_EQ(form->Tables.Problems[10].Divisor, 0);

  form->Button12Click(nullptr);  // row 0 is never read here
  EXPECT_EQ(form->Tables.ProblemCount, 9);
  form->CheckBox10.SetChecked(false);
  form->Button12Click(nullptr);
  EXPECT_EQ(form->Tables.ProblemCount, 9);
}

TEST(ProblemHandlersTest, HardListHandlersTouchOnlyTheHardTable) {
  auto form = std::make_unique<TForm1>();
  form->Button27Click(nullptr);
  const auto problems = form->Tables.Problems;
  form->Button14Click(nullptr);
  form->Button16Click(nullptr);
  EXPECT_EQ(form->Tables.ProblemCount, 100);
  EXPECT_EQ(form->Tables.Problems, problems);

  // Its callers never let the count pass 100; if it did, the shuffle would
  // still stay inside the hard table's 100 records.
  form->Button13Click(nullptr);
  ASSERT_EQ(form->Tables.ProblemCount, 324);
  form->Button16Click(nullptr);
  form->Button6Click(nullptr);
  EXPECT_EQ(form->Tables.ProblemCount, 324);
}

}  // namespace
