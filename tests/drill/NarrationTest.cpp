// What the drill says to a screen reader, event by event, and where it sends
// the keyboard when it starts.
#include <string>

#include "drill/Narration.h"
#include "tests/drill/DrillFixture.h"

namespace drilltest {
namespace {

class NarrationTest : public DrillTest {
 protected:
  std::string said() { return form.Announcer.Take(); }
  std::string problemWords(int n) {
    return drill::problemWords(n, form.Tables.Problems.at(static_cast<std::size_t>(n - 1)));
  }
};

TEST_F(NarrationTest, AStartSaysProblemOneAndSendsTheKeyboardToIt) {
  startEven(0);
  EXPECT_EQ(said(), problemWords(1));
  EXPECT_EQ(form.TakeFocusRequest(), &form.Edit1);
  EXPECT_EQ(form.TakeFocusRequest(), nullptr);
  showAs(1, 8, 2, 4, 0);
  EXPECT_EQ(problemWords(1), "1問目 8 ÷ 2 ＝");
}

TEST_F(NarrationTest, EachKeySaysWhatItDid) {
  startRemainder(0);
  showAs(1, 17, 5, 3, 2);
  said();
  const struct {
    char key;
    std::string words;
  } steps[] = {
      {'4', "ちがうよ"},                         // wrong quotient, judged at once
      {'c', "消したよ。答え なし"},              // back to an empty row
      {'3', "つぎは あまり"},                    // the "…" that appears
      {'1', "ちがうよ"},                         // wrong remainder
      {'c', "消したよ。答え 3、つぎは あまり"},  // the quotient stays
      {'2', "ＯＫ! " + problemWords(2)},         // right: ＯＫ! and the next problem, as one
  };
  for (const auto& step : steps) {
    type({step.key});
    EXPECT_EQ(said(), step.words) << step.key;
  }
  tick(6);
  EXPECT_EQ(said(), "") << "the next problem was said with ＯＫ!";
  type("c");
  EXPECT_EQ(said(), "消したよ。答え なし");
}

TEST_F(NarrationTest, TheEndIsSaidOnceTheTimeIsKnown) {
  startEven(0);
  for (int n = 1; n < 10; ++n) solve(n != 3);
  said();
  clockTicks(123);
  answerRight();
  EXPECT_EQ(said(), "") << "nothing before the time";
  clockTicks(1);
  EXPECT_EQ(said(),
            "ＯＫ! おわり。１回で正解した数 9、まちがった回数 1、１発正解の割合 90%、"
            "かかった時間 0分 12秒");
}

TEST_F(NarrationTest, TheLogReadsLineByLineWithItsMarkInWords) {
  startRemainder(0);
  showAs(1, 17, 5, 3, 2);
  type("32");
  EXPECT_EQ(form.LogText[0], "1回で正解 17÷5=3…2");
  tick(6);
  showAs(2, 8, 2, 4, 0);
  type("5c4");
  EXPECT_EQ(form.LogText[1], "まちがえた 8÷2=4");
  EXPECT_EQ(form.LogText[2], "");
  startEven(0);
  EXPECT_EQ(form.LogText[0], "") << "a start wipes the log";
}

TEST_F(NarrationTest, WordsNobodyTakesDoNotPileUp) {
  startEven(0);
  for (int i = 0; i < 1000; ++i) type("9c");
  EXPECT_LT(said().size(), 200u);
}

}  // namespace
}  // namespace drilltest
