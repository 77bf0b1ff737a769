// Answer entry and the answer check, key by key: stage, cells, remainder sign,
// feedback, Status, wrong-answer count and the progress log.
#include "tests/drill/DrillFixture.h"

namespace drilltest {
namespace {

// What the window and the state show after one key.
struct Step {
  // The key is typed on its own. Stage 1 means nothing has been entered yet, stage 2 means a
  // quotient is entered, and stage 3 means a remainder is entered as well.
  char key;
  int stage;
  // The two characters are the digits on show. A space marks an empty cell.
  const char* cells;  // quotient cell, remainder cell
  const char* sign;   // Label10
  bool wrong;         // "ちがうよ" and its picture
  bool ok;            // reward picture (Image2) and "ＯＫ!" on show
  int status;
  int mistakes;
  const char* mark;  // mark drawn by this key: "", "first", "missed"
};

// The problem that is put on show before the keys are typed, and the state expected after each
// key.
struct Sequence {
  const char* name;
  int dividend, divisor, quotient, remainder;
  std::vector<Step> steps;
};

// Lets gtest print a parameter by its name instead of its raw bytes.
void PrintTo(const Sequence& seq, std::ostream* os) { *os << seq.name; }

class KeySequenceTest : public DrillTest, public ::testing::WithParamInterface<Sequence> {};

TEST_P(KeySequenceTest, EachKeyMovesTheEntryAndIsCheckedAtOnce) {
  const Sequence& seq = GetParam();
  startRemainder(0);
  showAs(1, seq.dividend, seq.divisor, seq.quotient, seq.remainder);
  // Mistakes are counted from here, so the steps give counts that belong to this sequence alone.
  const int mistakesBefore = form.Drill.MistakeCount;

  for (std::size_t i = 0; i < seq.steps.size(); ++i) {
    const Step& s = seq.steps[i];
    SCOPED_TRACE(testing::Message() << "key " << i + 1 << " '" << s.key << "'");
    // A mark counts as drawn by this key only if the list of marks grew. Its picture then tells
    // Image12, the first-try mark, apart from Image13, the missed one.
    const std::size_t drawsBefore = marks().size();
    type({s.key});

    EXPECT_EQ(form.Drill.EntryStage, s.stage);
    EXPECT_EQ(std::string({shown(form.Image27), shown(form.Image28)}), s.cells);
    EXPECT_EQ(form.Label10.Caption(), s.sign);
    EXPECT_EQ(form.Label12.Visible(), s.wrong);
    EXPECT_EQ(form.Image1.Visible(), s.wrong);
    EXPECT_EQ(form.Image2.Visible(), s.ok);
    EXPECT_EQ(form.Label13.Visible(), s.ok);
    // The problem on show is record 1, and its record sits in slot 0.
    EXPECT_EQ(form.Tables.Problems[0].Status, s.status);
    EXPECT_EQ(form.Drill.MistakeCount - mistakesBefore, s.mistakes);
    const auto drawn = marks();
    const std::string mark = drawn.size() == drawsBefore                      ? ""
                             : drawn.back().picture == form.Image12.Picture() ? "first"
                             : drawn.back().picture == form.Image13.Picture() ? "missed"
                                                                              : "?";
    EXPECT_EQ(mark, s.mark);
  }
}

// Short names for the two Status values, to keep the step tables narrow.
constexpr int F = core::StatusFirstTry, M = core::StatusMissed;

// The steps show that each key triggers a check. A wrong quotient adds a mistake and turns Status
// to missed for good, and a wrong remainder adds another. The "…" sign shows only when the
// remainder is not 0. With no remainder, the quotient alone earns ＯＫ!, and 3 ÷ 5 takes 0 as a real
// quotient. Keys other than digits, c, C and Backspace are ignored.
INSTANTIATE_TEST_SUITE_P(
    Drill, KeySequenceTest,
    ::testing::Values(Sequence{"RemainderRightFirstTry",
                               17,
                               5,
                               3,
                               2,
                               {{'3', 2, "3 ", "…", false, false, F, 0, ""},
                                {'2', 3, "32", "…", false, true, F, 0, "first"},
                                // A third digit changes nothing and is checked again.
                                {'7', 3, "32", "…", false, true, F, 0, "first"}}},
                      Sequence{"WrongQuotientThenCCC",
                               17,
                               5,
                               3,
                               2,
                               {{'2', 2, "2 ", "…", true, false, M, 1, ""},
                                // A right remainder after a wrong quotient never gives ＯＫ!.
                                {'2', 3, "22", "…", true, false, M, 1, ""},
                                // Back to stage 2: the still wrong quotient counts again.
                                {'c', 2, "2 ", "…", true, false, M, 2, ""},
                                {'c', 1, "  ", "", false, false, M, 2, ""},
                                {'c', 1, "  ", "", false, false, M, 2, ""},
                                {'3', 2, "3 ", "…", false, false, M, 2, ""},
                                {'1', 3, "31", "…", true, false, M, 3, ""},
                                {'c', 2, "3 ", "…", false, false, M, 3, ""},
                                {'2', 3, "32", "…", false, true, M, 3, "missed"}}},
                      Sequence{"WrongQuotientThenWrongRemainderCountsTwice",
                               17,
                               5,
                               3,
                               2,
                               {{'4', 2, "4 ", "…", true, false, M, 1, ""},
                                {'1', 3, "41", "…", true, false, M, 2, ""}}},
                      Sequence{
                          "NoRemainderNeedsOnlyTheQuotient",
                          8,
                          2,
                          4,
                          0,
                          {{'4', 2, "4 ", "", false, true, F, 0, "first"},
                           // Within the delay: a 0 keeps the answer right, anything else breaks it.
                           {'0', 3, "40", "", false, true, F, 0, "first"},
                           {'c', 2, "4 ", "", false, true, F, 0, "first"},
                           {'3', 3, "43", "", true, false, M, 1, ""},
                           {'c', 2, "4 ", "", false, true, M, 1, "missed"}}},
                      Sequence{"DigitsAndEveryFormOfCOnly",
                               8,
                               2,
                               4,
                               0,
                               {{'x', 1, "  ", "", false, false, F, 0, ""},
                                {'\r', 1, "  ", "", false, false, F, 0, ""},
                                {'C', 1, "  ", "", false, false, F, 0, ""},
                                {'5', 2, "5 ", "", true, false, M, 1, ""},
                                // Caps Lock or Shift, and Backspace, take a digit back too.
                                {'C', 1, "  ", "", false, false, M, 1, ""},
                                {'5', 2, "5 ", "", true, false, M, 2, ""},
                                {'\b', 1, "  ", "", false, false, M, 2, ""},
                                {'4', 2, "4 ", "", false, true, M, 2, "missed"}}},
                      Sequence{"QuotientZeroWithRemainder",
                               3,
                               5,
                               0,
                               3,
                               {{'0', 2, "0 ", "…", false, false, F, 0, ""},
                                {'3', 3, "03", "…", false, true, F, 0, "first"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrillTest, TheKeyGoesOnUnchangedToTheFocusedControl) {
  startEven(0);
  // During a drill, digits and the letters still pass through to the focused control unchanged.
  for (char k : std::string("0123456789cCx")) EXPECT_EQ(form.KeyPress(k), k);
}

// Space and Enter would press a focused start button and lose the drill.
TEST_F(DrillTest, SpaceAndEnterPressNoButtonWhileADrillRuns) {
  for (char k : std::string(" \r")) EXPECT_EQ(form.KeyPress(k), k) << "before any drill";
  startRemainder(0);
  for (int n = 1; n <= 10; ++n) {
    // During each of ten problems, space, CR and LF are swallowed as '\0'. After the tenth problem
    // is solved, the results field Edit2 shows and the keys pass again.
    for (char k : std::string(" \r\n")) EXPECT_EQ(form.KeyPress(k), '\0') << n;
    solve();
  }
  ASSERT_TRUE(form.Edit2.Visible());
  for (char k : std::string(" \r")) EXPECT_EQ(form.KeyPress(k), k) << "after the results";
}

TEST_F(DrillTest, RightAnswerWritesTheLogLineAndMarkAtItsSlot) {
  startRemainder(0);
  showAs(1, 17, 5, 3, 2);
  type("32");
  ASSERT_EQ(texts().size(), 1u);
  // The log line is 17 ÷ 5 = 3 … 2 in white on green at (40, 200). The mark sits 14 to the left
  // and 3 lower, at (26, 203).
  const TCanvasOp line = texts().back();
  EXPECT_EQ(line.text, "17÷5=3…2");
  EXPECT_EQ(std::pair(line.x1, line.y1), std::pair(40, 200));
  EXPECT_EQ(line.font.Color(), vcl::clWhite);
  EXPECT_EQ(line.brushColor, vcl::clGreen);
  const TCanvasOp mark = marks().back();
  EXPECT_EQ(std::pair(mark.x1, mark.y1), std::pair(26, 203));
  EXPECT_TRUE(mark.picture == form.Image12.Picture());

  EXPECT_TRUE(form.Label13.Visible());
  EXPECT_EQ(form.Label13.Caption(), "ＯＫ!");
  EXPECT_EQ(form.Label13.Font().Size(), 20);
  EXPECT_EQ(form.Label13.Font().Color(), vcl::clYellow);

  // Six ticks move on to problem 2. Its line drops 18 to y = 218 and has no "…" part, because the
  // remainder is 0.
  tick(6);
  showAs(2, 8, 2, 4, 0);
  type("4");
  EXPECT_EQ(texts().back().text, "8÷2=4");
  EXPECT_EQ(std::pair(texts().back().x1, texts().back().y1), std::pair(40, 218));
}

TEST_F(DrillTest, WrongAnswerShowsTheMouseAndChigauyo) {
  startEven(0);
  // (Quotient + 1) % 10 is never the quotient itself, so this one digit is always a wrong answer.
  type({digit((current().Quotient + 1) % 10)});
  EXPECT_TRUE(form.Image1.Visible());
  EXPECT_TRUE(form.Image1.Picture() == form.Image3.Picture());
  EXPECT_EQ(form.Label12.Caption(), "ちがうよ");
  EXPECT_EQ(form.Label12.Font().Size(), 20);
  EXPECT_EQ(form.Label12.Font().Color(), vcl::clWhite);
}

TEST_F(DrillTest, RightAnswerThenAWrongDigitWithinTheDelayCancelsTheAdvance) {
  startEven(0);
  showAs(1, 8, 2, 4, 0);
  type("4");
  // Two ticks into the delay, a wrong remainder digit clears OkShowing. Even 20 ticks later, the
  // drill stays on problem 1.
  tick(2);
  type("3");
  EXPECT_EQ(form.Drill.OkShowing, 0);
  EXPECT_TRUE(form.Label12.Visible());
  EXPECT_FALSE(form.Label13.Visible()) << "ＯＫ! goes with the advance it announced";
  tick(20);
  EXPECT_EQ(form.Drill.CurrentNo, 1);
  EXPECT_FALSE(form.Label13.Visible());

  // C makes it right again: the line once more, the missed mark over the
  // first-try one, and the delay from the start.
  type("c");
  EXPECT_EQ(texts().size(), 2u);
  EXPECT_EQ(texts().back().text, "8÷2=4");
  EXPECT_TRUE(marks().back().picture == form.Image13.Picture());
  EXPECT_EQ(std::pair(marks().back().x1, marks().back().y1), std::pair(26, 203));
  // The delay restarts from the C: after five ticks the drill is still on problem 1, and the sixth
  // tick moves on and clears the cells and the sign.
  tick(5);
  EXPECT_EQ(form.Drill.CurrentNo, 1);
  EXPECT_TRUE(form.Label13.Visible());
  tick(1);
  EXPECT_EQ(form.Drill.CurrentNo, 2);
  EXPECT_FALSE(form.Label13.Visible());
  EXPECT_EQ(std::string({shown(form.Image27), shown(form.Image28)}), "  ");
  EXPECT_EQ(form.Label10.Caption(), "");
}

TEST_F(DrillTest, AZeroWithinTheDelayRestartsIt) {
  startEven(0);
  showAs(1, 8, 2, 4, 0);
  type("4");
  // The 0 comes four ticks in. The advance still needs six ticks counted from the 0, so it comes
  // after ten ticks in all.
  tick(4);
  type("0");
  EXPECT_TRUE(form.Image2.Visible());
  tick(5);
  EXPECT_EQ(form.Drill.CurrentNo, 1);
  tick(1);
  EXPECT_EQ(form.Drill.CurrentNo, 2);
}

TEST_F(DrillTest, RewardPicturesComeFromTheNineteenInOrder) {
  // The reward images in draw order. Index 7 is Image39 and index 18 is Image40.
  const std::vector<const TImage*> rewards = {
      &form.Image4,  &form.Image5,  &form.Image6,  &form.Image7,  &form.Image8,
      &form.Image9,  &form.Image10, &form.Image39, &form.Image29, &form.Image30,
      &form.Image31, &form.Image32, &form.Image33, &form.Image34, &form.Image35,
      &form.Image36, &form.Image37, &form.Image38, &form.Image40};
  startEven(0);
  showAs(1, 8, 2, 4, 0);
  type("4");
  std::set<std::size_t> seen;
  for (int i = 0; i < 400 && seen.size() < rewards.size(); ++i) {
    // Each further 0 is a right answer again with a new draw.
    const std::uint32_t state = form.Rng.RandomState;
    type("0");
    core::Random replay;
    replay.RandomState = state;
    const auto drawn = static_cast<std::size_t>(replay.RandomBelow(19));
    ASSERT_TRUE(form.Image2.Picture() == rewards[drawn]->Picture()) << "draw " << drawn;
    seen.insert(drawn);
  }
  EXPECT_EQ(seen.size(), rewards.size());
}

TEST_F(DrillTest, KeyPicturesLookPressedWhileHeldAndEnterOnReleaseOverThem) {
  struct Key {
    const TImage& key;
    const TImage& twin;
    int digit;
  };
  const Key keys[] = {{form.Image41, form.Image42, 0}, {form.Image44, form.Image53, 1},
                      {form.Image45, form.Image54, 2}, {form.Image46, form.Image55, 3},
                      {form.Image47, form.Image56, 4}, {form.Image48, form.Image57, 5},
                      {form.Image49, form.Image58, 6}, {form.Image50, form.Image59, 7},
                      {form.Image51, form.Image60, 8}, {form.Image52, form.Image61, 9}};
  const auto left = vcl::TMouseButton::mbLeft;
  auto press = [&](const TImage& k) { form.MouseDown(left, 0, k.Left() + 30, k.Top() + 30); };
  auto release = [&](const TImage& k) { form.MouseUp(left, 0, k.Left() + 35, k.Top() + 35); };
  startRemainder(0);
  // 89 ÷ 9 leaves a remainder of 8, so a quotient of 9 alone never completes the answer, and the
  // drill stays on this problem through all ten keys.
  showAs(1, 89, 9, 9, 8);  // a quotient alone never completes it
  // Image62 is the C key, and Image63 is its pressed look.
  const TPicture cNormal = form.Image62.Picture();

  for (const Key& k : keys) {
    SCOPED_TRACE(k.digit);
    // While a key is held, it shows its twin picture and Image43 keeps its normal look. The
    // release restores that look and enters the digit, and C then clears the digit again.
    const TPicture normal = k.key.Picture();
    press(k.key);
    EXPECT_TRUE(k.key.Picture() == k.twin.Picture());
    EXPECT_TRUE(form.Image43.Picture() == normal);
    EXPECT_EQ(form.Drill.EntryStage, 1) << "nothing is entered while the button is held";
    release(k.key);
    EXPECT_TRUE(k.key.Picture() == normal);
    EXPECT_EQ(shown(form.Image27), digit(k.digit));

    press(form.Image62);
    EXPECT_TRUE(form.Image62.Picture() == form.Image63.Picture());
    release(form.Image62);
    EXPECT_TRUE(form.Image62.Picture() == cNormal);
    EXPECT_EQ(shown(form.Image27), ' ');
  }

  // Released away from the key, or with another button: the look comes back,
  // nothing is entered.
  press(form.Image46);
  // The release lands away from the key: the normal look comes back from Image43, and nothing is
  // entered.
  form.MouseUp(left, 0, 100, 600);
  const TPicture normal3 = form.Image43.Picture();
  EXPECT_TRUE(form.Image46.Picture() == normal3);
  // A right-button press still switches Image46 to its pressed look. Its release restores the look
  // and enters nothing, so the entry stays at stage 1.
  form.MouseDown(vcl::TMouseButton::mbRight, 0, 750, 320);
  EXPECT_TRUE(form.Image46.Picture() == form.Image55.Picture());
  form.MouseUp(vcl::TMouseButton::mbRight, 0, 750, 320);
  EXPECT_TRUE(form.Image46.Picture() == normal3);
  EXPECT_EQ(form.Drill.EntryStage, 1);
  // Each of the digits 0 to 8 was a wrong quotient checked once, so the count is nine. The 9 was
  // right.
  EXPECT_EQ(form.Drill.MistakeCount, 9) << "every quotient but 9";
}

TEST_F(DrillTest, KeysBeforeTheFirstDrillDoNothing) {
  // Snapshots taken before anything is pressed. The byte comparison below makes every field of
  // DrillState count.
  const core::ProblemTables tables = form.Tables;
  const core::DrillState drill = form.Drill;
  type("0123456789cC");
  // The five start and control handlers are called with a null sender. Ticks and clock ticks
  // follow, and then a click on the keypad.
  for (auto handler :
       {&app::TForm1::Button17Click, &app::TForm1::Button26Click, &app::TForm1::Button28Click,
        &app::TForm1::Button33Click, &app::TForm1::Button34Click})
    (form.*handler)(nullptr);
  tick(10);
  clockTicks(10);
  // A click on the keypad lands on its cover.
  form.MouseDown(vcl::TMouseButton::mbLeft, 0, 600, 400);
  form.MouseUp(vcl::TMouseButton::mbLeft, 0, 600, 400);

  EXPECT_EQ(form.Tables.Problems, tables.Problems);
  EXPECT_EQ(std::memcmp(&form.Drill, &drill, sizeof drill), 0);
  // No canvas operation at all: no line or mark was drawn.
  EXPECT_EQ(opCount(), 0u);
  EXPECT_EQ(shown(form.Image27), ' ');
  EXPECT_FALSE(form.Label12.Visible() || form.Label13.Visible() || form.Label15.Visible() ||
               form.Edit4.Visible() || form.Edit5.Visible());
}

}  // namespace
}  // namespace drilltest
