// Drill handlers: the three starts, the next problem, the check, the results
// and the two timers. The drill folder does the work on a view of the form.
#include "app/Form1.h"
#include "drill/AnswerCheck.h"
#include "drill/DrillStart.h"
#include "drill/Results.h"
#include "drill/Review.h"

namespace app {

// Builds a view of references to the form's state and controls; nothing is copied. Each handler
// builds a fresh view, and the references last as long as the form. Events is dereferenced here,
// so it must never be null; it defaults to the silent listener. The lists give the order the drill
// indexes by: DigitGlyphs[d] shows digit d, and Rewards follows the reward numbering.
drill::DrillView TForm1::drillView() {
  return drill::DrillView{
      .Tables = Tables,
      .Drill = Drill,
      .Rng = Rng,
      .Canvas = Canvas,
      .Log = LogText,
      .Announcer = Announcer,
      .Events = *Events,
      .RadioGroup1 = RadioGroup1,
      .Edit1 = Edit1,
      .Image24 = Image24,
      .Image25 = Image25,
      .Label6 = Label6,
      .Image26 = Image26,
      .Label8 = Label8,
      .Image27 = Image27,
      .Label10 = Label10,
      .Image28 = Image28,
      .DigitGlyphs = {&Image22, &Image11, &Image14, &Image15, &Image16, &Image17, &Image18,
                      &Image19, &Image20, &Image21},
      .Image23 = Image23,
      .EntryButtons = {&Button17, &Button18, &Button19, &Button20, &Button21, &Button22, &Button23,
                       &Button24, &Button25, &Button26, &Button28},
      .KeyPictures = {&Image41, &Image44, &Image45, &Image46, &Image47, &Image48, &Image49,
                      &Image50, &Image51, &Image52, &Image62},
      .Image64 = Image64,
      .Image1 = Image1,
      .Image2 = Image2,
      .Label12 = Label12,
      .Label13 = Label13,
      .Image3 = Image3,
      .Rewards = {&Image4, &Image5, &Image6, &Image7, &Image8, &Image9, &Image10, &Image39,
                  &Image29, &Image30, &Image31, &Image32, &Image33, &Image34, &Image35, &Image36,
                  &Image37, &Image38, &Image40},
      .Image12 = Image12,
      .Image13 = Image13,
      .Label15 = Label15,
      .Edit2 = Edit2,
      .Label16 = Label16,
      .Edit3 = Edit3,
      .Label17 = Label17,
      .Edit4 = Edit4,
      .Edit5 = Edit5,
      .Label14 = Label14,
      .Edit6 = Edit6,
      .Label19 = Label19,
  };
}

// With a review window open, the start goes to startReview. The lambda captures Sender by
// reference, which holds because startReview calls it before returning.
void TForm1::Button31Click(TObject* Sender) {
  if (Review) return startReview(drill::DrillKind::Even, [&] { Button27Click(Sender); });
  auto view = drillView();
  // The screen is cleared first, then the list is built and shuffled, and only then does the drill
  // begin, so beginDrill sees the finished, shuffled list.
  drill::clearForNewDrill(view);
  Button27Click(Sender);  // even-division list
  Button6Click(Sender);   // shuffled
  drill::beginDrill(view, drill::DrillKind::Even);
}

void TForm1::Button29Click(TObject* Sender) {
  if (Review) return startReview(drill::DrillKind::Remainder, [&] { Button13Click(Sender); });
  auto view = drillView();
  drill::clearForNewDrill(view);
  Button13Click(Sender);  // remainder list
  Button6Click(Sender);   // shuffled
  drill::beginDrill(view, drill::DrillKind::Remainder);
}

// In a review, the hard list is built and copied the same way, but startReview then shuffles with
// Button6 rather than Button16.
void TForm1::Button30Click(TObject* Sender) {
  if (Review)
    return startReview(drill::DrillKind::Hard, [&] {
      Button14Click(Sender);  // hard list
      drill::copyHardList(Tables);
    });
  auto view = drillView();
  drill::clearForNewDrill(view);
  Button14Click(Sender);  // hard list
  Button16Click(Sender);  // shuffled
  drill::copyHardList(Tables);
  drill::beginDrill(view, drill::DrillKind::Hard);
}

// A review: the kind's list, of it the facts due today, shuffled.
void TForm1::startReview(drill::DrillKind kind, const std::function<void()>& buildList) {
  // The due facts are fetched before the list is rebuilt, and keepDueFacts then narrows the fresh
  // list to them.
  auto view = drillView();
  const std::vector<core::TProblem> due = Review->dueToday();
  buildList();
  const std::int32_t count = drill::keepDueFacts(Tables, due);
  // With no facts due, the function returns before clearForNewDrill, so the screen of the previous
  // drill stays as it was.
  if (count == 0) return drill::sayNothingDue(view, kind);
  drill::clearForNewDrill(view);
  // Called with a null Sender, so the shuffle handler must not rely on who sent it.
  Button6Click(nullptr);  // shuffled
  drill::sayReview(view, kind, count);
  // Passes the number of kept facts, so the drill covers only the facts that are due.
  drill::beginDrill(view, kind, count);
}

// The step buttons and timers each hand the work to one drill function on a fresh view.
void TForm1::Button32Click(TObject* /*Sender*/) {
  auto view = drillView();
  drill::showNextProblem(view);
}

void TForm1::Button33Click(TObject* /*Sender*/) {
  auto view = drillView();
  drill::checkAnswer(view);
}

void TForm1::Button34Click(TObject* /*Sender*/) {
  auto view = drillView();
  drill::showResults(view);
}

void TForm1::Timer1Timer(TObject* /*Sender*/) {
  auto view = drillView();
  drill::advanceTick(view);
}

void TForm1::Timer2Timer(TObject* /*Sender*/) {
  auto view = drillView();
  drill::clockTick(view);
}

}  // namespace app
