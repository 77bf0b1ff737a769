// The window through Qt's accessibility interface, as a screen reader's
// bridge reads it: names and roles of the controls a pupil uses, the problem
// row as text, key pictures pressed as buttons, the feedback as it appears,
// the log line by line; and the keyboard, which stays with a running drill.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <map>

#include "app/Form1.h"
#include "qt/FormWindow.h"

namespace {

class AccessibilityTest : public ::testing::Test {
 protected:
  AccessibilityTest() {
    window.setTimersRunning(false);
    window.show();
    QApplication::processEvents();
  }

  // Every interface below the window by name, with the role it has.
  std::multimap<QString, QAccessibleInterface*> tree() {
    std::multimap<QString, QAccessibleInterface*> found;
    std::vector<QAccessibleInterface*> pending{QAccessible::queryAccessibleInterface(&window)};
    while (!pending.empty()) {
      QAccessibleInterface* node = pending.back();
      pending.pop_back();
      for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (!child) continue;
        found.emplace(child->text(QAccessible::Name), child);
        pending.push_back(child);
      }
    }
    return found;
  }

  // The one on show (the window also holds hidden buttons named like keys),
  // or with `hiddenToo` any, such as the results before the end of a drill.
  QAccessibleInterface* find(const QString& name, QAccessible::Role role, bool hiddenToo = false) {
    const auto all = tree();
    for (auto [it, end] = all.equal_range(name); it != end; ++it)
      if (it->second->role() == role && (hiddenToo || !it->second->state().invisible))
        return it->second;
    return nullptr;
  }

  bool showing(const QString& name) { return find(name, QAccessible::StaticText) != nullptr; }

  void press(const QString& key) {
    QAccessibleInterface* button = find(key, QAccessible::Button);
    ASSERT_NE(button, nullptr) << key.toStdString();
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QApplication::processEvents();
  }

  const core::TProblem& current() { return form.Tables.Problems[form.Drill.CurrentNo - 1]; }

  app::TForm1 form;
  qtui::FormWindow window{form};
};

TEST_F(AccessibilityTest, EveryControlAPupilUsesHasANameAndARole) {
  const std::pair<const char*, QAccessible::Role> expected[] = {
      {"わりきれるわり算", QAccessible::Button},
      {"あまりのあるわり算", QAccessible::Button},
      {"むずかしい問題だけ", QAccessible::Button},
      {"１０題", QAccessible::RadioButton},
      {"１００題", QAccessible::RadioButton},
      {"0", QAccessible::Button},
      {"7", QAccessible::Button},
      {"9", QAccessible::Button},
      {"消す", QAccessible::Button},
      {"答え", QAccessible::StaticText},
      {"あまり", QAccessible::StaticText},
      {"問題の番号", QAccessible::EditableText},
      {"キーボードの数字キーからも入力できます。消すときはＣのキーです。", QAccessible::StaticText},
  };
  for (const auto& [name, role] : expected)
    EXPECT_NE(find(QString::fromUtf8(name), role, true), nullptr) << name;
  // Under the keypad's cover the keys take no presses.
  EXPECT_TRUE(find("7", QAccessible::Button)->state().disabled);
}

TEST_F(AccessibilityTest, ADrillReadsAsTextAndTheKeysAnswerIt) {
  QTest::mouseClick(window.widgetOf(form.Button31), Qt::LeftButton);  // わりきれるわり算
  QApplication::processEvents();
  const core::TProblem problem = current();
  const QString row = QString("%1 ÷ %2 ＝").arg(problem.Dividend).arg(problem.Divisor);
  ASSERT_TRUE(showing(row)) << row.toStdString();
  EXPECT_FALSE(find("7", QAccessible::Button)->state().disabled);

  const int wrong = (problem.Quotient + 1) % 10;
  press(QString::number(wrong));
  EXPECT_TRUE(showing(QString("答え %1").arg(wrong)));
  EXPECT_TRUE(showing("ちがうよ"));

  press("消す");
  EXPECT_TRUE(showing("答え"));
  press(QString::number(problem.Quotient));
  EXPECT_TRUE(showing("ＯＫ!"));
  EXPECT_TRUE(showing(QString("答え %1").arg(problem.Quotient)));
}

TEST_F(AccessibilityTest, HiddenThingsAreNotThereAndTheLogIsRead) {
  QTest::mouseClick(window.widgetOf(form.Button31), Qt::LeftButton);  // わりきれるわり算
  QApplication::processEvents();
  EXPECT_EQ(find("あまり", QAccessible::StaticText), nullptr) << "an even drill has no remainder";
  const core::TProblem problem = current();
  press(QString::number(problem.Quotient));
  const QString line = QString("1回で正解 %1÷%2=%3")
                           .arg(problem.Dividend)
                           .arg(problem.Divisor)
                           .arg(problem.Quotient);
  EXPECT_NE(find(line, QAccessible::StaticText), nullptr) << line.toStdString();
  // The worksheet panel and the hidden step buttons have no widget to expose.
  for (const vcl::TControl* hidden :
       {static_cast<vcl::TControl*>(&form.GroupBox1), static_cast<vcl::TControl*>(&form.Button33),
        static_cast<vcl::TControl*>(&form.Edit2)})
    EXPECT_EQ(window.existingWidgetOf(*hidden), nullptr) << hidden->Name();
}

// Keys the focus sends on must neither write into a box nor press a start
// button while the drill runs; a click still starts afresh.
TEST_F(AccessibilityTest, TheKeyboardStaysWithTheDrill) {
  QApplication::setActiveWindow(&window);
  QTest::mouseClick(window.widgetOf(form.Button29), Qt::LeftButton);
  QApplication::processEvents();
  auto* box = qobject_cast<QLineEdit*>(window.widgetOf(form.Edit1));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(QApplication::focusWidget(), box) << "the problem has the keyboard";
  EXPECT_TRUE(box->isReadOnly());
  EXPECT_FALSE(box->inputMethodQuery(Qt::ImEnabled).toBool()) << "no place for an input method";

  const core::TProblem problem = current();
  QTest::keyClick(box, static_cast<char>('0' + problem.Quotient));
  QTest::keyClick(box, Qt::Key_Return);
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_EQ(box->text(), "1");
  EXPECT_EQ(form.Drill.EntryStage, 2) << "the digit was judged";

  QWidget* start = window.widgetOf(form.Button31);
  start->setFocus();
  for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(start, key);
  QApplication::processEvents();
  EXPECT_EQ(form.Drill.EntryStage, 2) << "no key started the drill afresh";
  QTest::mouseClick(start, Qt::LeftButton);
  EXPECT_EQ(form.Drill.EntryStage, 1) << "a click does";
}

}  // namespace
