// The window as assistive technology sees it (AT-SPI on Linux): its widgets
// as Qt describes them, named where the form gives them a name, and beside
// them one child for each picture, label or log line the form describes,
// which the window paints itself and so has no widget to speak for it. A key
// picture is a button that can be pressed. What the form announces appears
// as a notification.
#pragma once

#include <memory>
#include <vector>

#include "vcl/Accessibility.h"

namespace qtui {

class FormWindow;

// Makes Qt describe every FormWindow this way; once per process.
void installFormAccessibility();

// Follows what the form says of itself and tells assistive technology what
// changed: names and showing. Costs nothing while no client listens.
class FormAccessibility {
 public:
  explicit FormAccessibility(FormWindow& window);
  ~FormAccessibility();
  FormAccessibility(const FormAccessibility&) = delete;
  FormAccessibility& operator=(const FormAccessibility&) = delete;

  // After each round of changes to the controls: tells what changed, and
  // says the words the form announced.
  void update();
  // Gives the windowed controls that have a widget the names the form gives
  // them: at the start, and whenever the window makes a widget (it makes
  // none for this).
  void nameWidgets();

 private:
  FormWindow& window_;
  std::vector<vcl::TAccessibleItem> last_;
};

}  // namespace qtui
